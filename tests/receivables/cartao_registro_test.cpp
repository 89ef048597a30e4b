// The card record's settlement, reversal and period totals, one statement each, and the ledger
// posting of a card in the form the sale screens give theirs.

#include "cartao_fixture.h"

#include "platform/clock.h"
#include "receivables/lancamento_cartao.h"
#include "records/cMovimentoCaixaPista.h"

#include <QRegularExpression>

namespace {

using kvt::Currency;
using kvt::test::CartaoTest;

// The parsed value is used without a check, so the text must be a valid amount with a decimal
// point.
Currency valor(const char* t) { return *Currency::parse(QString::fromLatin1(t)); }

TEST(TaxaDoCartao, EachAmountAtItsPercentageRoundedToTheCent)
{
    struct Caso {
        const char* valor;
        const char* taxa;
        const char* esperado;
    };
    // The cases sit around the rounding limit. 0.99 at 0.5 % is 0.00495 and gives 0, so it is not
    // first rounded to 0.005; 1 at 0.5 % is exactly 0.005 and goes up to 0.01. 98765.43 at 4.99 %
    // is 4928.394957, which gives 4928.39.
    for (const Caso c : {Caso{"100", "3.5", "3.5"}, Caso{"12.34", "2.37", "0.29"}, Caso{"0.99", "0.5", "0"},
                         Caso{"1", "0.5", "0.01"}, Caso{"98765.43", "4.99", "4928.39"}, Caso{"10", "0", "0"}}) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(cMovimentoCartaoCredito::TaxaDoValor(valor(c.valor), valor(c.taxa)), valor(c.esperado));
    }
}

class CartaoRegistro : public CartaoTest {
protected:
    void SetUp() override
    {
        CartaoTest::SetUp();
        cartao(1, QDate(2024, 6, 1), "1", 1, 1, "100");
        cartao(1, QDate(2024, 6, 1), "2", 1, 1, "0.99", "0.5");
        cartao(1, QDate(2024, 6, 1), "2", 2, 1, "0.99", "0.5");
        cartao(1, QDate(2024, 6, 3), "1", 1, 3, "50", "5");
        cartao(1, QDate(2024, 6, 9), "1", 1, 1, "70");    // outside the issue range
        cartao(2, QDate(2024, 6, 2), "1", 1, 1, "999");   // another station
    }
    struct Totais {
        QString valor;
        QString taxa;
    };
    // Asks for the amount and the fee of station 1's cards from 1 to 5 June. The counter is reset
    // just before, so that adding up row by row in the program would show as more than two
    // statements.
    Totais totais(bool porEmissao, bool aberto, int cartao)
    {
        cMovimentoCartaoCredito m;
        db->resetStatementCount();
        Totais t{m.TotalizaValorPeriodo(1, porEmissao, aberto, QDate(2024, 6, 1), QDate(2024, 6, 5), cartao).toPlainString(),
                 m.TotalizaTaxaPeriodo(1, porEmissao, aberto, QDate(2024, 6, 1), QDate(2024, 6, 5), cartao).toPlainString()};
        EXPECT_EQ(db->statementCount(), 2) << "one statement a total";
        return t;
    }
    // Shows for each card whether it is settled, when, by whom and with which anticipation. The
    // fixed sort order lets tests address rows by position: the three VISA cards first, then AMEX,
    // the card of the 9th and station 2's.
    QStringList baixas()
    {
        return rows(QStringLiteral("SELECT Empresa, [Data de Emissao], Periodo, [Numero do Lancamento], Baixado, [Data da Baixa],"
                                   " [Usuario da Baixa], [Data da Antecipacao], [Taxa de Antecipacao] FROM Movimento_Cartao_Credito"
                                   " ORDER BY Empresa, [Data de Emissao], Periodo, [Numero do Lancamento]"));
    }
};

