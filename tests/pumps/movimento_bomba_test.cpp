// The pump movement screen played as a user plays it: the next movement proposed, readings typed,
// the checks and their questions, the stock each saved or deleted movement moves, the rights of
// the release window and of the LMC book, the lookup, the transfers between the sets and the
// "Calcula Encerrante" frame.

#include "bombas_fixture.h"

#include "platform/db/conexao.h"
#include "pumps/consulta_combustivel.h"
#include "pumps/movimento_bomba.h"
#include "pumps/telas_bombas.h"
#include "records/cLivroLmc.h"
#include "records/movimenta_registro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_programas.h"
#include "support/grade_inteira.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

using kvt::Currency;
using kvt::pumps::consulta_combustivel;
using kvt::pumps::movimento_bomba;
using kvt::test::BombasTest;
using kvt::test::litros;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Types pump readings on the screen through a ScreenDriver and compares the stored rows and the
// tank stock with what the readings should give. The screen works on one of three tables, chosen
// while it opens from the user name and the INI file, so these are set before it is built. Rows
// are seeded with movimento(), read back with linhas() as short strings, and the stock comes from
// estoque(). Expected messages and dialogs are queued before the click or key that brings them up.
// Globals such as gString, gConexao and the release window also carry state into the screen, and
// several tests change them halfway.
const QString kCaixa = QStringLiteral("Movimento_Bomba");
// The table used when the INI file says that a fiscal printer is installed; the window title then
// ends in " - ECF".
const QString kCupom = QStringLiteral("Movimento_Bomba_Cupom");
// The table of the LMC user. The screen's " - LMC" title and the extra button of the transfer go
// with it.
const QString kLmc = QStringLiteral("Movimento_Bomba_LMC");

// Adds to the pump fixture the screen registry and a few helpers for typing a movement and reading
// the controls. The helpers are static where they need nothing but the driver, so the tests with
// two screens can use them on either one.
class MovimentoBomba : public BombasTest {
protected:
    // The registry is filled anew for each test, after the base setup. The lookup test depends on
    // it, since the screen opens another one from its search button.
    void SetUp() override
    {
        BombasTest::SetUp();
        kvt::shell::esvaziaRegistroTelas();
        kvt::pumps::registraTelasBombas();
    }
    void TearDown() override { kvt::shell::esvaziaRegistroTelas(); }

    // A movement typed field by field, up to Enter on the closing (the focus then on "&Ok").
    static void digita(ScreenDriver& d, const char* data, const char* periodo, const char* bomba, const char* abertura,
                       const char* encerrante)
    {
        // The nozzle goes in before the readings, because leaving its box fills in fields such as
        // the price and the tank. Enter on the closing then works out the litres.
        d.replace(QStringLiteral("txtData"), QString::fromLatin1(data));
        d.choose(QStringLiteral("cbo_periodo"), QString::fromLatin1(periodo));
        d.choose(QStringLiteral("cbo_bomba"), QString::fromLatin1(bomba));
        d.replace(QStringLiteral("txtAbertura"), QString::fromLatin1(abertura));
        d.replace(QStringLiteral("txtEncerrante"), QString::fromLatin1(encerrante)).enter();
    }
    static QString texto(ScreenDriver& d, const char* nome) { return d.get<QLineEdit>(QString::fromLatin1(nome))->text(); }
    // A hidden button counts as not available, even if it is enabled. Some rights hide a button
    // and others disable it, and the tests need not know which.
    static bool habilitado(ScreenDriver& d, const char* nome)
    {
        QWidget* w = d.control(QString::fromLatin1(nome));
        return w->isVisible() && w->isEnabled();
    }
    // Replaces the whole file. It has to be called before the screen is built, since the table and
    // the totalizer's size depend on it.
    void escreveIni(const QByteArray& conteudo) { root.write(QStringLiteral("C:\\Varneto.Net\\Kvt.INI"), conteudo); }
};

TEST_F(MovimentoBomba, NewProposesTheNozzleThatFollowsTheLastMovement)
{
    // The seeded period and nozzle say how far the day has got; the other fields are what Novo
    // should propose. The item is the number listed in the box, 101 to 103, and not the nozzle's
    // own 1 to 3.
    struct Caso {
        const char* nome;
        int periodo, bico;
        const char* data;
        const char* periodoProposto;
        int itemProposto;
        const char* abertura;
    } casos[] = {
        {"last nozzle, last period: first nozzle, period 1, next day", 2, 3, "11/06/2024", "1", 101, "1.150,00"},
        {"a nozzle in the middle: the next one, same period", 1, 1, "10/06/2024", "1", 102, "0,00"},
        {"last nozzle, period 1: first nozzle, period 2", 1, 3, "10/06/2024", "2", 101, "1.100,00"},
    };
    for (const Caso& c : casos) {
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Bomba"));
        // This row is in all three cases: nozzle 1 closes period 1 at 1100. The next line adds,
        // for period 2, a row from 1100 to 1150.
        movimento(kCaixa, QDate(2024, 6, 10), 1, 1, "1000", "100");
        if (c.periodo == 2) movimento(kCaixa, QDate(2024, 6, 10), 2, 1, "1100", "50");
        // With nozzle 3 recorded the period is complete and the proposal moves on. After period 1
        // it is period 2 of the same day, opening at 1.100,00; after period 2 it is the next day,
        // opening at 1.150,00. Nozzle 2 has no movement at all, so its opening is 0,00.
        if (c.bico == 3) movimento(kCaixa, QDate(2024, 6, 10), c.periodo, 3, "500", "30");
        movimento_bomba t;
        ScreenDriver d(&t);
        kvt::test::expectAllHandlersWired(&t);
        d.click(QStringLiteral("cmd_novo"));
        EXPECT_EQ(texto(d, "txtData"), QString::fromLatin1(c.data)) << c.nome;
        EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_periodo"))->currentText(), QString::fromLatin1(c.periodoProposto)) << c.nome;
        EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_bomba"))->currentData().toInt(), c.itemProposto) << c.nome;
        EXPECT_EQ(texto(d, "txtAbertura"), QString::fromLatin1(c.abertura)) << c.nome;
        // With the rest proposed, the closing is the one thing left to type, so the focus goes
        // straight there.
        EXPECT_EQ(d.focusedName(), QStringLiteral("txtEncerrante")) << c.nome;
        d.click(QStringLiteral("cmd_cancelar"));
    }
}

// A nozzle that stood still still gets its row, so that the sequence of nozzles has no gap and the
// next proposal is right.
TEST_F(MovimentoBomba, ANozzleThatSoldNothingIsConfirmedWithEnterTwiceAndTheNextIsProposed)
{
    movimento(kCaixa, QDate(2024, 6, 15), 1, 1, "1000", "100");
    movimento_bomba t;
    ScreenDriver d(&t);
    d.click(QStringLiteral("cmd_novo")).enter();   // the closing took the opening
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    d.enter();
    // The string holds day, period, nozzle, sub-cash, opening, closing and litres. Nozzle 2 had no
    // earlier movement, so it opens and closes at 0.
    EXPECT_EQ(linhas(kCaixa).last(), QStringLiteral("15/06|1|2|999|0|0|0"));
    EXPECT_EQ(t.modo(), movimento_bomba::Incluindo);
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_bomba"))->currentData().toInt(), 103);
    // Zero litres leave the tank as it was; the 100 of the seeded row were never taken, as seeding
    // writes just the movement.
    EXPECT_EQ(estoque("G "), litros("10000"));
}

