// The cheque lists as the office prints them: the post-dated list by issue and by due date with
// its subtotals, the kinds of cheque, the interest at a monthly rate, and the deposit tally with its
// three parts, its page break and the companies that leave out the post-dated part.

#include "cheques_fixture.h"
#include "deposito_fixture.h"

#include "cheques/lst_cheque.h"
#include "platform/format.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoChequeAvista.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using kvt::cheques::lst_cheque;
using kvt::cheques::lst_cheque_avista;
using kvt::test::ScreenDriver;

// Covers two screens, the list with its options and the deposit tally, by storing cheques of known
// dates and values, pressing F9 and searching the printed script. Cheques due on their issue count
// as at sight and the others as post-dated, which is why the dates of each row matter as much as
// its value. Globals such as the date and the company are set before a screen is built, since it
// opens with them.
class LstCheque : public kvt::test::ChequesTest {
protected:
    // Sums the table apart from the report. The condition is pasted in as it is, so it has to be
    // complete SQL and carry the company itself.
    QString soma(const QString& where)
    {
        return Format(db->ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM Movimento_Cheque WHERE ") + where).toCurrency(),
                      QStringLiteral("###,###,##0.00"));
    }
    // The script is in the Windows character set.
    bool tem(const char* parte) const { return respostas.roteiro.contains(QString::fromUtf8(parte).toLatin1()); }
    int conta(const char* parte) const { return int(respostas.roteiro.count(QString::fromUtf8(parte).toLatin1())); }
    kvt::test::RespostasRelatorio respostas{ui};
};

// The day from which the interest test expects days to be counted; its due dates are written as
// distances from it.
const QDate kHoje(2024, 6, 15);

TEST_F(LstCheque, ByDueDateEachDateHasItsSubtotalAndTheTotalIsTheTablesSum)
{
    // Three due dates, a cheque at sight, one of another company and one outside the range.
    kvt::test::IncluiCheque(1, QDate(2024, 6, 1), QDate(2024, 6, 20), "100.10", "1", "1");
    kvt::test::IncluiCheque(1, QDate(2024, 6, 2), QDate(2024, 6, 20), "1234.56", "2", "2");
    kvt::test::IncluiCheque(1, QDate(2024, 6, 3), QDate(2024, 7, 1), "50", "1", "3");
    kvt::test::IncluiCheque(1, QDate(2024, 6, 3), QDate(2024, 7, 15), "75.25", "3", "1");
    kvt::test::IncluiCheque(1, QDate(2024, 6, 5), QDate(2024, 6, 5), "999", "1", "1");   // at sight
    kvt::test::IncluiCheque(2, QDate(2024, 6, 3), QDate(2024, 7, 15), "888", "1", "1");
    kvt::test::IncluiCheque(1, QDate(2024, 6, 3), QDate(2024, 8, 1), "777", "1", "1");   // due after the range
    lst_cheque tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo_i"));
    EXPECT_EQ(tela.msk_data_i->text(), QStringLiteral("14/06/2024"));
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("31/07/2024"));
    d.click(QStringLiteral("optVencimento"));
    d.choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("4"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    db->resetStatementCount();
    d.key(QStringLiteral("cbo_periodo_f"), Qt::Key_F9);
    // One query whatever the number of cheques (names joined), and three audit rows: the preview's
    // and the activations on return from the printer choice and from the preview.
    EXPECT_EQ(db->statementCount(), 1 + 3);
    EXPECT_EQ(respostas.titulo, QStringLiteral("Relatório de Cheque Pré-Datado"));
    // Each subtotal ends in EM and its date, and the final total does not, so the count is that of
    // the due dates: 20 June, 1 July and 15 July.
    EXPECT_EQ(conta(" EM "), 3);
    // 18,50 is the mean term in days, (19 + 18) / 2, and the value is 100.10 + 1234.56. In the
    // total below the terms are 19, 18, 28 and 42, so 107 / 4 = 26,75.
    EXPECT_TRUE(tem("|            |       |           |*** TOTAL |18,50|      1.334,66 |            | NÚMERO DE CHEQUES        2 EM 20/06/2024 |"));
    EXPECT_TRUE(tem("|                                 *** TOTAL |26,75|      1.459,91 |            | NÚMERO DE CHEQUES        4  "));
    // The last condition leaves out the cheque at sight, as the list does. The sum is also
    // compared with a literal, so that a wrong condition here cannot go unseen.
    const QString total = soma(QStringLiteral("Empresa = 1 AND [Data do Vencimento] <= '2024-07-31' AND [Data de Emissao] <> [Data do Vencimento]"));
    EXPECT_EQ(total, QStringLiteral("1.459,91"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("lst_cheque_vencimento.txt"), respostas.roteiro));
    // A temporary second driver. The braces matter: with parentheses the line would be read as a
    // declaration named tela.
    ScreenDriver{&tela};
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
}

