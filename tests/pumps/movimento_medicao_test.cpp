// The tank measurement in litres played as a user plays it: cells typed in the edit box over the
// grid, the proposed date, an alteration that moves a date's rows in one piece, and the rows the
// grid does not list.

#include "bombas_fixture.h"

#include "pumps/movimento_medicao_combustivel.h"
#include "pumps/telas_bombas.h"
#include "records/cConversaoMedicaoCombustivel.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoEncerranteAtual.h"
#include "records/cTanqueCombustivel.h"
#include "shell/kvt_programas.h"
#include "support/grade_inteira.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace {

using kvt::pumps::movimento_medicao_combustivel;
using kvt::test::BombasTest;
using kvt::test::litros;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Drives the measurement screen through its widgets and checks the outcome in the tables as well
// as in the grid. Before a test, SetUp registers the pump screens and stores two tanks; a test may
// add older rows with medicao, then opens the screen, types with digita, reads the grid back with
// celula and the stored rows with linhas. Rows must be stored before the screen is built if it is
// to open on them. The registry of screens is shared state, so it is emptied before and after each
// test.
class MovimentoMedicao : public BombasTest {
protected:
    void SetUp() override
    {
        BombasTest::SetUp();
        // Emptying comes before registering, so a test starts from the registrations made on the
        // next line and not on top of those an earlier test left.
        kvt::shell::esvaziaRegistroTelas();
        kvt::pumps::registraTelasBombas();
        // Fuel codes are two characters wide, hence the trailing space. Tank 1 becomes grid row 0
        // and tank 2 row 1, and the tests index the rows on that footing.
        for (const auto& [numero, tipo] : {std::pair{1, "G "}, std::pair{2, "D "}}) {
            cTanqueCombustivel t;
            t.Empresa = 1;
            t.NumeroTanque = numero;
            t.TipoCombustivel = QString::fromLatin1(tipo);
            t.Capacidade = 15000;
            // A fatal failure here ends SetUp, and the framework then skips the test body, so no
            // test runs with a tank missing.
            ASSERT_TRUE(t.Incluir());
        }
    }
    void TearDown() override { kvt::shell::esvaziaRegistroTelas(); }

    // Stores a row through the record class, without the screen. ASSERT_TRUE needs a void function
    // and leaves just this helper: after a failure the calling test still goes on.
    void medicao(const QDate& data, int tanque, const char* tipo, const char* quantidade)
    {
        cMedicaoCombustivel m;
        m.Empresa = 1;
        m.Data = data;
        m.NumeroTanque = tanque;
        m.TipoCombustivel = QString::fromLatin1(tipo);
        m.Quantidade = litros(quantidade);
        ASSERT_TRUE(m.Incluir());
    }
    // "date|tank|litres|discount" of company 1's measurements, in key order.
    QStringList linhas()
    {
        QStringList out;
        // The ORDER BY fixes the row order, so a test can compare the whole list at once; a row
        // too many or too few fails it as well as a wrong value.
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT Data, [Numero do Tanque], Quantidade, [Desconto Dia Anterior] "
                                                         "FROM MedicaoCombustivel WHERE Empresa = 1 ORDER BY Data, [Numero do Tanque]"));
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toDate().toString(QStringLiteral("dd/MM/yyyy")) + u'|' + rs.at(r, 1).toString() + u'|' +
                       rs.at(r, 2).toCurrency().toPlainString() + u'|' + rs.at(r, 3).toCurrency().toPlainString();
        // Amounts come out plain, without grouping or padding: the 8000 expected here is the
        // 8.000,00 of the grid.
        return out;
    }
    static QString celula(ScreenDriver& d, int r, int c)
    {
        const QTableWidgetItem* it = d.get<QTableWidget>(QStringLiteral("fgd_dados"))->item(r, c);
        // The table widget gives null for a cell that was never filled. It reads as empty text
        // here, so a missing item and a blank cell look the same to a test.
        return it ? it->text() : QString();
    }
    // A cell typed over: clicked, then the text typed on the grid opens the edit box.
    static void digita(ScreenDriver& d, int r, int c, const QString& t)
    {
        // The final Enter applies the text and also moves the current cell on, so a later step has
        // to click its own cell rather than count on the position.
        d.click(QStringLiteral("fgd_dados"), r, c).typeHere(t).enter();
    }
};