TEST_F(MovimentoBomba, ATotalizerThatTurnedOverKeepsTheTypedClosing)
{
    // A totalizer that passes its highest reading starts again from zero. The first case turns
    // over at 1,000,000 and the second, through the INI key, at 10,000.
    struct Caso {
        const char* ini;
        const char* abertura;
        const char* litros;
    } casos[] = {{"", "999950", "150"}, {"[BOMBAS]\r\nEmpresasEncerrante10000=7;POSTO CENT*\r\n", "9950", "150"}};
    for (const Caso& c : casos) {
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Bomba"));
        // The case before took 150 litres, so the stock is filled up again for the same check.
        db->ExecutaSQL(QStringLiteral("UPDATE Combustivel SET Quantidade = 10000"));
        // Written ahead of the screen, so that the size of the totalizer is known when the litres
        // are worked out.
        escreveIni(c.ini);
        movimento_bomba t;
        ScreenDriver d(&t);
        d.click(QStringLiteral("cmd_novo"));
        EXPECT_EQ(d.focusedName(), QStringLiteral("txtData")) << "nothing to propose";
        digita(d, "15062024", "1", "101 - GASOLINA COMUM", c.abertura, "100");
        // 1,000,000 − 999,950 + 100 gives 150, and 10,000 − 9,950 + 100 gives the same.
        EXPECT_EQ(texto(d, "txtQuantidade"), QStringLiteral("150,00"));
        ui.expectMessage(QStringLiteral("O encerrante está menor que a abertura!"), ui::vbYes);
        d.click(QStringLiteral("cmd_ok"));
        // The row keeps the readings as typed, with the closing below the opening; just the litres
        // take account of the turn. A closing raised by a full turn would not match the pump's
        // display.
        EXPECT_EQ(linhas(kCaixa), QStringList{QStringLiteral("15/06|1|1|0|") + QString::fromLatin1(c.abertura) +
                                              QStringLiteral("|100|150")});
        EXPECT_EQ(estoque("G "), litros("9850"));
    }
}

// A reading that turned over and sold too much meets two checks. Yes to the first one settles
// both, and a second question here would be a message nobody expected.
TEST_F(MovimentoBomba, YesToTheMaximumQuantitySkipsTheSmallerClosingQuestion)
{
    movimento_bomba t;
    ScreenDriver d(&t);
    d.click(QStringLiteral("cmd_novo"));
    digita(d, "15062024", "1", "103 - OLEO DIESEL", "999000", "8000");
    // 1,000,000 − 999,000 + 8,000 makes 9,000 litres, above the limit of 5,000 for a nozzle.
    EXPECT_EQ(texto(d, "txtQuantidade"), QStringLiteral("9.000,00"));
    ui.expectMessage(QStringLiteral("A quantidade máxima por bico é de: 5.000"), ui::vbNo)
        .expectMessage(QStringLiteral("A quantidade deve ser menor."));
    d.click(QStringLiteral("cmd_ok"));
    // No saves nothing and leads back to the closing, the field to put right. The typed values
    // stay, so the second attempt needs nothing but Ok.
    EXPECT_TRUE(linhas(kCaixa).isEmpty());
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtEncerrante"));
    ui.expectMessage(QStringLiteral("A quantidade máxima por bico é de: 5.000"), ui::vbYes);
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(linhas(kCaixa), QStringList{QStringLiteral("15/06|1|3|0|999000|8000|9000")});
    EXPECT_EQ(estoque("D "), litros("1000"));
}

// Each step mends the field complained of and leaves the next one wrong, so the messages come out
// in the order of the checks. The last Ok shows that nothing else stands in the way.
TEST_F(MovimentoBomba, FieldChecksComeInOrder)
{
    movimento_bomba t;
    ScreenDriver d(&t);
    d.click(QStringLiteral("cmd_novo"));
    EXPECT_EQ(texto(d, "txtData"), QStringLiteral("15062024")) << "the default date, typed without slashes";
    // A lone digit is no date, and the check refuses it before looking at the empty period and
    // nozzle.
    d.replace(QStringLiteral("txtData"), QStringLiteral("1"));
    ui.expectMessage(QStringLiteral("Informe a data do movimento."));
    d.click(QStringLiteral("cmd_ok"));
    d.replace(QStringLiteral("txtData"), QStringLiteral("15062024"));
    ui.expectMessage(QStringLiteral("Selecione o periodo."));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo"));
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1"));
    ui.expectMessage(QStringLiteral("Selecione a bomba."));
    d.click(QStringLiteral("cmd_ok"));
    // The price and the tank appear when the focus leaves the nozzle box, so the focus is moved
    // before they are read.
    d.choose(QStringLiteral("cbo_bomba"), QStringLiteral("101 - GASOLINA COMUM")).focus(QStringLiteral("txtValorLitro"));
    EXPECT_EQ(texto(d, "txtValorLitro"), QStringLiteral("5,8990"));
    EXPECT_EQ(texto(d, "txt_tanque"), QStringLiteral("1"));
    d.replace(QStringLiteral("txtValorLitro"), QStringLiteral("-1"));
    ui.expectMessage(QStringLiteral("Informe o valor do litro."));
    d.click(QStringLiteral("cmd_ok"));
    // Zero is allowed as a price where a negative one is not. The next message is therefore about
    // the opening, which is emptied in the same line.
    d.replace(QStringLiteral("txtValorLitro"), QStringLiteral("0")).replace(QStringLiteral("txtAbertura"), QString());
    ui.expectMessage(QStringLiteral("Informe o número de abertura."));
    d.click(QStringLiteral("cmd_ok"));
    d.replace(QStringLiteral("txtAbertura"), QStringLiteral("10"));
    // Cleared on the widget itself, with no focus moving into or out of the box. An untouched
    // closing takes over the opening, and that would hide the empty field this step needs.
    d.get<QLineEdit>(QStringLiteral("txtEncerrante"))->clear();
    ui.expectMessage(QStringLiteral("Informe o número do encerrante."));
    d.click(QStringLiteral("cmd_ok"));
    // A closing that is no number is none, not its digits read some other way; its text selected.
    d.replace(QStringLiteral("txtEncerrante"), QStringLiteral("12,3,5"));
    ui.expectMessage(QStringLiteral("Informe o número do encerrante."));
    d.click(QStringLiteral("cmd_ok"));
    // The refused text stays as it was typed and is selected, so the user sees what was wrong and
    // the next key replaces it.
    EXPECT_EQ(texto(d, "txtEncerrante"), QStringLiteral("12,3,5"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtEncerrante"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtEncerrante"))->selectedText(), QStringLiteral("12,3,5"));
    d.replace(QStringLiteral("txtEncerrante"), QStringLiteral("20")).replace(QStringLiteral("txt_tanque"), QString());
    ui.expectMessage(QStringLiteral("Informe o número do tanque."));
    d.click(QStringLiteral("cmd_ok"));
    d.replace(QStringLiteral("txt_tanque"), QStringLiteral("1"));
    d.click(QStringLiteral("cmd_ok"));
    // With an empty table there is no movement to propose from, so the sub-cash is saved as 0.
    // Movements that follow an earlier one carry 999 in these tests.
    EXPECT_EQ(linhas(kCaixa), QStringList{QStringLiteral("15/06|1|1|0|10|20|10")}) << "a price of zero passes, sub-cash 0";
}

