#pragma once
// A station of three shifts a day (company 1) and a second company, a manager logged in on
// 15/06/2024, and the settings file of a forecourt workstation.

#include "records/cComposicaoCaixa.h"
#include "records/cConfiguracao.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoBancario.h"
#include "records/cMovimentoComposicaoCaixa.h"
#include "records/cMovimentoFinanceiro.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>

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

    // Company 1's chart of accounts (the analytic ones, type "A", take entries), the standard
    // histories and the integration of the cash composition's money.
    void planoDeContas()
    {
        struct Conta {
            const char* codigo;
            const char* nome;
            int reduzida;
            const char* tipo;
        };
        const Conta contas[] = {{"1", "ATIVO", 1, "S"},
                                {"111010001", "CAIXA GERAL", 10, "A"},
                                {"112010001", "BANCO DO POVO", 11, "A"},
                                {"311010001", "RECEITA DE VENDAS", 20, "A"},
                                {"411010001", "DESPESAS GERAIS", 30, "A"}};
        for (const Conta& c : contas) {
            cPlanoConta p;
            p.Empresa = 1;
            p.Codigo = QString::fromLatin1(c.codigo);
            p.Nome = QString::fromLatin1(c.nome);
            p.ContaReduzida = c.reduzida;
            p.TipoConta = QString::fromLatin1(c.tipo);
            ASSERT_TRUE(p.Incluir());
        }
        for (auto [codigo, nome] : {std::pair{1, "RECEBIMENTO"}, std::pair{2, "PAGAMENTO"}, std::pair{7, "COMPOSICAO"}}) {
            cHistoricoPadrao h;
            h.Codigo = codigo;
            h.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(h.Incluir());
        }
        cIntegracaoCaixa i;
        i.Empresa = 1;
        i.Nome = QStringLiteral("COMPOSICAO CAIXA-DINHEIRO");
        i.NumeroContaDebito = QStringLiteral("111010001");
        i.NumeroContaCredito = QStringLiteral("311010001");
        i.CodigoLancamentoPadrao = 7;
        ASSERT_TRUE(i.Incluir());
    }
    // An entry written as another screen or workstation would: its number.
    int lanca(const QDate& data, const char* valor, const char* debito, const char* credito, int tipo = 1, int historico = 1)
    {
        cMovimentoFinanceiro m;
        m.Empresa = 1;
        m.Data = data;
        m.Valor = *kvt::Currency::parse(QString::fromLatin1(valor));
        m.NumeroContaDebito = QString::fromLatin1(debito);
        m.NumeroContaCredito = QString::fromLatin1(credito);
        m.CodigoHistorico = historico;
        m.CodigoTipoMovimento = tipo;
        m.FluxoCaixa = true;
        return m.Incluir();
    }
    // The composition line of cash each automatic entry of company 1 without one stands for,
    // where the test posts as the composition does without its screen: one line per entry, of a
    // kind of its own.
    void linhasDasEntradasAutomaticas()
    {
        cComposicaoCaixa k;
        if (!k.LocalizarCodigo(kTipoDinheiroAvulso)) {
            k.Codigo = kTipoDinheiroAvulso;
            k.Nome = QStringLiteral("DINHEIRO AVULSO");
            k.Ativo = true;
            ASSERT_TRUE(k.Incluir());
        }
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT Data, [Numero do Movimento], Valor FROM Movimento_Caixa m WHERE Empresa = 1 AND [Codigo do Tipo de Movimento] = 2"
            " AND NOT EXISTS (SELECT 1 FROM Movimento_Composicao_Caixa c WHERE c.Empresa = 1"
            " AND c.[Numero do Movimento do Caixa] = m.[Numero do Movimento])"));
        for (int r = 0; r < rs.count(); ++r) {
            cMovimentoComposicaoCaixa c;
            c.Empresa = 1;
            c.Data = rs.at(r, 0).toDate();
            c.Periodo = 1;
            c.NumeroIlha = rs.at(r, 1).toInt();
            c.TipoMovimento = 1;
            c.CodigoComposicao = kTipoDinheiroAvulso;
            c.Valor = rs.at(r, 2).toCurrency();
            c.NumeroMovimentoCaixa = rs.at(r, 1).toInt();
            ASSERT_TRUE(c.Incluir());
        }
    }
    static constexpr int kTipoDinheiroAvulso = 91;

    // "date|number|value|debit|credit|history|type|cash flow|user" of company 1's entries in key order.
    QStringList caixa()
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT Data, [Numero do Movimento], Valor, [Numero da Conta Debito], [Numero da Conta Credito], "
            "[Codigo do Historico], [Codigo do Tipo de Movimento], [Fluxo de Caixa], [Codigo do Usuario] FROM Movimento_Caixa "
            "WHERE Empresa = 1 ORDER BY Data, [Numero do Movimento]"));
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toDate().toString(QStringLiteral("dd/MM")) + u'|' + rs.at(r, 1).toString() + u'|' +
                       rs.at(r, 2).toCurrency().toPlainString() + u'|' + rs.at(r, 3).toString() + u'|' + rs.at(r, 4).toString() +
                       u'|' + rs.at(r, 5).toString() + u'|' + rs.at(r, 6).toString() + u'|' + rs.at(r, 7).toString() + u'|' +
                       rs.at(r, 8).toString();
        return out;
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

// A program killed in the middle of a posting: a forked child never paints (the parent's painting
// threads are not in it, and Qt would wait on them for ever), and dies after the given number of
// statements run inside a transaction.
inline void semPintura(QWidget& tela) { tela.setUpdatesEnabled(false); }
inline int gComandosAteMorte = 0;
inline void morreNaTransacao(bool emTransacao)
{
    if (emTransacao && --gComandosAteMorte == 0) ::raise(SIGKILL);
}

}  // namespace kvt::test