TEST_F(MovimentoMedicao, CellsAreTypedInTheEditBoxAndReadByColumn)
{
    movimento_medicao_combustivel t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    // Heads whole in the empty grid and in the new entry's ("Tanque", "Desconto do Dia Anterior").
    EXPECT_EQ(kvt::test::textosCortados(d.get<QTableWidget>(QStringLiteral("fgd_dados"))), QStringList());
    d.click(QStringLiteral("cmd_novo"));
    // No measurement is stored yet, so there is no shown date to count on from and the default is
    // proposed.
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("15/06/2024")) << "the default date";
    // One row for each tank of SetUp. It is an ASSERT because the cells below are reached by row
    // number.
    ASSERT_EQ(d.get<QTableWidget>(QStringLiteral("fgd_dados"))->rowCount(), 2);
    EXPECT_EQ(kvt::test::textosCortados(d.get<QTableWidget>(QStringLiteral("fgd_dados"))), QStringList());
    // Column 1 shows the fuel's name, found from the code "D " of tank 2.
    EXPECT_EQ(celula(d, 1, 1), QStringLiteral("OLEO DIESEL"));
    // Column 2 is the litres, 3 the discount and 4 free text. The litres take a sum, so 1000+250
    // gives 1.250,00, while 5-10 comes to -5 and, like a typed -5, ends as 0,00. The discount
    // takes a single number, and the text column keeps what was typed.
    struct {
        int coluna;
        const char* digitado;
        const char* celula;
    } casos[] = {{2, "1000+250", "1.250,00"}, {2, "-5", "0,00"}, {2, "5-10", "0,00"}, {2, "0", "0,00"}, {2, "abc", "0,00"},
                 {2, "12,3,5", "0,00"},  // no amount, not its digits read some other way
                 {3, "1000+250", "0,00"},  // no sum in the discount: not "1000,250" either
                 {3, "12,5", "12,50"}, {4, "tampa trocada", "tampa trocada"}};
    for (const auto& c : casos) {
        // The cases overwrite one another in row 0. The -5 typed over 1.250,00 must therefore show
        // 0,00: a refused amount clears the cell instead of leaving the former value.
        digita(d, 0, c.coluna, QString::fromLatin1(c.digitado));
        EXPECT_EQ(celula(d, 0, c.coluna), QString::fromLatin1(c.celula)) << c.digitado;
    }
    // Enter after the litres goes on to the discount; after the discount, to the next row's litres.
    digita(d, 0, 2, QStringLiteral("8000"));
    // The 8000 and the 10 typed here replace what the cases left in row 0, and they are the values
    // expected in the table after the save.
    EXPECT_EQ(d.get<QTableWidget>(QStringLiteral("fgd_dados"))->currentColumn(), 3);
    digita(d, 0, 3, QStringLiteral("10"));
    EXPECT_EQ(d.get<QTableWidget>(QStringLiteral("fgd_dados"))->currentRow(), 1);
    // Escape leaves the cell as it was.
    d.click(QStringLiteral("fgd_dados"), 1, 2).typeHere(QStringLiteral("77")).key(Qt::Key_Escape);
    // A new cell nobody has typed in holds a bare 0; the two decimals come when text is applied.
    // Reading 0 and not 0,00 shows that Escape applied nothing at all.
    EXPECT_EQ(celula(d, 1, 2), QStringLiteral("0"));
    digita(d, 1, 2, QStringLiteral("3000"));
    d.click(QStringLiteral("cmd_ok"));
    // Tank 2's discount was never typed and is stored as 0, so an untouched cell does not hold up
    // the save.
    EXPECT_EQ(linhas(), (QStringList{"15/06/2024|1|8000|10", "15/06/2024|2|3000|0"}));
    EXPECT_EQ(t.modo(), movimento_medicao_combustivel::Navegando);
    // After the save the grid is back in browsing mode and shows the litres with grouping and
    // decimals.
    EXPECT_EQ(celula(d, 0, 2), QStringLiteral("8.000,00"));
}