// One movement is inserted, typed twice, altered and deleted, with the stock read after each step.
// The tank must hold what the stored row leaves in it, whatever happened on the way.
TEST_F(MovimentoBomba, TheStockMovesWithTheMovementAndARefusedRowMovesNothing)
{
    // The last nozzle of the last period of the 14th, so that Novo proposes the 15th, period 1,
    // nozzle 1.
    movimento(kCaixa, QDate(2024, 6, 14), 2, 3, "500", "30");
    movimento_bomba t;
    ScreenDriver d(&t);
    d.click(QStringLiteral("cmd_novo"));
    d.replace(QStringLiteral("txtAbertura"), QStringLiteral("1000")).replace(QStringLiteral("txtEncerrante"), QStringLiteral("1100")).enter();
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(linhas(kCaixa).last(), QStringLiteral("15/06|1|1|999|1000|1100|100"));
    EXPECT_EQ(estoque("G "), litros("9900"));

    // The same key typed again: refused, the stock stays.
    d.replace(QStringLiteral("txtData"), QStringLiteral("15062024"));
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1")).choose(QStringLiteral("cbo_bomba"), QStringLiteral("101 - GASOLINA COMUM"));
    // These readings would sell 200 litres. If the stock were moved before the row was known to be
    // accepted, it would fall to 9700.
    d.replace(QStringLiteral("txtAbertura"), QStringLiteral("1100")).replace(QStringLiteral("txtEncerrante"), QStringLiteral("1300")).enter();
    ui.expectMessage(QStringLiteral("Não foi possível incluir este registro!"));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(estoque("G "), litros("9900"));
    EXPECT_EQ(linhas(kCaixa).size(), 2);

    // Altered: the old litres back, the new ones off.
    d.click(QStringLiteral("cmd_cancelar"));
    // After Cancel the last movement is called up, so that the alteration works on the row just
    // saved.
    d.click(QStringLiteral("cmd_ultimo"));
    d.click(QStringLiteral("cmd_alterar"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtEncerrante"));
    d.replace(QStringLiteral("txtEncerrante"), QStringLiteral("1040")).enter();
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(linhas(kCaixa).last(), QStringLiteral("15/06|1|1|999|1000|1040|40"));
    // The 100 litres of the old row go back and the 40 of the new one come off: 9900 + 100 − 40.
    EXPECT_EQ(estoque("G "), litros("9960"));

    // Deleted: its litres back.
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
    d.click(QStringLiteral("cmd_excluir"));
    // The 40 litres the row held at the end return, and not the 100 it started with, so the tank
    // is full again.
    EXPECT_EQ(estoque("G "), litros("10000"));
    EXPECT_EQ(linhas(kCaixa).size(), 1);
    EXPECT_EQ(texto(d, "txtData"), QStringLiteral("14/06/2024")) << "the company's last movement is shown";
}

// A closing typed and F11 pressed with the focus still in the box: saved with its litres and its
// stock movement, as Enter and then F11 give; the same for an alteration.
TEST_F(MovimentoBomba, AClosingTypedThenF11IsSavedWithItsLitres)
{
    movimento(kCaixa, QDate(2024, 6, 14), 2, 3, "500", "30");
    movimento_bomba t;
    ScreenDriver d(&t);
    // The keys stand for the buttons here: F2 inserts, F3 alters, F11 confirms and F12 cancels. No
    // Enter follows the closing, so F11 has to take in the box's text before it saves.
    d.key(Qt::Key_F2);
    d.replace(QStringLiteral("txtAbertura"), QStringLiteral("1000")).replace(QStringLiteral("txtEncerrante"), QStringLiteral("1100"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(linhas(kCaixa).last(), QStringLiteral("15/06|1|1|999|1000|1100|100"));
    EXPECT_EQ(estoque("G "), litros("9900"));
    d.key(Qt::Key_F12);
    d.key(Qt::Key_F3);
    ASSERT_EQ(d.focusedName(), QStringLiteral("txtEncerrante"));
    // Same path for an alteration. With the old litres still in use the row would keep 100 in
    // place of 40, and the stock would not move.
    d.replace(QStringLiteral("txtEncerrante"), QStringLiteral("1040")).key(Qt::Key_F11);
    EXPECT_EQ(linhas(kCaixa).last(), QStringLiteral("15/06|1|1|999|1000|1040|40"));
    EXPECT_EQ(estoque("G "), litros("9960"));
}

// Both screens propose nozzle 2 because neither has saved it yet. The table takes the first and
// refuses the second, and the litres of the refused one must not touch the stock.
TEST_F(MovimentoBomba, TwoTillsProposingTheSameMovementPostItOnce)
{
    movimento(kCaixa, QDate(2024, 6, 15), 1, 1, "1000", "100");
    auto outra = db.another();
    movimento_bomba a, b;
    ScreenDriver da(&a);
    // The first till gets its proposal before the other one saves, so what it shows is already out
    // of date when it confirms.
    da.click(QStringLiteral("cmd_novo"));
    kvt::db::cConexao* principal = gConexao;
    // From here the other till's statements run on the second connection, until the pointer is
    // restored.
    gConexao = outra.get();
    ScreenDriver db2(&b);
    db2.click(QStringLiteral("cmd_novo")).replace(QStringLiteral("txtEncerrante"), QStringLiteral("60")).enter();
    db2.click(QStringLiteral("cmd_ok"));
    gConexao = principal;
    // The first screen gets a new driver, since the second one was driven last. Braces keep C++
    // from reading the line as a declaration.
    ScreenDriver{&a};
    da.replace(QStringLiteral("txtEncerrante"), QStringLiteral("80")).enter();
    ui.expectMessage(QStringLiteral("Não foi possível incluir este registro!"));
    da.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(linhas(kCaixa).last(), QStringLiteral("15/06|1|2|999|0|60|60"));
    // 10000 − 60. The 80 litres typed at the first till are not in it.
    EXPECT_EQ(estoque("G "), litros("9940"));
}

// Two tills at one movement of 100 litres: while this one shows it (a change typed, or a deletion
// asked), the other changes its closing (40 litres) or deletes it. This one's change or deletion is
// refused in the system's words with the row as stored shown, and the stock holds what the stored
// rows took; typed again from the row shown, the change gives back the litres the row holds.
TEST_F(MovimentoBomba, AMovementChangedOrDeletedAtAnotherTillIsNeverWrittenBackFromTheScreen)
{
    struct Caso {
        const char* nome;
        bool excluiLa;   // the other deletes (else changes the closing to 1040)
        bool exclui;     // this one deletes (else changes the closing to 1070)
    };
    // Both actions at the other till are paired with both actions here.
    const Caso casos[] = {{"changed there, changed here", false, false}, {"changed there, deleted here", false, true},
                          {"deleted there, changed here", true, false}, {"deleted there, deleted here", true, true}};
    auto outra = db.another();
    ASSERT_TRUE(outra);
    kvt::db::cConexao* principal = gConexao;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases run on one database, so the table is emptied and the petrol tank filled before
        // each.
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Bomba")), 0);
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("UPDATE Combustivel SET Quantidade = 10000 WHERE Codigo = 'G '")), 0);
        movimento(kCaixa, QDate(2024, 6, 14), 2, 3, "500", "30");
        movimento_bomba a;
        ScreenDriver da(&a);
        da.click(QStringLiteral("cmd_novo"));
        da.replace(QStringLiteral("txtAbertura"), QStringLiteral("1000")).replace(QStringLiteral("txtEncerrante"), QStringLiteral("1100")).enter();
        da.click(QStringLiteral("cmd_ok"));
        da.click(QStringLiteral("cmd_cancelar"));
        da.click(QStringLiteral("cmd_ultimo"));
        // Makes sure that the screen shows the movement about to be contested, with 100 litres
        // taken from the tank.
        ASSERT_EQ(texto(da, "txtEncerrante"), QStringLiteral("1.100,00"));
        ASSERT_EQ(estoque("G "), litros("9900"));
        // The change is typed before the other till acts, so the screen goes on holding the 100
        // litres it read.
        if (!c.exclui) da.click(QStringLiteral("cmd_alterar")).replace(QStringLiteral("txtEncerrante"), QStringLiteral("1070")).enter();
        {
            // The other till works inside this block, on its own connection and its own screen,
            // and the first connection is back before the block ends.
            gConexao = outra.get();
            movimento_bomba b;
            ScreenDriver db2(&b);
            db2.click(QStringLiteral("cmd_ultimo"));
            if (c.excluiLa) {
                ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
                db2.click(QStringLiteral("cmd_excluir"));
            } else {
                db2.click(QStringLiteral("cmd_alterar"));
                db2.replace(QStringLiteral("txtEncerrante"), QStringLiteral("1040")).enter();
                db2.click(QStringLiteral("cmd_ok"));
            }
            gConexao = principal;
        }
        // The rows and the stock as the other till left them. After the refusal both must be found
        // unchanged.
        const QStringList la = linhas(kCaixa);
        const Currency estoqueLa = estoque("G ");
        // A deletion there fills the tank to 10000; a closing of 1040 leaves 9960.
        ASSERT_EQ(estoqueLa, litros(c.excluiLa ? "10000" : "9960"));
        ScreenDriver{&a};
        // The question is answered first and the refusal follows, because the stored row is
        // compared once the user has confirmed.
        if (c.exclui) ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
        ui.expectMessage(c.excluiLa ? kvt::records::TextoRegistroExcluido() : kvt::records::TextoRegistroAlterado());
        da.click(c.exclui ? QStringLiteral("cmd_excluir") : QStringLiteral("cmd_ok"));
        EXPECT_EQ(linhas(kCaixa), la);
        EXPECT_EQ(estoque("G "), estoqueLa);
        // After a deletion no row is left to type from, so the second half applies just to a
        // change.
        if (c.excluiLa) continue;
        EXPECT_EQ(texto(da, "txtEncerrante"), QStringLiteral("1.040,00")) << "the row as stored";
        // From the row shown: its 40 litres back, 70 off.
        da.click(QStringLiteral("cmd_alterar"));
        da.replace(QStringLiteral("txtEncerrante"), QStringLiteral("1070")).enter();
        da.click(QStringLiteral("cmd_ok"));
        EXPECT_EQ(linhas(kCaixa).last(), QStringLiteral("15/06|1|1|999|1000|1070|70"));
        // 9960 + 40 − 70 = 9930. Had the screen still given back the 100 litres it read at first,
        // the result would be 9990.
        EXPECT_EQ(estoque("G "), litros("9930"));
    }
}

// Company 2 has one row before and one after those of company 1. Moving past either end must stop
// with a message and not run into them.
TEST_F(MovimentoBomba, TheMovesStayInTheCurrentCompany)
{
    movimento(kCaixa, QDate(2024, 6, 1), 1, 1, "7000", "10", 999, 2);
    movimento(kCaixa, QDate(2024, 6, 10), 1, 1, "1000", "100");
    movimento(kCaixa, QDate(2024, 6, 11), 1, 1, "1100", "100");
    movimento(kCaixa, QDate(2024, 6, 30), 1, 1, "7010", "10", 999, 2);
    movimento_bomba t;
    ScreenDriver d(&t);
    // The screen opens on the current company's latest movement, although another company has one
    // on the 30th.
    EXPECT_EQ(texto(d, "txtData"), QStringLiteral("11/06/2024"));
    ui.expectMessage(QStringLiteral("Fim de Arquivo."));
    // F9 asks for the next row. At the end it says so, keeps the row shown and puts the focus on
    // the button that can still move.
    d.key(Qt::Key_F9);
    EXPECT_EQ(texto(d, "txtData"), QStringLiteral("11/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_anterior"));
    // F7 goes to the first row and F8 one back, and the limit holds at this end too. F9 then moves
    // forward again, so the refused step did not lose the position.
    d.key(Qt::Key_F7);
    EXPECT_EQ(texto(d, "txtData"), QStringLiteral("10/06/2024")) << "the company's first, not another's";
    ui.expectMessage(QStringLiteral("Início de Arquivo."));
    d.key(Qt::Key_F8);
    EXPECT_EQ(texto(d, "txtData"), QStringLiteral("10/06/2024"));
    d.key(Qt::Key_F9);
    EXPECT_EQ(texto(d, "txtData"), QStringLiteral("11/06/2024"));
}

TEST_F(MovimentoBomba, ALevel5UserOutsideTheWindowCannotStartAlterOrDelete)
{
    movimento(kCaixa, QDate(2024, 6, 15), 1, 1, "1000", "100");
    gNivelAcessoUsuario = 5;
    // The window covers company 2, while the current company is 1, so the user is outside it
    // whatever the date.
    gEmpresaInicial = gEmpresaFinal = 2;
    gDataInicial = QDate(2024, 6, 1);
    gDataFinal = QDate(2024, 6, 30);
    gPeriodoInicial = QStringLiteral("1");
    gPeriodoFinal = QStringLiteral("4");
    movimento_bomba t;
    ScreenDriver d(&t);
    for (const char* b : {"cmd_novo", "cmd_alterar", "cmd_excluir"}) EXPECT_FALSE(habilitado(d, b)) << b;
    EXPECT_TRUE(habilitado(d, "cmd_pesquisa"));
    // The shortcut keys don't pass through the buttons, so a disabled button alone would not stop
    // them. The mode has to stay on browsing after each key.
    for (Qt::Key k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4}) {
        d.key(k);
        EXPECT_EQ(t.modo(), movimento_bomba::Navegando);
    }
    EXPECT_EQ(linhas(kCaixa).size(), 1);

    // Inside the window's companies, a row outside its dates cannot be altered.
    gEmpresaInicial = 1;
    // The window now includes the company but starts on the 16th, a day after the stored row. A
    // second screen is opened because the first one was built under the old limits.
    gDataInicial = QDate(2024, 6, 16);
    movimento_bomba t2;
    ScreenDriver d2(&t2);
    // A new movement may have a date inside the window, so inserting is allowed. The row shown is
    // dated the 15th, so altering it is not.
    EXPECT_TRUE(habilitado(d2, "cmd_novo"));
    EXPECT_FALSE(habilitado(d2, "cmd_alterar"));
    d2.key(Qt::Key_F2);
    EXPECT_EQ(t2.modo(), movimento_bomba::Incluindo);
    d2.replace(QStringLiteral("txtEncerrante"), QStringLiteral("10")).enter();
    // The date proposed is the 15th, and it is checked when the movement is saved, not when it is
    // started.
    ui.expectMessage(QStringLiteral("A data do movimento deve estar entre 16/06/2024 a 30/06/2024."));
    d2.key(Qt::Key_F11);
    EXPECT_EQ(linhas(kCaixa).size(), 1);
}

