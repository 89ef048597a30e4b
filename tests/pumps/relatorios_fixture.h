#pragma once
// The reports of the pumps and tanks over the station of BombasTest: the clerk's answers to the
// printer choice and the preview (which keep the script shown), and the tank measurements,
// deliveries and companies the reports read.

#include "bombas_fixture.h"

#include "records/cEmpresa.h"
#include "records/cEntradaCombustivel.h"
#include "records/cMedicaoCombustivel.h"
#include "shell/frm_preview.h"
#include "shell/kvt_impressao.h"
#include "support/respostas_relatorio.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

namespace kvt::test {

class RelatoriosTest : public BombasTest, protected RespostasRelatorio {
protected:
    RelatoriosTest() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        BombasTest::SetUp();
        gCidadeEmpresa = QStringLiteral("CAMPINAS");
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        empresa(1, "POSTO CENTRAL");
        empresa(2, "AUTO POSTO BETA");
    }
    void empresa(int codigo, const char* nome)
    {
        cEmpresa e;
        e.Codigo = codigo;
        e.Nome = QString::fromLatin1(nome);
        ASSERT_TRUE(e.Incluir());
    }
    void medicao(int empresa, const QDate& dia, int tanque, const char* tipo, const char* litros_,
                 const QString& tabela = QStringLiteral("MedicaoCombustivel"))
    {
        cMedicaoCombustivel m;
        m.setTabela(tabela);
        m.Empresa = empresa;
        m.Data = dia;
        m.NumeroTanque = tanque;
        m.TipoCombustivel = QString::fromLatin1(tipo);
        m.Quantidade = litros(litros_);
        ASSERT_TRUE(m.Incluir()) << db->lastError().toStdString();
    }
    // A purchase under invoice 100 + ordem; nota "1" is the inventory row, a count of the tank.
    void entrada(int empresa, const QDate& dia, const char* tipo, const char* litros_, const char* valorLitro,
                 int ordem = 1, const char* nota = nullptr)
    {
        cEntradaCombustivel e;
        e.Empresa = empresa;
        e.Data = dia;
        e.TipoCombustivel = QString::fromLatin1(tipo);
        e.NumeroNota = nota ? QString::fromLatin1(nota) : QString::number(100 + ordem);
        e.Ordem = ordem;
        e.Item = 1;
        e.Quantidade = litros(litros_);
        e.ValorLitro = litros(valorLitro);
        e.NumeroTanque = 1;
        ASSERT_TRUE(e.Incluir()) << db->lastError().toStdString();
    }
    QTemporaryDir saida;   // where the clerk saves what goes to the PDF printer
};

}  // namespace kvt::test