// F11 with the cell's edit box still open: the typed litres are applied before the save, as Enter
// and then F11 do.
TEST_F(MovimentoMedicao, F11WithTheCellOpenSavesWhatTheCellHolds)
{
    movimento_medicao_combustivel t;
    ScreenDriver d(&t);
    // F2 starts the new entry here, as cmd_novo does in the test above.
    d.key(Qt::Key_F2);
    digita(d, 0, 2, QStringLiteral("8000"));
    // No Enter follows, so the sum is still text in the edit box when F11 arrives. It has to be
    // worked out on that path too: 3000+25 is stored as 3025.
    d.click(QStringLiteral("fgd_dados"), 1, 2).typeHere(QStringLiteral("3000+25"));
    // Without the focus in the edit box, F11 would save a cell already applied and the test would
    // prove nothing new.
    ASSERT_EQ(d.focusedName(), QStringLiteral("txt_celula"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(t.modo(), movimento_medicao_combustivel::Navegando);
    EXPECT_EQ(linhas(), (QStringList{"15/06/2024|1|8000|0", "15/06/2024|2|3025|0"}));
}

TEST_F(MovimentoMedicao, NewProposesTheDayAfterTheShownDate)
{
    // The last day of a year makes the proposal cross day, month and year at once: 31/12/2015
    // gives 01/01/2016. The date is also far from the default one, so the proposal can be seen to
    // follow the shown date.
    medicao(QDate(2015, 12, 31), 1, "G ", "100");
    movimento_medicao_combustivel t;
    ScreenDriver d(&t);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("31/12/2015"));
    d.click(QStringLiteral("cmd_novo"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("01/01/2016"));
}

TEST_F(MovimentoMedicao, AnAlterationMovesEveryRowOrNone)
{
    medicao(QDate(2016, 3, 10), 1, "G ", "100");
    medicao(QDate(2016, 3, 10), 2, "D ", "200");
    medicao(QDate(2016, 3, 10), 9, "X ", "900");   // a fuel no longer registered: not listed
    movimento_medicao_combustivel t;
    ScreenDriver d(&t);
    // Three rows are stored under the date and two are listed, so tank 9 can be neither seen nor
    // edited from this screen.
    ASSERT_EQ(d.get<QTableWidget>(QStringLiteral("fgd_dados"))->rowCount(), 2);
    // The date is typed as eight digits without slashes: 11032016 is read as 11/03/2016.
    d.click(QStringLiteral("cmd_alterar")).replace(QStringLiteral("txtData"), QStringLiteral("11032016"));
    d.click(QStringLiteral("cmd_ok"));
    // The listed rows move with their litres and the old date keeps tank 9: the alteration takes
    // the rows of the grid, not everything stored under the date.
    EXPECT_EQ(linhas(), (QStringList{"10/03/2016|9|900|0", "11/03/2016|1|100|0", "11/03/2016|2|200|0"}));

    // To a date that already holds tank 2: refused as a whole, both dates as they were.
    medicao(QDate(2016, 3, 12), 2, "D ", "50");
    // The screen stayed on 11/03/2016 after the save, so this second alteration starts from the
    // rows just moved.
    d.click(QStringLiteral("cmd_alterar")).replace(QStringLiteral("txtData"), QStringLiteral("12032016"));
    // The message is announced before the click, because the box is answered while the click is
    // still running.
    ui.expectMessage(QStringLiteral("Registro não foi gravado!"));
    d.click(QStringLiteral("cmd_ok"));
    // Tank 1 had no rival on 12/03 and could have moved by itself. Finding it still on 11/03 shows
    // that the clash of tank 2 held back the whole set.
    EXPECT_EQ(linhas(), (QStringList{"10/03/2016|9|900|0", "11/03/2016|1|100|0", "11/03/2016|2|200|0", "12/03/2016|2|50|0"}));
}

TEST_F(MovimentoMedicao, DeletingAndMovingStayInTheCompany)
{
    medicao(QDate(2024, 6, 10), 1, "G ", "100");
    medicao(QDate(2024, 6, 12), 1, "G ", "120");
    movimento_medicao_combustivel t;
    ScreenDriver d(&t);
    // The screen opens on the latest date, 12/06, and F8 steps back one date.
    d.key(Qt::Key_F8);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("10/06/2024"));
    // A second F8 finds nothing earlier: it gives this message and stays on 10/06, which is the
    // date the deletion below then takes.
    ui.expectMessage(QStringLiteral("Início de Arquivo."));
    d.key(Qt::Key_F8);
    // Here ui with a dot is the fixture's member and ui with two colons the namespace alias. A
    // name before :: is looked up among namespaces and types alone, so the two can share a line.
    ui.expectMessage(QStringLiteral("Deseja excluir estes registros?"), ui::vbYes);
    d.key(Qt::Key_F4);
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("12/06/2024|1|120|0")});
    // With the shown date gone, the screen moves to the one that remains.
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("12/06/2024"));
}