TEST_F(MovimentoBomba, TheLmcUserAltersOnlyDaysTheBookLeavesOpen)
{
    gNomeUsuario = QStringLiteral("L.M.C.");
    // The LMC set and the cash set get different dates, so the date shown tells which table the
    // screen reads.
    movimento(kLmc, QDate(2024, 6, 10), 1, 1, "1000", "100");
    movimento(kCaixa, QDate(2024, 6, 12), 1, 1, "5000", "100");
    // The end date of the LMC book, or null for no book at all, and whether the movement of 10
    // June may then be altered.
    struct {
        const char* ate;
        bool libera;
    } casos[] = {{nullptr, false}, {"2024-05-31", true}, {"2024-06-30", false}};
    // A book that ends on 31 May leaves 10 June open; one that ends on 30 June covers it and
    // closes it. Without a book nothing is open either.
    for (const auto& c : casos) {
        db->ExecutaSQL(QStringLiteral("DELETE FROM LivroLMC"));
        if (c.ate) {
            cLivroLmc l;
            l.Empresa = 1;
            l.TipoLivro = QStringLiteral("L");
            l.TipoCombustivel = QStringLiteral("G ");
            l.DataInicial = QDate(2024, 1, 1);
            l.DataFinal = QDate::fromString(QString::fromLatin1(c.ate), Qt::ISODate);
            ASSERT_TRUE(l.Incluir());
        }
        movimento_bomba t;
        ScreenDriver d(&t);
        EXPECT_EQ(t.tabela(), kLmc);
        EXPECT_TRUE(t.windowTitle().endsWith(QStringLiteral(" - LMC")));
        EXPECT_EQ(texto(d, "txtData"), QStringLiteral("10/06/2024")) << "the LMC set, not the cash set";
        EXPECT_EQ(habilitado(d, "cmd_alterar"), c.libera) << (c.ate ? c.ate : "no volume");
        EXPECT_EQ(habilitado(d, "cmd_excluir"), c.libera);
    }
}