TEST_F(LstCheque, TheKindsOfChequeChooseByTheDueDate)
{
    kvt::test::IncluiCheque(1, QDate(2024, 6, 14), QDate(2024, 6, 30), "10");
    kvt::test::IncluiCheque(1, QDate(2024, 6, 14), QDate(2024, 6, 14), "20");
    struct Caso {
        bool pre, vista;
        const char* total;
    };
    // A new screen for each case opens with post-dated ticked and at sight not, so a click on the
    // first unticks it and a click on the second ticks it. The values 10 and 20 make each total
    // tell which kinds were listed.
    for (const Caso& c : {Caso{true, false, "10,00"}, Caso{false, true, "20,00"}, Caso{true, true, "30,00"}}) {
        SCOPED_TRACE(c.total);
        lst_cheque tela;
        ScreenDriver d(&tela);
        if (!c.pre) d.click(QStringLiteral("chkChequePredatado"));
        if (c.vista) d.click(QStringLiteral("chkChequeVista"));
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        d.key(Qt::Key_F9);
        EXPECT_TRUE(tem((QByteArray(c.total).rightJustified(14) + " |            | NÚMERO DE CHEQUES").constData()));
    }
    lst_cheque tela;
    ScreenDriver d(&tela);
    // Unticks the one kind that is on, leaving none.
    d.click(QStringLiteral("chkChequePredatado"));
    ui.expectMessage(QStringLiteral("Marque um tipo de cheque (Pre-Datado ou A Vista)."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("chkChequePredatado"));
}

TEST_F(LstCheque, ARateThatIsNoAmountIsRefusedAndNothingPrinted)
{
    // A cheque that would be listed, so an empty script can only come from the refusal.
    kvt::test::IncluiCheque(1, QDate(2024, 6, 14), kHoje.addDays(15), "300");
    lst_cheque tela;
    ScreenDriver d(&tela);
    d.type(QStringLiteral("txt_taxa_juros"), QStringLiteral("2,3,5"));
    ui.expectMessage(QStringLiteral("Informe a taxa de juros."));
    d.key(QStringLiteral("txt_taxa_juros"), Qt::Key_F9);
    EXPECT_TRUE(respostas.roteiro.isEmpty()) << "nothing printed for a refused rate";
    EXPECT_EQ(tela.txt_taxa_juros->text(), QStringLiteral("2,3,5"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_taxa_juros"));
    // The refused text stays and is selected whole, so the next typing replaces it.
    EXPECT_EQ(tela.txt_taxa_juros->selectedText(), QStringLiteral("2,3,5"));
}

TEST_F(LstCheque, TheInterestRunsFromTheReportsDateAtTheMonthlyRate)
{
    // Simple interest over a month of 30 days: 300 x 2 % x 15 / 30 = 3.00. The other cheque gives
    // 600 x 2 % x -5 / 30 = -2.00, and the negative amount is taken off the total, leaving 1.00.
    kvt::test::IncluiCheque(1, QDate(2024, 6, 14), kHoje.addDays(15), "300");   // 15 days at 2 %: 1 %
    kvt::test::IncluiCheque(1, QDate(2024, 6, 14), kHoje.addDays(-5), "600");   // due 5 days ago: negative
    lst_cheque tela;
    ScreenDriver d(&tela);
    d.type(QStringLiteral("txt_taxa_juros"), QStringLiteral("2"));
    // Leaving the field is what rewrites 2 as 2,00.
    d.tab();
    EXPECT_EQ(tela.txt_taxa_juros->text(), QStringLiteral("2,00"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(QStringLiteral("txt_taxa_juros"), Qt::Key_F9);
    EXPECT_TRUE(tem("| Taxa de Juros:   2,00% ao Mês"));
    EXPECT_TRUE(tem(" VALOR JUROS |"));
    EXPECT_TRUE(tem("|  15 |        300,00 |"));
    EXPECT_TRUE(tem("|        3,00 |"));
    EXPECT_TRUE(tem("|  -5 |        600,00 |"));
    EXPECT_TRUE(tem("|       -2,00 |"));
    EXPECT_TRUE(tem("|        1,00 |"));   // the total interest
}

TEST_F(LstCheque, TheChecksRefuseInTheirOrder)
{
    lst_cheque tela;
    ScreenDriver d(&tela);
    d.choose(QStringLiteral("cbo_periodo_i"), QStringLiteral("3"));
    d.choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("2"));
    // The number in the message is the initial shift less one: from 3 the final shift must be
    // above 2, so 3 itself is allowed.
    ui.expectMessage(QStringLiteral("O periodo final deve ser maior que 2."));
    d.key(Qt::Key_F6);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo_f"));
    // The shifts are still 3 and 2, so two things are wrong now, and the message about the dates
    // shows that they are checked first.
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("13/06/2024"));
    ui.expectMessage(QStringLiteral("Data final deve ser maior que a data inicial."));
    d.key(Qt::Key_F6);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_f"));
    // Nothing found: no preview, no message, the focus on Sair.
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("14/06/2024"));
    d.choose(QStringLiteral("cbo_periodo_i"), QStringLiteral("1"));
    // The table has no cheques in this test. The printer choice is answered but no preview is
    // expected, so the search ends without one.
    respostas.aceitaImpressora();
    d.key(Qt::Key_F9);
    ScreenDriver{&tela};
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
}

TEST_F(LstCheque, TheDepositListHasItsThreePartsAndBreaksAfterSixtyLines)
{
    // Set before the screen is built, as its opening range, 15 to 17 June, comes from this date.
    gDataDef = QDate(2024, 6, 17);   // a Monday: from the Saturday on
    // Spread over the three days and over the values 1 to 4 of the last argument, 58 cheques of 10
    // make 580,00 and are enough to fill more than one page.
    for (int i = 0; i < 58; ++i) kvt::test::IncluiChequeAvista(1, QDate(2024, 6, 15 + i % 3), "10", "1", QByteArray::number(i % 4 + 1).constData());
    // The "3" in place of "1" is what puts this cheque in the INCLUSÃO part.
    kvt::test::IncluiChequeAvista(1, QDate(2024, 6, 16), "7.5", "3");
    // Issued long before the range, but due on the 16th and the 17th: the post-dated part goes by
    // due date.
    kvt::test::IncluiCheque(1, QDate(2024, 5, 1), QDate(2024, 6, 16), "200");
    kvt::test::IncluiCheque(1, QDate(2024, 5, 2), QDate(2024, 6, 17), "300");
    lst_cheque_avista tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.msk_data_i->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(tela.msk_data_f->text(), QStringLiteral("17/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_EQ(respostas.titulo, QStringLiteral("Relatório de Cheque à Vista"));
    EXPECT_EQ(conta("@@Printer.NewPage"), 1);
    EXPECT_TRUE(tem("Página, 002 |"));
    EXPECT_FALSE(tem("Página, 003 |"));
    EXPECT_TRUE(tem("|    *** TOTAL CHEQUE À VISTA |         580,00  |   58 "));
    EXPECT_TRUE(tem("|   *** TOTAL CHEQUE INCLUSÃO |           7,50  |    1 "));
    EXPECT_EQ(conta("*** TOTAL CHEQUE PRÉ-DATADO"), 2);
    // 580 + 7.50 + 200 + 300 = 1087.50, over 58 + 1 + 2 = 61 cheques.
    EXPECT_TRUE(tem("*** TOTAL GERAL |       1.087,50  |   61"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("lst_cheque_avista_segunda.txt"), respostas.roteiro));
}

TEST_F(LstCheque, ACompanyInTheSettingLeavesOutThePostDatedPart)
{
    // Has to come before the screen is built and the rows are searched, as both tests of the list
    // below are for company 2.
    gEmpresa = 2;
    kvt::test::IncluiCheque(2, QDate(2024, 5, 1), QDate(2024, 6, 15), "200");
    lst_cheque_avista tela;
    ScreenDriver d(&tela);
    respostas.aceitaImpressora();
    d.key(Qt::Key_F9);   // only post-dated cheques fall due: nothing is shown
    kvt::test::IncluiChequeAvista(2, QDate(2024, 6, 15), "40");
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_EQ(conta("PRÉ-DATADO"), 0);
    // The post-dated 200 is still in the table, yet the total is the 40 at sight alone: it is left
    // out of the sum as well as of the page.
    EXPECT_TRUE(tem("*** TOTAL GERAL |          40,00  |    1"));
}

}  // namespace