TEST_F(MovimentoMedicao, TheDipstickReadingTakesTheLitresOfTheTanksCapacity)
{
    // The capacity chooses the column of the conversion table. 10000 reads MedicaoTanque10, while
    // 25000 matches none of the four columns filled below, so tank 2 has no litres for any
    // reading.
    db->ExecutaSQL(QStringLiteral("UPDATE Tanque_Combustivel SET Capacidade = 10000 WHERE [Numero do Tanque] = 1"));
    db->ExecutaSQL(QStringLiteral("UPDATE Tanque_Combustivel SET Capacidade = 25000 WHERE [Numero do Tanque] = 2"));
    // Two neighbouring readings with different litres for the small tank, so that rounding to the
    // wrong one would show in the result.
    for (const auto& [medida, litros10] : {std::pair{123, "4321.5"}, std::pair{124, "4350"}}) {
        cConversaoMedicaoCombustivel c;
        c.Empresa = 1;
        c.Medida = medida;
        c.MedicaoTanque10 = litros(litros10);
        c.MedicaoTanque15 = litros("6000");
        c.MedicaoTanque20 = litros("8000");
        c.MedicaoTanque30 = litros("12000");
        ASSERT_TRUE(c.Incluir());
    }
    movimento_medicao_combustivel t(movimento_medicao_combustivel::Medida::Regua);
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.objectName(), QStringLiteral("MovimentoMedicaoCombustivelRegua"));
    d.click(QStringLiteral("cmd_novo"));
    ASSERT_EQ(d.get<QTableWidget>(QStringLiteral("fgd_dados"))->columnCount(), 8);
    // The reading is rounded to a whole number before the lookup: 123,4 finds 123 and 4.321,50,
    // 123,5 finds 124 and 4.350,00. An unknown 999 stays as typed but gives 0,00 litres, and -5
    // becomes 0. On row 1 the reading 123 exists, yet the capacity has no column, so the litres
    // are 0,00.
    struct {
        int linha;
        const char* digitado;
        const char* regua;
        const char* litros;
    } casos[] = {{0, "123", "123", "4.321,50"}, {0, "123,4", "123", "4.321,50"}, {0, "123,5", "124", "4.350,00"},
                 {0, "999", "999", "0,00"},     {0, "-5", "0", "0,00"},          {1, "123", "123", "0,00"}};
    for (const auto& c : casos) {
        digita(d, c.linha, 2, QString::fromLatin1(c.digitado));
        EXPECT_EQ(celula(d, c.linha, 2), QString::fromLatin1(c.regua)) << c.digitado;
        EXPECT_EQ(celula(d, c.linha, 3), QString::fromLatin1(c.litros)) << c.digitado;
    }
    // The litres are computed, never typed.
    d.click(QStringLiteral("fgd_dados"), 0, 3).typeHere(QStringLiteral("5"));
    // The last case typed on row 0 was -5, which is where this 0,00 comes from.
    EXPECT_EQ(celula(d, 0, 3), QStringLiteral("0,00"));
    digita(d, 0, 2, QStringLiteral("123"));
    d.click(QStringLiteral("cmd_ok"));
    cMedicaoCombustivel m;
    // Loads the stored row by company, date and tank, to check that the reading is saved beside
    // the litres computed from it.
    ASSERT_TRUE(m.LocalizarCodigo(1, QDate(2024, 6, 15), 1));
    EXPECT_EQ(m.MedidaRegua, litros("123"));
    EXPECT_EQ(m.Quantidade, litros("4321.5"));
    // While typing, the reading shows as 123; once saved and browsed it shows with two decimals.
    EXPECT_EQ(celula(d, 0, 2), QStringLiteral("123,00"));
}

