#pragma once
// A station of three shifts a day (company 1) and a second company, a manager logged in on
// 15/06/2024, and the settings file of a forecourt workstation.

#include "records/cConfiguracao.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace kvt::test {

class CaixaTest : public KvtDbTest {
protected:
    void SetUp() override
    {
        ResetaVariaveisGlobais();
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("POSTO CENTRAL");
        gUsuario = 3;
        gNomeUsuario = QStringLiteral("GERENTE");
        gNivelAcessoUsuario = 3;
        gDataDef = QDate(2024, 6, 15);
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        root.write(QStringLiteral("C:\\Varneto.Net\\Kvt.INI"),
                   "[CUPOM FISCAL]\r\nTipo de Venda=CUPOM FISCAL\r\nECF Instalada=SIM\r\n");
        for (int empresa : {1, 2}) {
            cConfiguracao c;
            c.Empresa = empresa;
            c.QuantidadePeriodos = empresa == 1 ? 3 : 2;
            ASSERT_TRUE(c.Incluir());
        }
    }

    // Operation codes and texts of the screen's audit rows, in order.
    QStringList auditoria(const QString& tela)
    {
        QStringList out;
        const auto rs = db->AbreRecordset(
            QStringLiteral("SELECT Operacao, Observacao FROM Auditoria WHERE [Nome Interno do Programa] = ? ORDER BY Codigo"), {tela});
        for (int r = 0; r < rs.count(); ++r) out << rs.at(r, 0).toString() + u'|' + rs.at(r, 1).toString();
        return out;
    }
};

}  // namespace kvt::test
