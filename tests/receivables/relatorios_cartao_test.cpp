// The card reports against the table's sums: the movement list of 61 records over two pages, the
// summary of 31 days with its separators, the analysis of 12 stations by brand; each one query of
// the cards whatever the number of rows.

#include "cartao_fixture.h"

#include "platform/codec.h"
#include "platform/format.h"
#include "receivables/relatorios_cartao.h"
#include "records/cEmpresa.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

using kvt::test::ScreenDriver;

// Writes card rows into the test database, opens a report screen, sets its filters and reads the
// printed script back through the shared answers object. Expected totals come from sums over the
// same table and from figures worked by hand, while a golden text fixes the whole layout. An
// emission goes through emite, which queues the printer and preview answers, presses the key and
// returns the number of statements run, so that tests can show the count does not grow with the
// rows. The script read is that of the latest emission, so a check has to follow its own emite.
class RelatoriosCartao : public kvt::test::CartaoTest {
protected:
    // The city is set after the base setup, so nothing that setup does to the globals can
    // overwrite it.
    void SetUp() override
    {
        CartaoTest::SetUp();
        gCidadeEmpresa = QStringLiteral("GOIANIA");
    }
    // The statements the report ran, from the key to the preview.
    int emite(ScreenDriver& d)
    {
        // Both answers have to be waiting before F9, since the report needs them while the key is
        // being handled.
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        // Reset just before the key, so the statements of opening the screen and filling its
        // fields stay out of the count.
        db->resetStatementCount();
        d.key(Qt::Key_F9);
        return db->statementCount();
    }
    static QString soma(const kvt::Currency& v) { return Format(v, QStringLiteral("#,###,##0.00")); }
    // The condition goes into the SQL as it stands and must name the station itself, or the sum
    // runs over all of them. COALESCE turns a sum over no rows into 0 instead of null.
    kvt::Currency somaDaTabela(const QString& condicao)
    {
        return db->ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Cartao_Credito WHERE ") + condicao)
            .toCurrency();
    }
    // Whether the script (in the printer's code page) holds the text.
    bool tem(const QString& texto) const { return respostas.roteiro.contains(kvt::codec::toWindows1252(texto)); }
    // The script's line holding the text, for a failure's message.
    std::string linhaCom(const char* texto) const
    {
        // The script is compared byte by byte without conversion, so pass plain ASCII text here;
        // accented text goes through tem. The first matching line is returned, or an empty string.
        for (const QByteArray& l : respostas.roteiro.split('\n'))
            if (l.contains(texto)) return l.toStdString();
        return {};
    }
    kvt::test::RespostasRelatorio respostas{ui};
};