// The current totalizer readings: the same screen with one reading a row, under a date and a period.
class EncerranteAtual : public MovimentoMedicao {
protected:
    // Passed to the constructor by the tests below; it alone turns the measurement screen into the
    // one for readings.
    static constexpr auto kEncerrante = movimento_medicao_combustivel::Medida::Encerrante;
    // Ordem numbers the readings within a date and period. Together with the company these make
    // the key, so two readings of one period need different orders.
    void leitura(const QDate& data, int periodo, int ordem, const char* encerrante)
    {
        cMovimentoEncerranteAtual e;
        e.Empresa = 1;
        e.Data = data;
        e.Periodo = periodo;
        e.Ordem = ordem;
        e.Encerrante = litros(encerrante);
        ASSERT_TRUE(e.Incluir());
    }
    // "date|period|order|reading" of company 1's readings, in key order.
    QStringList leituras()
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT Data, Periodo, Ordem, Encerrante FROM MovimentoEncerranteAtual "
                                                         "WHERE Empresa = 1 ORDER BY Data, Periodo, Ordem"));
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toDate().toString(QStringLiteral("dd/MM/yyyy")) + u'|' + rs.at(r, 1).toString() + u'|' +
                       rs.at(r, 2).toString() + u'|' + rs.at(r, 3).toCurrency().toPlainString();
        return out;
    }
};

TEST_F(EncerranteAtual, ANewEntryHasOneRowPerNozzleAndNeedsAPeriod)
{
    movimento_medicao_combustivel t(kEncerrante);
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    EXPECT_EQ(t.objectName(), QStringLiteral("MovEncerranteAtual"));
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Movimento do Encerrante Atual"));
    // No reading yet: only Novo and Sair.
    for (const char* b : {"cmd_alterar", "cmd_excluir", "cmd_pesquisa"})
        EXPECT_FALSE(d.control(QString::fromLatin1(b))->isEnabled()) << b;
    EXPECT_TRUE(d.control(QStringLiteral("cmd_novo"))->isEnabled());
    d.click(QStringLiteral("cmd_novo"));
    auto* grade = d.get<QTableWidget>(QStringLiteral("fgd_dados"));
    ASSERT_EQ(grade->columnCount(), 1);
    EXPECT_EQ(grade->horizontalHeaderItem(0)->text(), QStringLiteral("Encerrante"));
    ASSERT_EQ(grade->rowCount(), 3) << "the company's three nozzles";
    // Dots are taken as grouping and the comma as the decimal sign, and a third decimal does not
    // survive: 1.234.567,891 shows as 1.234.567,89. Negative or unreadable text gives 0,00.
    struct {
        const char* digitado;
        const char* celula;
    } casos[] = {{"123456,7", "123.456,70"}, {"-5", "0,00"}, {"abc", "0,00"}, {"1.234.567,891", "1.234.567,89"}};
    for (const auto& c : casos) {
        digita(d, 0, 0, QString::fromLatin1(c.digitado));
        EXPECT_EQ(celula(d, 0, 0), QString::fromLatin1(c.celula)) << c.digitado;
        // With a single column there is no cell to the right, so Enter goes straight down.
        EXPECT_EQ(grade->currentRow(), 1) << "on to the next nozzle";
    }
    digita(d, 1, 0, QStringLiteral("98765"));
    // The last nozzle left empty: not saved.
    ui.expectMessage(QStringLiteral("Selecione o periodo."));
    d.click(QStringLiteral("cmd_ok"));
    // The refused save leaves the entry open with its typed cells, so choosing the period and
    // confirming again is enough.
    EXPECT_EQ(t.modo(), movimento_medicao_combustivel::Incluindo);
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("2")).click(QStringLiteral("cmd_ok"));
    // Row 0 holds the last case typed, 1234567.89. The empty third nozzle gets no record, and the
    // grid below falls from three rows to two.
    EXPECT_EQ(leituras(), (QStringList{"15/06/2024|2|1|1234567.89", "15/06/2024|2|2|98765"}));
    EXPECT_EQ(t.modo(), movimento_medicao_combustivel::Navegando);
    EXPECT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(celula(d, 1, 0), QStringLiteral("98.765,00"));
}