TEST_F(CartaoRegistro, TotalsSelectByIssueOrDueDateAndBrandEachFeeRoundedOnItsOwn)
{
    struct Caso {
        bool porEmissao;
        int cartao;
        const char* valor;
        const char* taxa;
    };
    // 0,99 at 0,5 % is 0,00 twice, not 0,01 on their sum.
    for (const Caso c : {Caso{true, 0, "151.98", "6"}, Caso{true, 1, "101.98", "3.5"}, Caso{true, 3, "50", "2.5"},
                         Caso{true, 2, "0", "0"}, Caso{false, 0, "0", "0"}}) {
        SCOPED_TRACE(c.cartao);
        const Totais t = totais(c.porEmissao, true, c.cartao);
        EXPECT_EQ(t.valor, QString::fromLatin1(c.valor));
        EXPECT_EQ(t.taxa, QString::fromLatin1(c.taxa));
        // Nothing is settled yet, so asking for settled cards instead of open ones must give 0 in
        // each case.
        EXPECT_EQ(totais(c.porEmissao, false, c.cartao).valor, QStringLiteral("0"));
    }
}

TEST_F(CartaoRegistro, SettlementIsOneReadAndOneUpdateSettlingTwiceChangesNothingAndReversalClearsItAll)
{
    const QStringList antes = baixas();
    cMovimentoCartaoCredito m;
    // The clock supplies the settlement date of 20 June. It differs from the anticipation date of
    // the 18th passed in, so the expected rows show which date goes into which column.
    kvt::clock::set(QDateTime(QDate(2024, 6, 20), QTime(9, 0)));
    db->resetStatementCount();
    const auto baixa = m.BaixarPeriodo(1, 7, true, QDate(2024, 6, 1), QDate(2024, 6, 5), 1, QDate(2024, 6, 18), valor("2.5"));
    ASSERT_TRUE(baixa);
    // Its transaction, the read of the rows it takes and their update.
    EXPECT_EQ(db->statementCount(), 4);
    EXPECT_EQ(baixa.quantidade, 3);
    EXPECT_EQ(baixa.total, valor("101.98"));
    const QStringList baixadas = baixas();
    // The AMEX card, the later one and station 2's are compared with their earlier state, which
    // proves that the update kept to brand, period and station.
    EXPECT_EQ(baixadas, (QStringList{QStringLiteral("1|01/06/2024|1|1|1|20/06/2024|7|18/06/2024|2.5"),
                                     QStringLiteral("1|01/06/2024|2|1|1|20/06/2024|7|18/06/2024|2.5"),
                                     QStringLiteral("1|01/06/2024|2|2|1|20/06/2024|7|18/06/2024|2.5"),
                                     antes.value(3), antes.value(4), antes.value(5)}));
    EXPECT_EQ(totais(true, false, 1).valor, QStringLiteral("101.98"));
    EXPECT_EQ(totais(true, true, 1).valor, QStringLiteral("0"));
    // A second run, another day and user, touches none of the settled rows.
    kvt::clock::set(QDateTime(QDate(2024, 6, 21), QTime(9, 0)));
    // Finding nothing to settle counts as success with a quantity and total of zero, not as a
    // failure.
    const auto nada = m.BaixarPeriodo(1, 8, true, QDate(2024, 6, 1), QDate(2024, 6, 5), 1, QDate(), Currency());
    ASSERT_TRUE(nada);
    EXPECT_EQ(nada.quantidade, 0);
    EXPECT_EQ(nada.total, Currency());
    EXPECT_EQ(baixas(), baixadas);
    db->resetStatementCount();
    // The reversal covers all brands with one statement. Its dates become null, shown as empty
    // fields, while user and fee go back to 0.
    ASSERT_TRUE(m.EstornarPeriodo(1, true, QDate(2024, 6, 1), QDate(2024, 6, 5), 0));
    EXPECT_EQ(db->statementCount(), 1);
    EXPECT_EQ(baixas().mid(0, 3), (QStringList{QStringLiteral("1|01/06/2024|1|1|0||0||0"), QStringLiteral("1|01/06/2024|2|1|0||0||0"),
                                               QStringLiteral("1|01/06/2024|2|2|0||0||0")}));
    // Without an anticipation none is stored.
    ASSERT_TRUE(m.BaixarPeriodo(1, 8, false, QDate(2024, 7, 1), QDate(2024, 7, 3), 0, QDate(), valor("9")));
    EXPECT_EQ(baixas().value(0), QStringLiteral("1|01/06/2024|1|1|1|21/06/2024|8||0"));
}