TEST_F(MovimentoBomba, InTheFiscalSetOnlyLevel1SavesADateOtherThanThePrinters)
{
    // These keys put the screen on the fiscal table, where the date of a movement is held against
    // the printer's.
    escreveIni("[CUPOM FISCAL]\r\nECF Instalada=SIM\r\nImpressora Fiscal=BEMATECH\r\n");
    // Level 2 goes first: its refusal leaves the table empty, so the single row found after level
    // 1 can be nobody else's.
    for (int nivel : {2, 1}) {
        gNivelAcessoUsuario = nivel;
        movimento_bomba t;
        ScreenDriver d(&t);
        EXPECT_EQ(t.tabela(), kCupom);
        EXPECT_TRUE(t.windowTitle().endsWith(QStringLiteral(" - ECF")));
        EXPECT_FALSE(d.control(QStringLiteral("cmd_transfere_dados_lmc"))->isVisible()) << "no transfer in the fiscal set";
        d.click(QStringLiteral("cmd_novo"));
        // Dated the 14th, while the date asked for is the 15th.
        digita(d, "14062024", "1", "101 - GASOLINA COMUM", "10", "20");
        if (nivel == 2) ui.expectMessage(QStringLiteral("A data do movimento não pode ser diferente que 15/06/2024."));
        d.click(QStringLiteral("cmd_ok"));
        EXPECT_EQ(linhas(kCupom).size(), nivel == 2 ? 0 : 1) << nivel;
        // A refused movement leaves the screen inserting, so it is cancelled before the screen
        // goes away. After level 1 the save went through.
        if (nivel == 2) d.click(QStringLiteral("cmd_cancelar"));
    }
    // Every action left its line in the day's ECF log.
    EXPECT_TRUE(QString::fromLatin1(root.read(QStringLiteral("C:\\VB5\\KVT\\DATA\\ECF_15_06_2024.LOG")))
                    .contains(QStringLiteral("Movimento de Bomba: Foi Acionado o Bot")));
}

TEST_F(MovimentoBomba, TheLookupAnswersTheChosenMovementAndKeepsTheCallersMode)
{
    // Four rows, of which the last is company 2's and must not appear. The one with sub-cash 2 is
    // the row that gets chosen, so the answer can be told from the others.
    movimento(kCaixa, QDate(2024, 6, 15), 1, 1, "1000", "100");
    movimento(kCaixa, QDate(2024, 6, 15), 1, 3, "500", "30", 2);
    movimento(kCaixa, QDate(2024, 6, 15), 2, 1, "1100", "10");
    movimento(kCaixa, QDate(2024, 6, 15), 1, 1, "7000", "1", 999, 2);
    // The caller's mode and the lookup's answer travel in the same global, so the screen has to
    // keep the first and put it back after reading the second.
    gString = QStringLiteral("FechamentoCaixa|@|");
    movimento_bomba t;
    ScreenDriver d(&t);
    // The dialog's steps are queued before the click, because a modal window holds the click until
    // it is closed. The double click at the end chooses the row and closes it.
    ui.expectModal(QStringLiteral("consulta_movimento_bomba"), [](QDialog* tela) {
        ScreenDriver c(tela);
        kvt::test::expectAllHandlersWired(tela);
        auto* grade = c.get<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        EXPECT_EQ(grade->rowCount(), 3) << "the company's rows of the default date on";
        EXPECT_EQ(grade->item(0, 4)->text(), QStringLiteral("3"));
        EXPECT_EQ(grade->item(0, 5)->text(), QStringLiteral("500,00"));
        // 30 litres at 5,899 make 176,97.
        EXPECT_EQ(grade->item(0, 10)->text(), QStringLiteral("176,97"));
        // Heads aligned as their columns still wrap, whole ("Quantidade de Litros Vendidos").
        EXPECT_EQ(kvt::test::textosCortados(grade), QStringList());
        c.dblClick(QStringLiteral("MSFlexGrid1"), 0, 0);
    });
    d.click(QStringLiteral("cmd_pesquisa"));
    EXPECT_EQ(texto(d, "txtNumeroSubCaixa"), QStringLiteral("2"));
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_bomba"))->currentData().toInt(), 103);
    EXPECT_EQ(gString, QStringLiteral("FechamentoCaixa|@|"));
}