TEST_F(RelatoriosCartao, SixtyOneCardsListOnTwoPagesWithTheTablesTotal)
{
    // Four cards a day from 01/06 to 16/06, with shifts alternating and brands 1, 2, 3 in turn.
    // Values run from 10,25 to 70,25 and add up to 61 × 10,25 + 1.830 = 2.455,25. The temporary
    // byte array lives until the call ends, so its pointer is valid inside cartao.
    for (int i = 0; i < 61; ++i)
        cartao(1, QDate(2024, 6, 1).addDays(i / 4), i % 2 ? "2" : "1", i + 1, i % 3 + 1,
               QByteArray::number(10 + i).append(".25").constData());
    cartao(1, QDate(2024, 6, 2), "1", 100, 9, "7");    // a brand no longer registered
    cartao(1, QDate(2024, 6, 2), "3", 101, 1, "500");  // outside the shifts
    cartao(2, QDate(2024, 6, 2), "1", 1, 1, "900");    // another station
    kvt::receivables::lst_movimento_cartao tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo_i"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_i"))->text(), QStringLiteral("14/06/2024"));
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("30062024"));
    d.choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("2"));
    const int comandos = emite(d);
    EXPECT_EQ(respostas.titulo, QStringLiteral("Relatório do Movimento com Cartão de Crédito"));
    EXPECT_EQ(respostas.roteiro.count("@@Printer.NewPage"), 1);
    EXPECT_TRUE(tem(QStringLiteral("** Não Cadas|02/07/2024")));
    // The 61 cards give 2.455,25 and the unregistered brand's card adds 7,00, making 2.462,25. The
    // 500 of shift 3 and the 900 of station 2 must stay out.
    const QString total = soma(somaDaTabela(QStringLiteral("Empresa = 1 AND Periodo <= '2'")));
    EXPECT_EQ(total, QStringLiteral("2.462,25"));
    EXPECT_TRUE(tem(QStringLiteral("*** TOTAL.: |") + total.rightJustified(16) + QStringLiteral(" |")));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("lst_movimento_cartao.txt"), respostas.roteiro));
    // One brand and one cash: one query of the cards again.
    d.choose(QStringLiteral("cbo_cartao_credito"), QStringLiteral("AMEX"));
    // Brand 3 is every third card of the loop, i = 2, 5, up to 59. The filters narrow the same
    // query, so the statement count must equal that of the unfiltered run.
    d.choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("1 Caixa de Combustíveis"));
    EXPECT_EQ(emite(d), comandos);
    EXPECT_FALSE(tem(QStringLiteral("VISA")));
    EXPECT_TRUE(tem(QStringLiteral("*** TOTAL.: |") +
                    soma(somaDaTabela(QStringLiteral("Empresa = 1 AND Periodo <= '2' AND [Codigo do Cartao] = 3"
                                                     " AND [Tipo do Movimento] = '1'")))
                        .rightJustified(16)));
}

TEST_F(RelatoriosCartao, ThirtyOneDaysWithSeparatorsFillTwoPagesAndTheFeesAreEachCards)
{
    // Sixteen odd days. The fee is rounded card by card: 0,99 at 0,5 % is 0,00495 and becomes
    // 0,00, whereas 0,5 % of the sixteen together (15,84) would be 0,08 and raise the total fee to
    // 57,68.
    for (int dia = 1; dia <= 31; dia += 2) {
        cartao(1, QDate(2024, 5, dia), "1", 1, 1, "100", "3.5");
        cartao(1, QDate(2024, 5, dia), "2", 1, 3, "0.99", "0.5");
    }
    cartao(1, QDate(2024, 5, 4), "1", 1, 2, "40", "4");
    kvt::receivables::EmissaoResumoVendaCartao tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_i"))->text(), QStringLiteral("01/05/2024"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_f"))->text(), QStringLiteral("31/05/2024"));
    d.choose(QStringLiteral("cboCartaoCredito"), QStringLiteral("01 - Todos os Cartões"));
    d.click(QStringLiteral("chkLinhaSeparadora"));
    const int comandos = emite(d);
    EXPECT_EQ(respostas.titulo, QStringLiteral("Relatório do Resumo de Venda de Cartão de Crédito"));
    EXPECT_EQ(respostas.roteiro.count("@@Printer.NewPage"), 1) << "30 days fill a page with separators";
    EXPECT_EQ(respostas.roteiro.count("/05/2024|"), 31);
    // No card was written for 02/05, yet the day keeps its line with zeros; that is how 31 lines
    // come from 17 days with sales.
    EXPECT_TRUE(tem(QStringLiteral("|02/05/2024|        0,00|        0,00|        0,00|")));
    // 16 × (3,50 + 0,00) + 1,60 of fees.
    EXPECT_TRUE(tem(QStringLiteral("| ** TOTAL |    1.655,84|       57,60|    1.598,24|")));
    EXPECT_EQ(soma(somaDaTabela(QStringLiteral("Empresa = 1"))), QStringLiteral("1.655,84"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("resumo_venda_cartao.txt"), respostas.roteiro));
    // One brand, by due date, no separators: its percentage and days in the header.
    kvt::receivables::EmissaoResumoVendaCartao outra;
    ScreenDriver o(&outra);
    o.choose(QStringLiteral("cboCartaoCredito"), QStringLiteral("01 - VISA"));
    o.click(QStringLiteral("optVencimento"));
    // With a term of 30 days the card of 01/05 falls due on 31/05 and drops out, while that of
    // 03/05 falls due on 02/06. Fifteen cards of 100,00 remain, with fees of 15 × 3,50 = 52,50.
    o.replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024"));
    o.replace(QStringLiteral("msk_data_f"), QStringLiteral("30062024"));
    EXPECT_EQ(emite(o), comandos + 1) << "the brand's line, and one query for the range, not one a day";
    EXPECT_EQ(respostas.roteiro.count("@@Printer.NewPage"), 0);
    EXPECT_TRUE(tem(QStringLiteral("| PERCENTUAL..:   3,50    PRAZO.: 30 DIAS")));
    EXPECT_TRUE(tem(QStringLiteral("|VENCIMENTO|")));
    // Due in June: the VISA cards of 03/05 to 31/05.
    EXPECT_TRUE(tem(QStringLiteral("| ** TOTAL |    1.500,00|       52,50|    1.447,50|"))) << linhaCom("** TOTAL") << linhaCom("REFERENTE") << linhaCom("CARTAO");
}

