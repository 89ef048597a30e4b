/*
 * Prepares a database for the card tests and turns its card and ledger tables into lines of text
 * that a test can compare whole. SetUp() stores the brands, fees, station settings and ledger
 * integrations before a test writes its first card, because posting relies on them. A test then
 * adds receivables with cartao(), which saves the row and, unless it is given an entry number, has
 * it posted through the global connection. The results come back through cartoes() and pista(),
 * which both leave the formatting to rows().
 */
#pragma once
// Card receivables of station 1 (two shifts a day, three islands): the brands VISA (3,5 % for the
// station, 30 days), CREDICARD (4 % of its own, no fee of the station's) and AMEX (5 %, 28 days), the
// ledger integrations of VISA and AMEX only.

#include "receber_fixture.h"

#include "records/cCartaoCredito.h"
#include "records/cConfiguracao.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoCartaoCredito.h"
#include "records/cTaxaCartao.h"
#include "support/livros.h"

namespace kvt::test {

class CartaoTest : public ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        struct Marca {
            int codigo;
            const char* nome;
            const char* taxa;
            int dias;
        };
        for (const Marca m : {Marca{1, "VISA", "3.5", 30}, Marca{2, "CREDICARD", "4", 30}, Marca{3, "AMEX", "5", 28}}) {
            cCartaoCredito c;
            c.Codigo = m.codigo;
            c.Nome = QString::fromLatin1(m.nome);
            c.TaxaAdministracao = *kvt::Currency::parse(QString::fromLatin1(m.taxa));
            c.DiasVencimento = m.dias;
            ASSERT_TRUE(c.Incluir());
        }
        // CREDICARD gets no row here. The two fees stored are equal to the brands' own, 3.5 and 5,
        // so a test on this data cannot tell which of the two was used.
        for (int cartao : {1, 3}) {
            cTaxaCartao t;
            t.Empresa = 1;
            t.CodigoCartao = cartao;
            t.TaxaAdministracao = cartao == 1 ? *kvt::Currency::parse(QStringLiteral("3.5")) : kvt::Currency(5);
            ASSERT_TRUE(t.Incluir());
        }
        cConfiguracao c;
        c.Empresa = 1;
        c.QuantidadePeriodos = 2;
        c.QuantidadeIlhas = 3;
        ASSERT_TRUE(c.Incluir());
        // The integration is found by its name, "CARTAO " followed by the brand. CREDICARD is left
        // out so that a test can see a posting without one refused.
        for (const char* nome : {"CARTAO VISA", "CARTAO AMEX"}) {
            cIntegracaoCaixa i;
            i.Empresa = 1;
            i.Nome = QString::fromLatin1(nome);
            i.NumeroContaDebito = QStringLiteral("112030001");
            i.NumeroContaCredito = QStringLiteral("111010001");
            i.CodigoLancamentoPadrao = 41;
            ASSERT_TRUE(i.Incluir());
        }
    }

    // A card receivable as the back office writes it, posted (or naming the entry `caixa`).
    static void cartao(int empresa, const QDate& emissao, const char* periodo, int lancamento, int codigo,
                       const char* valor, const char* taxa = "3.5", int caixa = 0, const QDate& vencimento = {})
    {
        // The due date falls 30 days after issue unless one is given, for AMEX too: 3 June becomes
        // 3 July. An ASSERT in this helper ends only the helper, and the calling test goes on.
        cMovimentoCartaoCredito m;
        m.Empresa = empresa;
        m.DataEmissao = emissao;
        m.Periodo = QString::fromLatin1(periodo);
        m.TipoMovimento = QStringLiteral("1");
        m.NumeroLancamento = lancamento;
        m.CodigoCartao = codigo;
        m.DataVencimento = vencimento.isValid() ? vencimento : emissao.addDays(30);
        m.Valor = *kvt::Currency::parse(QString::fromLatin1(valor));
        m.NumeroCartao = 1;
        m.NumeroMovimentoCaixa = caixa;
        m.TaxaAdministracao = *kvt::Currency::parse(QString::fromLatin1(taxa));
        m.Ilha = 1;
        ASSERT_TRUE(m.Incluir());
        // The call gets the connection, not the card, so it posts whatever is still without an
        // entry. With an entry number given, the row just keeps it.
        if (caixa == 0) LancaOrigensSemLancamento(*gConexao);
    }

    // The rows joined by "|": dates dd/MM/yyyy, amounts plain, the rest as text, null empty.
    QStringList rows(const QString& sql)
    {
        QStringList out;
        const auto rs = db->AbreRecordset(sql);
        // A failed query marks the test as failed but does not stop it.
        EXPECT_FALSE(rs.failed()) << rs.error().toStdString();
        for (int r = 0; r < rs.count(); ++r) {
            QStringList campos;
            for (int c = 0; c < rs.fieldNames().size(); ++c) {
                const auto f = rs.at(r, c);
                const QString nome = rs.fieldNames().at(c).toLower();
                // The null check comes first, so a missing date or amount gives an empty field.
                // After that the column's name decides the format: a prefix for dates and fees,
                // but the exact name for "valor", so a column such as "Valor do Vencimento" would
                // come out as plain text.
                if (f.isNull()) campos << QString();
                else if (nome.startsWith(QLatin1String("data"))) campos << f.toDate().toString(QStringLiteral("dd/MM/yyyy"));
                else if (nome == QLatin1String("valor") || nome.startsWith(QLatin1String("taxa")))
                    campos << f.toCurrency().toPlainString();
                else campos << f.toString().trimmed();
            }
            // A value may itself contain "|", as the cards' ledger keys do, so compare whole lines
            // and do not split them.
            out << campos.join(u'|');
        }
        return out;
    }
    // "issue|shift|type|number|card|due|amount|card no.|ledger no.|fee|island|settled".
    QStringList cartoes()
    {
        return rows(QStringLiteral(
            "SELECT [Data de Emissao], Periodo, [Tipo do Movimento], [Numero do Lancamento], [Codigo do Cartao],"
            " [Data do Vencimento], Valor, [Numero do Cartao], [Numero do Movimento do Caixa], [Taxa de Administracao], Ilha,"
            " Baixado FROM Movimento_Cartao_Credito ORDER BY Empresa, [Data de Emissao], Periodo, [Numero do Lancamento]"));
    }
    // "date|number|amount|document|history|complement|debit|credit|type|user|shift|island|key|origin".
    QStringList pista()
    {
        return rows(QStringLiteral(
            "SELECT Data, [Numero do Movimento], Valor, [Numero do Documento], [Codigo do Lancamento Padrao], Complemento,"
            " [Numero da Conta Debito], [Numero da Conta Credito], [Tipo do Movimento], [Codigo do Usuario], Periodo,"
            " [Numero da Ilha], [Dados Interno], Origem FROM MovimentoCaixaPista ORDER BY Empresa, Data, [Numero do Movimento]"));
    }
};

}  // namespace kvt::test