TEST_F(CartaoRegistro, TheLedgerEntryOfACardCarriesTheBrandTheEntryNumberAndACutComplement)
{
    struct Caso {
        int cartao;
        const char* vencimento;
        const char* chave;
        const char* complemento;
    };
    // The brand is padded to two digits but never cut: 3 becomes 03 and 123 stays. The long due
    // text fills all 40 characters, the last one a space, so the type and the shift no longer fit
    // and drop out.
    for (const Caso c : {Caso{3, "01/07/2024", "CAR03|@|12|@|", "P/ 01/07/2024 TM:2 P:4"},
                         Caso{123, "01/07/2024", "CAR123|@|12|@|", "P/ 01/07/2024 TM:2 P:4"},
                         Caso{1, "01/07/2024 VENCIMENTO PRORROGADO ATE AGOSTO", "CAR01|@|12|@|",
                              "P/ 01/07/2024 VENCIMENTO PRORROGADO ATE "}}) {
        SCOPED_TRACE(c.chave);
        EXPECT_EQ(kvt::receivables::ChaveCartao(c.cartao, 12), QString::fromLatin1(c.chave));
        const QString complemento = kvt::receivables::ComplementoCartao(QString::fromLatin1(c.vencimento), 2, 4);
        EXPECT_EQ(complemento, QString::fromLatin1(c.complemento));
        EXPECT_LE(complemento.size(), 40);
    }
    cMovimentoCartaoCredito m;
    ASSERT_TRUE(m.LocalizarCodigo(1, QDate(2024, 6, 3), QStringLiteral("1"), 1));
    // A replacement keeps the typing stamps of the entry it replaces, withdrawn first.
    ASSERT_GT(cMovimentoCaixaPista::RetiraLancamento(1, m.DataEmissao, m.NumeroMovimentoCaixa).numero, 0);
    const auto doDia = [this] { return pista().filter(QRegularExpression(QStringLiteral("^03/06/2024\\|"))); };
    const auto l = kvt::receivables::LancaCartao(m, QStringLiteral("AMEX"), QStringLiteral("03/07/2024"), QStringLiteral("50,00"),
                                                 {.tipoCaixa = 5, .usuario = 9, .origem = 7, .dataDigitacao = QDate(2024, 6, 3),
                                                  .horaDigitacao = QTime(8, 15)});
    ASSERT_EQ(l.numero, 1) << l.mensagem.toStdString();
    // The accounts and code 41 come from the AMEX integration, while type 5, user 9 and origin 7
    // come from the options. Shift, island and the number in the key come from the card.
    EXPECT_EQ(doDia(), QStringList{QStringLiteral("03/06/2024|1|50|1|41|P/ 03/07/2024 TM:1 P:1|112030001|111010001|5|9|1|1|CAR03|@|1|@||7")});
    cMovimentoCaixaPista e;
    ASSERT_TRUE(e.LocalizarCodigo(1, QDate(2024, 6, 3), 1));
    EXPECT_EQ(e.DataDigitacao, QDate(2024, 6, 3));
    EXPECT_EQ(e.HoraDigitacao, QTime(8, 15));
    // The change date was not passed in. It is 15 June, while the typing date keeps the 3 June
    // given in the options.
    EXPECT_EQ(e.DataAlteracao, QDate(2024, 6, 15));
    // A brand without its integration writes nothing.
    const auto sem = kvt::receivables::LancaCartao(m, QStringLiteral("CREDICARD"), QStringLiteral("03/07/2024"),
                                                   QStringLiteral("50,00"), {});
    EXPECT_EQ(sem.numero, 0);
    EXPECT_EQ(sem.mensagem, QStringLiteral("Não existe a integração=CARTAO CREDICARD."));
    EXPECT_EQ(doDia().size(), 1);
    // The screen then names the entry in the card, as the books ask.
    ASSERT_EQ(db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Cartao_Credito SET [Numero do Movimento do Caixa] = ?"
                                            " WHERE Empresa = 1 AND [Data de Emissao] = ? AND [Numero do Lancamento] = 1"),
                             {l.numero, QDate(2024, 6, 3)}),
              1);
}

}  // namespace