TEST_F(RelatoriosCartao, TwelveStationsTakeTwoPagesAndEachBrandItsColumn)
{
    for (int e = 1; e <= 12; ++e) {
        cEmpresa emp;
        emp.Codigo = e;
        emp.Nome = QStringLiteral("POSTO %1").arg(e, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(emp.Incluir());
        cartao(e, QDate(2024, 6, 14), "1", 1, 1, "100", "3.5", 0, QDate(2024, 6, 14));
    }
    cartao(1, QDate(2024, 6, 14), "2", 1, 4, "77", "3", 0, QDate(2024, 6, 14));          // brand 4: nowhere
    cartao(1, QDate(2024, 6, 14), "3", 1, 3, "50", "5", 0, QDate(2024, 7, 12));          // billed only
    cartao(1, QDate(2024, 6, 14), "4", 1, 2, "300", "4", 0, QDate(2024, 6, 14));         // outside the shifts
    cartao(13, QDate(2024, 5, 15), "1", 1, 2, "20", "4", 0, QDate(2024, 6, 14));          // credited only, no station row
    kvt::receivables::emissao_analise_venda_cartao tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    // Shifts up to 3 let in the card of 50,00 and leave out the 300,00 of shift 4. The dates stay
    // as the screen opened them.
    d.choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("3"));
    const int comandos = emite(d);
    EXPECT_EQ(respostas.titulo, QStringLiteral("Análise da Venda com Cartão de Crédito"));
    EXPECT_EQ(respostas.roteiro.count("@@Printer.NewPage"), 1) << "11 blocks on the first page";
    EXPECT_FALSE(tem(QStringLiteral("77,00")));
    EXPECT_FALSE(tem(QStringLiteral("300,00")));
    // 100,00 at 3,5 %: 3,50 and 96,50 under VISA and the total, for each station.
    EXPECT_TRUE(tem(QStringLiteral("| POSTO 05                                 | Administradora       |        0,00 |        0,00 |"
                                           "        3,50 |        3,50 |")));
    EXPECT_TRUE(tem(QStringLiteral("| POSTO 05                                 | Líquido              |        0,00 |        0,00 |"
                                           "       96,50 |       96,50 |")));
    // Billing goes by the sale date: twelve VISA cards of 100,00 plus the 50,00 of brand 3, which
    // has the first column.
    EXPECT_TRUE(tem(QStringLiteral("| *** TOTAL GERAL                          | Faturamento          |       50,00 |        0,00 |"
                                           "    1.200,00 |    1.250,00 |")));
    // Credit goes by the due date and takes the full value, not the net 96,50. The 50,00 falls due
    // on 12/07 and is absent, and so are the 20,00 of station 13, which has no station row.
    EXPECT_TRUE(tem(QStringLiteral("| *** TOTAL GERAL                          | Crédito              |        0,00 |        0,00 |"
                                           "    1.200,00 |    1.200,00 |")));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("analise_venda_cartao.txt"), respostas.roteiro));
    EXPECT_EQ(comandos, 9) << "the audit row, the three brands, one query per index and the stations: none per station";
}

}  // namespace
