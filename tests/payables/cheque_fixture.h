#pragma once
// The issued cheques of a company: its bank accounts (one shared, one of another company, the
// cash that is no bank), suppliers and employees to pay, layout 1 of its leaves, and helpers that
// answer the printer choice and the PDF file as the clerk does.

#include "pagar_fixture.h"
#include "platform/printer.h"
#include "records/cChequeFolha.h"
#include "records/cChequeFormulario.h"
#include "records/cConfiguracaoCheque.h"
#include "records/cFuncionario.h"
#include "records/cPortadorFinanceiro.h"
#include "shell/kvt_impressao.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QDialog>
#include <QTemporaryDir>
#include <functional>

namespace kvt::test {

class ChequeTest : public PagarTest, protected RespostasRelatorio {
protected:
    ChequeTest() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        PagarTest::SetUp();
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        gNomeEmpresa = QStringLiteral("AUTO POSTO KAVETRA LTDA");
        gCidadeEmpresa = QStringLiteral("GOIANIA");
        gNomeUsuario = QStringLiteral("MARIA");
        portador(1, "CAIXA DA EMPRESA", 0, false);
        portador(2, "BANCO DO BRASIL", 0, true);
        portador(3, "BANCO ITAU", 1, true);
        portador(4, "BANCO DA OUTRA EMPRESA", 2, true);
        funcionario(7, "JOAO BATISTA", "A");
        funcionario(8, "PEDRO DEMITIDO", "D");
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
    }

    void portador(int codigo, const char* nome, int empresa, bool banco)
    {
        cPortadorFinanceiro p;
        p.Codigo = codigo;
        p.Nome = QString::fromUtf8(nome);
        p.Empresa = empresa;
        p.InstituicaoFinanceira = banco;
        ASSERT_TRUE(p.Incluir());
    }
    void funcionario(int codigo, const char* nome, const char* situacao)
    {
        cFuncionario f;
        f.Empresa = 1;
        f.Codigo = codigo;
        f.Nome = QString::fromUtf8(nome);
        f.Situacao = QString::fromLatin1(situacao);
        ASSERT_TRUE(f.Incluir());
    }
    // Layout 1 of the company: an ordinary bank leaf.
    void layout(int empresa = 1)
    {
        cConfiguracaoCheque c;
        c.Empresa = empresa;
        c.Numero = 1;
        const auto m = [](const char* v) { return *kvt::Currency::parse(QString::fromLatin1(v)); };
        c.LinhaValor = m("0.8");
        c.ColunaValor = m("13.5");
        c.LinhaExtenso = m("1.6");
        c.ColunaExtenso = m("2.5");
        c.LinhaExtenso2 = m("2.3");
        c.ColunaExtenso2 = m("0.5");
        c.LinhaFavorecido = m("3.1");
        c.ColunaFavorecido = m("1.2");
        c.LinhaCidade = m("3.9");
        c.ColunaCidade = m("7.0");
        c.LinhaDia = m("3.9");
        c.ColunaDia = m("10.2");
        c.LinhaMes = m("3.9");
        c.ColunaMes = m("11.4");
        c.LinhaAno = m("3.9");
        c.ColunaAno = m("15.6");
        ASSERT_TRUE(c.Incluir());
    }
    // A cheque of the register as the register screen saves it.
    void cheque(const QDate& data, const char* numero, const char* valor, const char* nome, const char* historico,
                const char* situacao = "A", int posse = 0, const char* conta = "2", int empresa = 1)
    {
        cChequeFolha c;
        c.Empresa = empresa;
        c.Data = data;
        c.Numero = QString::fromLatin1(numero);
        c.Valor = *kvt::Currency::parse(QString::fromLatin1(valor));
        c.Nome = QString::fromUtf8(nome);
        c.Historico = QString::fromUtf8(historico);
        c.Situacao = QString::fromLatin1(situacao);
        c.DataVencimento = data;
        c.DataBaixa = QString::fromLatin1(situacao) == QLatin1String("A") ? QDate() : data.addDays(5);
        c.TipoCheque = 1;
        c.NumeroConta = QString::fromLatin1(conta);
        c.ChequePosse = posse;
        ASSERT_TRUE(c.Incluir());
    }
    // What another workstation does, on its own connection.
    void naOutraEstacao(const std::function<void()>& acao)
    {
        const auto outra = db.another();
        kvt::db::cConexao* antes = gConexao;
        gConexao = outra.get();
        acao();
        gConexao = antes;
    }
    int auditorias(const QString& tela, int operacao)
    {
        return db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE [Nome Interno do Programa] = ? "
                                                 "AND Operacao = ?"),
                                  {tela, operacao})
            .toInt();
    }

    // The PDF file the clerk gives for the next print job, once the printer choice kept the PDF
    // printer (aceitaImpressora).
    QString salvaPdf(const char* nome)
    {
        const QString pdf = saida.filePath(QString::fromLatin1(nome));
        ui.expectFile(pdf);
        return pdf;
    }

    QTemporaryDir saida;
};

}  // namespace kvt::test