TEST_F(EncerranteAtual, ADateListsItsPeriodsInOrderAndAnAlterationMovesAllOrNone)
{
    // Period 2 is stored before period 1, so the order expected on the screen cannot come from the
    // order of insertion.
    leitura(QDate(2024, 6, 10), 2, 1, "500");
    leitura(QDate(2024, 6, 10), 1, 1, "100");
    leitura(QDate(2024, 6, 10), 1, 2, "200");
    leitura(QDate(2024, 6, 12), 1, 2, "900");
    movimento_medicao_combustivel t(kEncerrante);
    ScreenDriver d(&t);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("12/06/2024")) << "the last date";
    d.click(QStringLiteral("cmd_anterior"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("10/06/2024"));
    ASSERT_EQ(d.get<QTableWidget>(QStringLiteral("fgd_dados"))->rowCount(), 3);
    EXPECT_EQ(celula(d, 0, 0), QStringLiteral("100,00")) << "period 1 first";
    EXPECT_EQ(celula(d, 2, 0), QStringLiteral("500,00"));
    // The date has two periods but the box shows one, that of the first row.
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_periodo"))->currentText(), QStringLiteral("1"));

    // To a date whose period 1 already holds a second reading: refused as a whole.
    d.click(QStringLiteral("cmd_alterar")).replace(QStringLiteral("txtData"), QStringLiteral("12062024"));
    // Under period 1 of 12/06 only the order 2 is taken. The first row could have gone there, so
    // the unchanged list shows that nothing was moved in part.
    ui.expectMessage(QStringLiteral("Registro não foi gravado!"));
    d.click(QStringLiteral("cmd_ok"));
    const QStringList antes{"10/06/2024|1|1|100", "10/06/2024|1|2|200", "10/06/2024|2|1|500", "12/06/2024|1|2|900"};
    EXPECT_EQ(leituras(), antes);

    // To a free date: every row moves, under the chosen period.
    d.click(QStringLiteral("cmd_primeiro")).click(QStringLiteral("cmd_alterar"));
    // All three rows go under the one period chosen here, although they came from periods 1 and 2.
    d.replace(QStringLiteral("txtData"), QStringLiteral("11062024")).choose(QStringLiteral("cbo_periodo"), QStringLiteral("3"));
    digita(d, 1, 0, QStringLiteral("250"));
    d.click(QStringLiteral("cmd_ok"));
    // The orders are counted anew: 500 was order 1 of period 2 and becomes order 3 of period 3,
    // since it would otherwise share a key with 100. The 200 typed over as 250 moves with its new
    // value.
    EXPECT_EQ(leituras(), (QStringList{"11/06/2024|3|1|100", "11/06/2024|3|2|250", "11/06/2024|3|3|500", "12/06/2024|1|2|900"}));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("11/06/2024"));

    ui.expectMessage(QStringLiteral("Deseja excluir estes registros?"), ui::vbYes);
    d.click(QStringLiteral("cmd_excluir"));
    // The deletion takes the three rows of the shown date and leaves 12/06 alone.
    EXPECT_EQ(leituras(), QStringList{QStringLiteral("12/06/2024|1|2|900")});
}

TEST_F(EncerranteAtual, TheLmcUserSeesTheCaptionButTheReadingsHaveNoLmcCopy)
{
    // The name is set before the screen is built, since the title is checked right after. It adds
    // the suffix to the title, while the reading stored by leitura is still the one listed.
    gNomeUsuario = QStringLiteral("L.M.C.");
    leitura(QDate(2024, 6, 10), 1, 1, "100");
    movimento_medicao_combustivel t(kEncerrante);
    ScreenDriver d(&t);
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Movimento do Encerrante Atual - LMC"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtData"))->text(), QStringLiteral("10/06/2024"));
    EXPECT_EQ(celula(d, 0, 0), QStringLiteral("100,00"));
}

}  // namespace