// One lookup class serves three kinds of record. Each kind has its own columns, its own default
// condition, its own last condition and its own answer in gString.
TEST_F(MovimentoBomba, EachLookupKeepsItsOwnConditionAndListsItsFields)
{
    movimento(kCaixa, QDate(2024, 6, 1), 1, 1, "1000", "100");
    movimento(kCaixa, QDate(2024, 6, 16), 1, 2, "1000", "100");
    // The stored value is 99, while 20 litres at 5,5 make 110. The difference shows which of the
    // two the list uses.
    db->ExecutaSQL(QStringLiteral("INSERT INTO Movimento_Afericao (Empresa, Data, Periodo, [Codigo da Bomba], Transferencia, "
                                  "Quantidade, [Preco de Venda], [Valor Total], [Tipo de Combustivel]) "
                                  "VALUES (1, '2024-06-15', 1, 2, 1, 20, 5.5, 99, 'G ')"));
    db->ExecutaSQL(QStringLiteral("INSERT INTO MedicaoCombustivel (Empresa, Data, [Numero do Tanque], [Tipo de Combustivel], "
                                  "Quantidade) VALUES (1, '2024-06-15', 2, 'D ', 3000)"));
    {
        consulta_combustivel c(consulta_combustivel::Membro::MovimentoBomba);
        ScreenDriver d(&c);
        // The default condition starts at the default date, so the row of the 16th is listed and
        // that of the 1st is not. The condition typed next turns this round.
        EXPECT_EQ(d.get<QTableWidget>(QStringLiteral("MSFlexGrid1"))->rowCount(), 1);
        d.choose(QStringLiteral("cbo_operador"), QStringLiteral("Menor"));
        d.replace(QStringLiteral("txt_condicao"), QStringLiteral("10/06/2024")).enter();
        auto* grade = d.get<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        ASSERT_EQ(grade->rowCount(), 1);
        EXPECT_EQ(grade->item(0, 0)->text(), QStringLiteral("01/06/2024"));
        // Return on a row chooses it, as a double click does; the answer is its key, field by
        // field, parted by "|@|".
        d.key(QStringLiteral("MSFlexGrid1"), Qt::Key_Return);
        EXPECT_EQ(gString, QStringLiteral("01/06/2024|@|1|@|1|@|1|@|999|@|"));
    }
    {
        consulta_combustivel c(consulta_combustivel::Membro::MovimentoAfericao);
        ScreenDriver d(&c);
        EXPECT_EQ(c.windowTitle(), QStringLiteral("Consulta Movimento de Aferição/Transferência"));
        auto* grade = d.get<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        ASSERT_EQ(grade->rowCount(), 1) << "the default condition: from the default date on";
        EXPECT_EQ(grade->item(0, 4)->text(), QStringLiteral("110,00")) << "price times litres, not the stored value";
        EXPECT_EQ(grade->item(0, 6)->text(), QStringLiteral("Sim")) << "a logical column in the system's words";
        d.dblClick(QStringLiteral("MSFlexGrid1"), 0, 0);
        // The grid shows the flag as "Sim" for the user, but the answer carries "True" for the
        // screen that reads it.
        EXPECT_EQ(gString, QStringLiteral("15/06/2024|@|1|@|2|@|True|@|"));
    }
    {
        consulta_combustivel c(consulta_combustivel::Membro::MedicaoCombustiveis);
        ScreenDriver d(&c);
        ASSERT_EQ(d.get<QTableWidget>(QStringLiteral("MSFlexGrid1"))->rowCount(), 1);
        // The space bar also chooses the row.
        d.key(QStringLiteral("MSFlexGrid1"), Qt::Key_Space);
        EXPECT_EQ(gString, QStringLiteral("15/06/2024|@|2|@|"));
    }
    // The pump lookup comes back with its own last condition; a condition the type refuses says so.
    consulta_combustivel c(consulta_combustivel::Membro::MovimentoBomba);
    ScreenDriver d(&c);
    // Two other lookups were opened and used in between, and neither changed the condition kept
    // for this one.
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_operador"))->currentText(), QStringLiteral("Menor"));
    EXPECT_EQ(texto(d, "txt_condicao"), QStringLiteral("10/06/2024"));
    ui.expectMessage(QStringLiteral("Condição inválida."));
    // Not a date, so it is turned down with a message and no search is made with it.
    d.replace(QStringLiteral("txt_condicao"), QStringLiteral("x' OR 1=1 --")).enter();
    EXPECT_EQ(d.get<QTableWidget>(QStringLiteral("MSFlexGrid1"))->rowCount(), 1) << "the grid keeps its rows";
    // Leaving without a choice answers with an empty text. The answer of the fuel measurement
    // lookup was still in gString, and a caller would otherwise take it for this one.
    d.key(Qt::Key_F6);
    EXPECT_TRUE(gString.isEmpty());
}

// A transfer starts at the last date the target already has, so that day is where the rows of both
// sets meet. The answer to the deletion question decides which of them stay.
TEST_F(MovimentoBomba, TheCashSetTakesTheFiscalMovementFromTheTargetsLastDate)
{
    movimento(kCupom, QDate(2024, 6, 10), 1, 1, "1000", "100");
    movimento(kCupom, QDate(2024, 6, 11), 1, 1, "1100", "50");
    {
        movimento_bomba t;
        ScreenDriver d(&t);
        EXPECT_TRUE(habilitado(d, "cmd_transfere_dados_lmc")) << "an empty set is in its edit state";
        // An empty target has no last date, so 01/01/1900 is used and the whole source is copied.
        // The answers are queued in the order of the questions.
        ui.expectMessage(QStringLiteral("Será transferido o movimento de bomba apartir da data 01/01/1900."), ui::vbYes)
            .expectMessage(QStringLiteral("É aconselhavel excluir o movimento de bomba da data 01/01/1900."), ui::vbNo)
            .expectMessage(QStringLiteral("Está com o movimento de bomba transferido para o Caixa."));
        d.click(QStringLiteral("cmd_transfere_dados_lmc"));
        EXPECT_EQ(linhas(kCaixa), linhas(kCupom));
        EXPECT_EQ(texto(d, "txtData"), QStringLiteral("11/06/2024"));
    }
    // The target's rows of its last date: No keeps the typed one, Yes takes the source's again.
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Bomba SET [Quantidade da Saida] = 7 WHERE Data = '2024-06-11'"));
    // A row the target lacks, on the target's last date. It gives the transfer something to bring
    // whichever answer is given.
    movimento(kCupom, QDate(2024, 6, 11), 1, 2, "300", "5");
    for (int resposta : {ui::vbNo, ui::vbYes}) {
        movimento_bomba t;
        ScreenDriver d(&t);
        // The target now has rows, so the screen opens browsing, and Novo brings it to the state
        // where the transfer button is offered.
        d.click(QStringLiteral("cmd_novo"));
        ui.expectMessage(QStringLiteral("apartir da data 11/06/2024."), ui::vbYes)
            .expectMessage(QStringLiteral("Deseja excluir automaticamente?"), resposta)
            .expectMessage(resposta == ui::vbNo ? QStringLiteral("Está com o movimento de bomba transferido")
                                                : QStringLiteral("Está com o movimento de bomba transferido"));
        d.click(QStringLiteral("cmd_transfere_dados_lmc"));
        // The 7 typed into the target marks its own row. No keeps it; Yes deletes the day first,
        // and the source's 50 litres come back.
        EXPECT_EQ(linhas(kCaixa).filter(QStringLiteral("11/06|1|1|")).first().endsWith(u"|7"), resposta == ui::vbNo);
        EXPECT_EQ(linhas(kCaixa).size(), 3);
        // After No, the row for nozzle 2 has been added. It is taken out again so that the second
        // turn starts as the first did, with the 7 still in place.
        if (resposta == ui::vbNo) db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Bomba WHERE [Codigo da Bomba] = 2"));
    }
}

// The cash set has a row for each period, and the LMC set ends with one for each nozzle and day.
// The copy comes first and the adding up second, each with its own message.
TEST_F(MovimentoBomba, TheLmcTransferLeavesOneRowPerNozzleAndDay)
{
    gNomeUsuario = QStringLiteral("L.M.C.");
    movimento(kCaixa, QDate(2024, 6, 10), 1, 1, "1000", "100");
    movimento(kCaixa, QDate(2024, 6, 10), 2, 1, "1100", "50");
    movimento(kCaixa, QDate(2024, 6, 11), 1, 1, "1150", "20");
    // A row with a sub-cash of its own, to show that the sub-cash does not keep a row apart when
    // the periods are added up.
    movimento(kCaixa, QDate(2024, 6, 11), 2, 1, "1170", "30", 1);
    movimento_bomba t;
    ScreenDriver d(&t);
    EXPECT_EQ(d.get<QPushButton>(QStringLiteral("cmd_transfere_dados_lmc"))->text(), QStringLiteral("&Transfere p/ LMC"));
    ui.expectMessage(QStringLiteral("apartir da data 01/01/1900."), ui::vbYes)
        .expectMessage(QStringLiteral("Deseja excluir automaticamente?"), ui::vbNo)
        .expectMessage(QStringLiteral("Está com o movimento de bomba transferido para o L.M.C.!"))
        .expectMessage(QStringLiteral("O sistema irá acumular os períodos!"))
        .expectMessage(QStringLiteral("Está com os períodos acumulados."));
    d.click(QStringLiteral("cmd_transfere_dados_lmc"));
    // The day opens where its first period opened and closes at that opening plus the litres of
    // both: 1000 + 100 + 50 = 1150, then 1150 + 20 + 30 = 1200.
    EXPECT_EQ(linhas(kLmc), (QStringList{"10/06|1|1|999|1000|1150|150", "11/06|1|1|999|1150|1200|50"}));
}

