// The calendar: picks, the answer in the parameter string, the month drawn on the day buttons.

#include "platform/clock.h"
#include "shell/event_wiring.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using kvt::shell::varneto_calendario;
using kvt::test::ScreenDriver;

// Drives the calendar as a user would, choosing a month, clicking days and leaving fields, then
// checks the dates, the focus, the button pictures and the answer in gString. Picks alternate
// between start and end unless a button or the difference box changes the turn, and gString holds
// one or two dates, each followed by "|@|". mostra() and clica() reach the screen through the
// driver's form, so they need a driver built on a varneto_calendario. gString is global, hence the
// reset on both sides of each test. Unless a test sets the clock, today is 15 June 2024.
class Calendario : public kvt::test::KvtTest {
protected:
    void SetUp() override { ResetaVariaveisGlobais(); }
    void TearDown() override { ResetaVariaveisGlobais(); }

    // The month and year chosen in the two lists, with the keys.
    static void mostra(ScreenDriver& d, int mes, int ano)
    {
        d.choose(QStringLiteral("cbo_ano"), QString::number(ano));
        auto* c = static_cast<varneto_calendario*>(d.form());
        // findData turns the month number into a list position, and that item's text is what the
        // driver chooses by, so the tests need no month names.
        d.choose(QStringLiteral("cbo_mes"), c->cbo_mes->itemText(c->cbo_mes->findData(mes)));
    }
    // Clicks the button showing that day of the month on screen.
    static void clica(ScreenDriver& d, int dia)
    {
        auto* c = static_cast<varneto_calendario*>(d.form());
        // The grid has 42 buttons, six weeks of seven days. Hidden buttons are skipped, so a
        // number left on one outside the month cannot be clicked by mistake.
        for (int i = 1; i <= 42; ++i)
            if (c->cmd_dia(i)->text() == QString::number(dia) && !c->cmd_dia(i)->isHidden()) {
                d.click(c->cmd_dia(i)->objectName());
                return;
            }
        // This records a failure without stopping the test, so the checks after a missing day
        // still run.
        ADD_FAILURE() << "no button for day " << dia;
    }
};