// The recalculation after the LMC copy refused: the transfer says it was not done and why (not
// that there was nothing to transfer), and the periods are still accumulated. Once the readings
// can be written it is done, and a third run finds nothing new.
TEST_F(MovimentoBomba, AnLmcTransferWhoseRecalculationFailedSaysSo)
{
    gNomeUsuario = QStringLiteral("L.M.C.");
    movimento(kCaixa, QDate(2024, 6, 10), 1, 1, "1000", "100");
    movimento(kCaixa, QDate(2024, 6, 10), 2, 1, "1105", "50");   // 5 litres between the two: recomputed
    // Runs one transfer on a screen of its own and queues the dialogue that goes with it. The
    // result text and the extra error message are what differs between the three runs.
    auto transfere = [this](const QString& resultado, bool falhou) {
        movimento_bomba t;
        ScreenDriver d(&t);
        // With rows in the LMC set the button is hidden while browsing, so Novo is clicked. On the
        // empty set of the first run it is already there.
        if (!d.control(QStringLiteral("cmd_transfere_dados_lmc"))->isVisible()) d.click(QStringLiteral("cmd_novo"));
        ui.expectMessage(QStringLiteral("Será transferido o movimento de bomba apartir da data"), ui::vbYes)
            .expectMessage(QStringLiteral("Deseja excluir automaticamente?"), ui::vbNo);
        if (falhou) ui.expectMessage(QStringLiteral("Erro ao recalcular encerrantes."));
        ui.expectMessage(resultado)
            .expectMessage(QStringLiteral("O sistema irá acumular os períodos!"))
            .expectMessage(QStringLiteral("Está com os períodos acumulados."));
        d.click(QStringLiteral("cmd_transfere_dados_lmc"));
    };
    {
        // Makes the database refuse updates of the LMC table for as long as this object lives. It
        // ends with the block, so the next run can write.
        kvt::test::RecusaDoBanco recusa(db.con(), kLmc, QStringLiteral("UPDATE"));
        transfere(QStringLiteral("A empresa ") + gNomeEmpresa +
                      QStringLiteral("\nNão teve o movimento de bomba transferido para o L.M.C.!\n"
                                     "Os encerrantes não puderam ser recalculados."),
                  true);
        // The last two messages belong to the adding up of the periods, so the result of the
        // transfer is the third from the end.
        EXPECT_EQ(ui.messages().at(ui.messages().size() - 3).title, QStringLiteral("Transferência Não Concluida!"));
        // The copied rows are gone as well. Had they stayed, the next run would start from their
        // date and carry on with readings that were never recalculated.
        EXPECT_TRUE(linhas(kLmc).isEmpty());
    }
    transfere(QStringLiteral("Está com o movimento de bomba transferido para o L.M.C.!"), false);
    // The second reading is moved from 1105 to 1100, where the first one closed, so the day closes
    // at 1150 with 150 litres. The 5 litres between the readings are not counted as sold.
    const QStringList feito{"10/06|1|1|999|1000|1150|150"};
    EXPECT_EQ(linhas(kLmc), feito);
    transfere(QStringLiteral("Não tem movimento de bomba à ser transferido para o L.M.C.!"), false);
    // Nothing is copied or added up twice: the row is the same after a run that found nothing new.
    EXPECT_EQ(linhas(kLmc), feito);
}

// Readings that add up past what an amount holds: the transfer's catch-all tells it, nothing of
// the copy stays, and the periods are still accumulated.
TEST_F(MovimentoBomba, AnUnexpectedErrorInATransferIsToldAndItGoesOn)
{
    gNomeUsuario = QStringLiteral("L.M.C.");
    // The first row closes at 900 trillion, which still can be stored. Joining the second to it
    // would need 1,300 trillion, and that is where the recalculation breaks off.
    movimento(kCaixa, QDate(2024, 6, 10), 1, 1, "500000000000000", "400000000000000");
    movimento(kCaixa, QDate(2024, 6, 10), 2, 1, "0", "400000000000000");
    movimento_bomba t;
    ScreenDriver d(&t);
    ui.expectMessage(QStringLiteral("Será transferido o movimento de bomba apartir da data"), ui::vbYes)
        .expectMessage(QStringLiteral("Deseja excluir automaticamente?"), ui::vbNo)
        .expectMessage(QStringLiteral("Erro na rotina: TransfereDadosLMC"))
        .expectMessage(QStringLiteral("O sistema irá acumular os períodos!"))
        .expectMessage(QStringLiteral("Está com os períodos acumulados."));
    d.click(QStringLiteral("cmd_transfere_dados_lmc"));
    // The adding up of the periods still runs after the error and adds its two messages, hence the
    // third from the end again.
    EXPECT_EQ(ui.messages().at(ui.messages().size() - 3).title, QStringLiteral("Erro não Identificado!"));
    EXPECT_TRUE(linhas(kLmc).isEmpty());
}

// Enter from the period goes to the nozzle: the sub-cash typed stays as it was.
TEST_F(MovimentoBomba, EnterFromThePeriodGoesToTheNozzle)
{
    movimento_bomba t;
    ScreenDriver d(&t);
    d.click(QStringLiteral("cmd_novo"));
    // The sub-cash box has to be marked before its number can be reached with Enter.
    d.click(QStringLiteral("chkSubCaixa")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtNumeroSubCaixa"));
    d.replace(QStringLiteral("txtNumeroSubCaixa"), QStringLiteral("005"));
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("2"));
    // The period is chosen after the sub-cash is typed, so Enter here would pass through the
    // sub-cash again if it simply followed the fields.
    d.focus(QStringLiteral("cbo_periodo")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_bomba"));
    EXPECT_EQ(texto(d, "txtNumeroSubCaixa"), QStringLiteral("005"));
    d.choose(QStringLiteral("cbo_bomba"), QStringLiteral("101 - GASOLINA COMUM"));
    d.replace(QStringLiteral("txtAbertura"), QStringLiteral("1000")).replace(QStringLiteral("txtEncerrante"), QStringLiteral("1100"));
    d.click(QStringLiteral("cmd_ok"));
    // The zeros in front stay on the screen, but the row stores the number 5.
    EXPECT_EQ(linhas(kCaixa), QStringList{QStringLiteral("15/06|2|1|5|1000|1100|100")});
}

// The frame rewrites readings that are already stored, so what must leave them alone is tried
// before the one run that changes them.
TEST_F(MovimentoBomba, TheCalculaEncerranteFrameChecksItsFieldsAndItsKeysChangeNothingUnfilled)
{
    gNomeUsuario = QStringLiteral("L.M.C.");
    // The extended mode of the LMC set, in which the frame's button is used. It is set before the
    // screen is built.
    gFlagLmc = 2;
    movimento(kLmc, QDate(2024, 6, 10), 1, 1, "1000", "100");
    // Opens at 1090 although the day before closed at 1100. The recalculation has to close this
    // gap.
    movimento(kLmc, QDate(2024, 6, 11), 1, 1, "1090", "50");
    const QStringList antes = linhas(kLmc);
    movimento_bomba t;
    ScreenDriver d(&t);
    d.click(QStringLiteral("cmd_novo")).click(QStringLiteral("cmd_encerrante"));
    EXPECT_TRUE(d.control(QStringLiteral("frm_calcula_encerrante"))->isVisible());
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtDataInicial"));

    // Ctrl+A with empty fields still asks; the class gets no date and nothing changes.
    d.focus(QStringLiteral("cmd_ok2"));
    ui.expectMessage(QStringLiteral("Deseja realmente AUMENTAR as vendas?"), ui::vbYes)
        .expectMessage(QStringLiteral("Erro no Processamento!"));
    // The key works from the frame's Ok button, so the focus was put there first. It asks before
    // looking at the fields, and the missing date shows up as an error afterwards.
    d.key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(linhas(kLmc), antes);

    // Moving on to the final date copies the initial one into it, which makes a single day the
    // starting point.
    d.replace(QStringLiteral("txtDataInicial"), QStringLiteral("11062024")).focus(QStringLiteral("txtDataFinal"));
    EXPECT_EQ(texto(d, "txtDataFinal"), QStringLiteral("11062024")) << "copied, shown without slashes while typed";
    // The final date now lies before the initial one, so Ok stops at the dates and does not yet
    // ask for confirmation.
    d.replace(QStringLiteral("txtDataFinal"), QStringLiteral("10062024"));
    ui.expectMessage(QStringLiteral("Data final deve ser maior que a data inicial."));
    d.click(QStringLiteral("cmd_ok2"));
    d.replace(QStringLiteral("txtDataInicial"), QStringLiteral("10062024"));
    d.choose(QStringLiteral("cbo_bomba_2"), QStringLiteral("1 - GASOLINA COMUM")).focus(QStringLiteral("txt_encerrante_inicial"));
    EXPECT_EQ(texto(d, "txt_encerrante_inicial"), QStringLiteral("0,00")) << "no movement before the initial date";
    // The first opening is typed over, and both days are worked out again from this reading.
    d.replace(QStringLiteral("txt_encerrante_inicial"), QStringLiteral("2000"));
    d.replace(QStringLiteral("txtDataFinal"), QStringLiteral("11062024"));
    ui.expectMessage(QStringLiteral("Deseja realmente calcular os encerrantes?"), ui::vbYes)
        .expectMessage(QStringLiteral("Processamento Concluido com Sucesso!"));
    d.click(QStringLiteral("cmd_ok2"));
    // The litres of each day are kept and the readings follow from them: 2000 + 100 = 2100, then
    // 2100 + 50 = 2150. The sales adjustment with Ctrl+D works the other way and keeps the
    // closing.
    EXPECT_EQ(linhas(kLmc), (QStringList{"10/06|1|1|999|2000|2100|100", "11/06|1|1|999|2100|2150|50"}));
    EXPECT_FALSE(d.control(QStringLiteral("frm_calcula_encerrante"))->isVisible());
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
}

// Ctrl+A and Ctrl+D change the LMC book's sales: each row changed leaves its audit row with the
// litres before and after; outside the LMC set's extended mode neither key does anything.
TEST_F(MovimentoBomba, TheSalesAdjustmentAuditsEachRowItChanges)
{
    // The notes of the adjustment's audit rows, oldest first. The operation number keeps out audit
    // rows written for other reasons.
    const auto auditoria = [this] {
        QStringList l;
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT Observacao FROM Auditoria WHERE Operacao = 26 ORDER BY Codigo"));
        for (int r = 0; r < rs.count(); ++r) l << rs.at(r, 0).toString();
        return l;
    };
    gNomeUsuario = QStringLiteral("L.M.C.");
    movimento(kLmc, QDate(2024, 6, 10), 1, 1, "1000", "100");
    movimento(kLmc, QDate(2024, 6, 11), 1, 1, "1090", "50");
    const QStringList antes = linhas(kLmc);
    // In both modes below the extended one the key handler is called directly, without a way in
    // through the frame. It must return before it asks anything.
    for (int modo : {0, 1}) {
        SCOPED_TRACE(modo);
        gFlagLmc = modo;
        movimento_bomba t;
        int tecla = 'D';
        t.cmd_ok2_KeyDown(tecla, kvt::shell::vbCtrlMask);
        EXPECT_TRUE(ui.messages().empty()) << "not offered, nothing asked";
        EXPECT_EQ(linhas(kLmc), antes);
    }
    gFlagLmc = 2;
    movimento_bomba t;
    ScreenDriver d(&t);
    d.click(QStringLiteral("cmd_novo")).click(QStringLiteral("cmd_encerrante"));
    d.replace(QStringLiteral("txtDataInicial"), QStringLiteral("10062024"));
    d.replace(QStringLiteral("txtDataFinal"), QStringLiteral("11062024"));
    d.choose(QStringLiteral("cbo_bomba_2"), QStringLiteral("1 - GASOLINA COMUM"));
    d.replace(QStringLiteral("txt_encerrante_inicial"), QStringLiteral("1000"));
    d.focus(QStringLiteral("cmd_ok2"));
    // From 1.000 the 11th opens at 1.100 and its stored closing 1.140 sells 40 l, not 50.
    ui.expectMessage(QStringLiteral("Deseja realmente DIMINUIR as vendas?"), ui::vbYes).expectMessage(QStringLiteral("Processamento Concluído!"));
    d.key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(linhas(kLmc), (QStringList{"10/06|1|1|999|1000|1100|100", "11/06|1|1|999|1100|1140|40"}));
    // The 10th sold 100 litres before and after, so it leaves no audit row. The 11th goes from 50
    // to 40 and leaves one.
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Bico:1 Data:11/06/2024 P:1 De:50 Para:40")});
    // Raised back: the 11th's closing 1.140 is kept, nothing sells more, nothing is audited.
    ui.expectMessage(QStringLiteral("Deseja realmente AUMENTAR as vendas?"), ui::vbYes).expectMessage(QStringLiteral("Processamento Concluído!"));
    d.key(Qt::Key_A, Qt::ControlModifier);
    // Still the row of the first adjustment: raising changed no litres, so it added none.
    EXPECT_EQ(auditoria().size(), 1);
}

// In this mode the screen is opened by another step to collect the closings, so saving the last
// nozzle ends it where it would otherwise propose the next movement.
TEST_F(MovimentoBomba, TheDigitaEncerrantesModeClosesAfterTheLastNozzle)
{
    // Nozzle 2 is done, which leaves nozzle 3 as the one Novo proposes and the last of the period.
    movimento(kCaixa, QDate(2024, 6, 15), 1, 2, "1000", "100");
    gString = QStringLiteral("DigitaEncerrantes|@|15/06/2024|@|10:00|@|");
    movimento_bomba t;
    ScreenDriver d(&t);
    // Nozzle 3 has no earlier movement and opens at 0, so a closing of 0 is accepted without a
    // question.
    d.click(QStringLiteral("cmd_novo")).replace(QStringLiteral("txtEncerrante"), QStringLiteral("0")).enter();
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_FALSE(t.isVisible());
    // The mode text is replaced by a new request when the window closes, and the caller reads from
    // it what comes next.
    EXPECT_EQ(gString, QStringLiteral("cupom_complementar|@|"));
}

}  // namespace