TEST_F(Calendario, OpensOnTodayAndClosingAtOnceKeepsTheCallersText)
{
    // The caller's text is set before the calendar is built. Closing without a pick keeps it as
    // the first field and adds the separator, so RetiraGString(1) can still take it out.
    gString = QStringLiteral("15062024");
    varneto_calendario c;
    ScreenDriver d(&c);
    kvt::test::expectAllHandlersWired(&c);
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Calendário Varneto"));
    EXPECT_EQ(c.cmd_data_inicial->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(c.cmd_data_final->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(c.cmd_data_hoje->text(), QStringLiteral("sábado, 15 de junho de 2024"));
    EXPECT_EQ(c.cbo_mes->currentData().toInt(), 6);
    EXPECT_EQ(c.cbo_ano->currentData().toInt(), 2024);
    EXPECT_EQ(c.cbo_ano->itemText(0), QStringLiteral("1900"));
    EXPECT_EQ(c.cbo_ano->itemText(c.cbo_ano->count() - 1), QStringLiteral("2030"));
    d.click(QStringLiteral("cmd_sair"));
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(gString, QStringLiteral("15062024|@|"));
    EXPECT_EQ(RetiraGString(1), QStringLiteral("15062024"));
}

TEST_F(Calendario, PicksAndTheirAnswers)
{
    varneto_calendario c;
    ScreenDriver d(&c);
    // December is chosen so that the picks fall outside today's month.
    mostra(d, 12, 2024);
    clica(d, 10);
    EXPECT_EQ(gString, QStringLiteral("10/12/2024|@|"));
    // 'f' means that the next day clicked becomes the end, and the focus moves to the end button
    // to match.
    EXPECT_EQ(c.proximaMarca(), QLatin1Char('f'));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_data_final"));
    clica(d, 10);   // the same day again: still one field
    EXPECT_EQ(gString, QStringLiteral("10/12/2024|@|"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_data_inicial"));
    clica(d, 3);    // the start again
    EXPECT_EQ(gString, QStringLiteral("03/12/2024|@|10/12/2024|@|"));
    clica(d, 1);    // an end earlier than the start is kept as picked
    EXPECT_EQ(gString, QStringLiteral("03/12/2024|@|01/12/2024|@|"));
    // The difference is end minus start, so the 1st against the 3rd gives -2 rather than being
    // swapped or refused.
    EXPECT_EQ(c.txt_diferenca->text(), QStringLiteral("-2"));
    clica(d, 20);   // the third pick sets the start, keeping the previous end
    EXPECT_EQ(gString, QStringLiteral("20/12/2024|@|01/12/2024|@|"));
    EXPECT_EQ(c.cmd_data_inicial->text(), QStringLiteral("20/12/2024"));
    EXPECT_EQ(c.cmd_data_final->text(), QStringLiteral("01/12/2024"));
}

// The calendar button of a date box: a period fills the two dates of the screen, one pick the
// box itself; closing at once over a text that is no date writes nothing.
TEST_F(Calendario, TheDateBoxButtonWritesWhatWasPicked)
{
    QLineEdit emissao, inicial, final_;
    emissao.setText(QStringLiteral("15/06/2024"));
    // The script for the dialog has to be registered before CalendarioDaCaixa opens it, because
    // the call returns once the calendar has closed.
    ui.expectModal(QStringLiteral("varneto_calendario"), [](QDialog* c) {
        ScreenDriver d(c);
        clica(d, 3);
        clica(d, 10);
        d.click(QStringLiteral("cmd_sair"));
    });
    // Two picks make a period: the 3rd and 10th go to the two range boxes and the box that opened
    // the calendar keeps its date. The last argument is the text left in gString afterwards; the
    // next call omits it and gString ends empty.
    EXPECT_EQ(kvt::shell::CalendarioDaCaixa(&emissao, &inicial, &final_, QStringLiteral(" ")),
              kvt::shell::EscolhaCalendario::Periodo);
    EXPECT_EQ(inicial.text(), QStringLiteral("03/06/2024"));
    EXPECT_EQ(final_.text(), QStringLiteral("10/06/2024"));
    EXPECT_EQ(emissao.text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(gString, QStringLiteral(" "));

    ui.expectModal(QStringLiteral("varneto_calendario"), [](QDialog* c) {
        ScreenDriver d(c);
        clica(d, 20);
        d.click(QStringLiteral("cmd_sair"));
    });
    // With one pick the date goes to the calling box, and the range boxes keep what the earlier
    // period wrote.
    EXPECT_EQ(kvt::shell::CalendarioDaCaixa(&emissao, &inicial, &final_), kvt::shell::EscolhaCalendario::Data);
    EXPECT_EQ(emissao.text(), QStringLiteral("20/06/2024"));
    EXPECT_EQ(inicial.text(), QStringLiteral("03/06/2024"));
    EXPECT_TRUE(gString.isEmpty());

    emissao.setText(QStringLiteral("__/__/____"));
    ui.expectModal(QStringLiteral("varneto_calendario"), [](QDialog* c) { ScreenDriver(c).click(QStringLiteral("cmd_sair")); });
    EXPECT_EQ(kvt::shell::CalendarioDaCaixa(&emissao), kvt::shell::EscolhaCalendario::Nenhuma);
    EXPECT_EQ(emissao.text(), QStringLiteral("__/__/____"));
}

TEST_F(Calendario, StartAndEndButtonsChooseTheNextPick)
{
    varneto_calendario c;
    ScreenDriver d(&c);
    // Pressing the end button first makes the 20th the end while the start stays on today, the
    // 15th. The answer still has one field, and it holds the start rather than the day clicked.
    d.click(QStringLiteral("cmd_data_final"));
    clica(d, 20);
    EXPECT_EQ(c.dataFinal(), QDate(2024, 6, 20));
    EXPECT_EQ(c.dataInicial(), QDate(2024, 6, 15));
    EXPECT_EQ(gString, QStringLiteral("15/06/2024|@|"));   // one pick gives one field
    // The end button is pressed again because a pick of the end passes the turn back to the start.
    d.click(QStringLiteral("cmd_data_final"));
    clica(d, 25);
    EXPECT_EQ(gString, QStringLiteral("15/06/2024|@|25/06/2024|@|"));
    d.click(QStringLiteral("cmd_data_inicial"));
    clica(d, 2);
    EXPECT_EQ(gString, QStringLiteral("02/06/2024|@|25/06/2024|@|"));
}

TEST_F(Calendario, DifferenceInDaysSetsTheEndWhenItIsLeft)
{
    varneto_calendario c;
    ScreenDriver d(&c);
    mostra(d, 12, 2024);
    clica(d, 25);
    // Shift+Tab from the exit button lands on the difference box, and the text selected on entry
    // is what the typed digits replace.
    d.key(QStringLiteral("cmd_sair"), Qt::Key_Tab, Qt::ShiftModifier);   // its text is selected on entry
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_diferenca"));
    EXPECT_EQ(c.txt_diferenca->selectedText(), c.txt_diferenca->text());
    // Enter leaves the box, which applies the difference: 25 December plus 10 days is 4 January
    // 2025, across the year end. The answer gains its second field although one day was clicked.
    d.typeHere(QStringLiteral("10")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_data_final"));
    EXPECT_EQ(c.proximaMarca(), QLatin1Char('f'));
    EXPECT_EQ(c.dataFinal(), QDate(2025, 1, 4));
    EXPECT_EQ(gString, QStringLiteral("25/12/2024|@|04/01/2025|@|"));
    // Text that is not a number leaves the end date as it was.
    d.replace(QStringLiteral("txt_diferenca"), QStringLiteral("dez")).focus(QStringLiteral("cmd_sair"));
    EXPECT_EQ(c.dataFinal(), QDate(2025, 1, 4));
    d.replace(QStringLiteral("txt_diferenca"), QStringLiteral("3")).focus(QStringLiteral("cbo_mes"));
    EXPECT_EQ(gString, QStringLiteral("25/12/2024|@|28/12/2024|@|"));
}

TEST_F(Calendario, EnterMovesBetweenTheListsAndTheirKeysDrawTheMonth)
{
    varneto_calendario c;
    ScreenDriver d(&c);
    d.key(QStringLiteral("cbo_mes"), Qt::Key_Return);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_ano"));
    // Each Down key moves the focused list by one item and redraws at once: the year goes from
    // 2024 to 2025 here, and the month from June to July below.
    d.key(Qt::Key_Down);   // June 2025: the 1st on Sunday (button 1)
    EXPECT_EQ(c.cbo_ano->currentData().toInt(), 2025);
    EXPECT_EQ(c.cmd_dia(1)->text(), QStringLiteral("1"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_mes"));
    d.key(Qt::Key_Down);   // July 2025: the 1st on Tuesday (button 3)
    EXPECT_EQ(c.cbo_mes->currentData().toInt(), 7);
    EXPECT_EQ(c.cmd_dia(3)->text(), QStringLiteral("1"));
}

TEST_F(Calendario, ComingBackToTheCalendarKeepsTheMonthShown)
{
    varneto_calendario c;
    ScreenDriver d(&c);
    mostra(d, 3, 2023);
    // A second window is driven so that the calendar is activated again afterwards. If activation
    // went back to today, the lists would show June 2024 instead of March 2023.
    QWidget outra;
    outra.setObjectName(QStringLiteral("outra"));
    new kvt::shell::EventWiring(&outra);
    ScreenDriver o(&outra);
    c.activateWindow();
    ScreenDriver again(&c);
    EXPECT_EQ(c.cbo_mes->currentData().toInt(), 3);
    EXPECT_EQ(c.cbo_ano->currentData().toInt(), 2023);
    EXPECT_EQ(c.cmd_dia(4)->text(), QStringLiteral("1"));   // March 2023 began on a Wednesday
}

TEST_F(Calendario, MonthsAreDrawnFromTheirFirstDay)
{
    // Today is the 31st, a day that February, June and September lack, so carrying today's day
    // number into the chosen month would give a date that does not exist.
    kvt::clock::set(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
    varneto_calendario c;
    ScreenDriver d(&c);
    // primeiroBotao is the weekday column of the 1st, counting Sunday as 1, and dias is the length
    // of the month.
    const struct { int mes, ano, primeiroBotao, dias; } meses[] = {
        {2, 2024, 5, 29},   // Thursday
        {2, 2023, 4, 28},   // Wednesday
        {6, 2024, 7, 30},   // Saturday, 30 days: six rows
        {3, 2024, 6, 31},   // Friday
        {9, 2024, 1, 30},   // Sunday
    };
    for (const auto& m : meses) {
        mostra(d, m.mes, m.ano);
        int mostrados = 0;
        for (int i = 1; i <= 42; ++i) {
            // For February 2024 the visible buttons run from 5 to 33, and the label i - 5 + 1 goes
            // from 1 to 29. The buttons on either side must be hidden.
            const bool comDia = i >= m.primeiroBotao && i < m.primeiroBotao + m.dias;
            EXPECT_EQ(c.cmd_dia(i)->isHidden(), !comDia) << m.mes << "/" << m.ano << " button " << i;
            if (comDia) {
                EXPECT_EQ(c.cmd_dia(i)->text(), QString::number(i - m.primeiroBotao + 1));
                ++mostrados;
            }
        }
        EXPECT_EQ(mostrados, m.dias);
    }
    mostra(d, 6, 2024);
    EXPECT_FALSE(c.cmd_dia(36)->isHidden());   // June 30th on the sixth row
}

TEST_F(Calendario, PicturesOfWeekendsStartAndEnd)
{
    varneto_calendario c;   // June 2024: the 1st on Saturday (button 7)
    ScreenDriver d(&c);
    // With the 1st on button 7, button 8 is Sunday the 2nd, button 14 is Saturday the 8th and
    // button 10 is Tuesday the 4th, a weekday without a picture.
    EXPECT_EQ(varneto_calendario::imagemDia(c.cmd_dia(8)), QStringLiteral("dia_vermelho.bmp"));
    EXPECT_EQ(varneto_calendario::imagemDia(c.cmd_dia(14)), QStringLiteral("dia_azul.bmp"));
    EXPECT_EQ(varneto_calendario::imagemDia(c.cmd_dia(10)), QString());
    // Start and end both today (the 15th, button 21): the end's picture wins.
    EXPECT_EQ(varneto_calendario::imagemDia(c.cmd_dia(21)), QStringLiteral("dia_final.bmp"));
    clica(d, 10);   // start on the 10th (button 16)
    EXPECT_EQ(varneto_calendario::imagemDia(c.cmd_dia(16)), QStringLiteral("dia_inicial.bmp"));
    // The start is 10 June and the end 15 June. July has days with the same numbers, so the marks
    // must follow the whole date and not just the day.
    mostra(d, 7, 2024);
    for (int i = 1; i <= 42; ++i) {
        const QString img = varneto_calendario::imagemDia(c.cmd_dia(i));
        EXPECT_NE(img, QStringLiteral("dia_inicial.bmp"));
        EXPECT_NE(img, QStringLiteral("dia_final.bmp"));
    }
}

TEST_F(Calendario, TodayButtonGoesBackToThisMonth)
{
    varneto_calendario c;
    ScreenDriver d(&c);
    // A month far from today makes the button change both lists and redraw the grid; June 2024 has
    // its 1st on button 7.
    mostra(d, 2, 1999);
    d.click(QStringLiteral("cmd_data_hoje"));
    EXPECT_EQ(c.cbo_mes->currentData().toInt(), 6);
    EXPECT_EQ(c.cbo_ano->currentData().toInt(), 2024);
    EXPECT_EQ(c.cmd_dia(7)->text(), QStringLiteral("1"));
}

}  // namespace
