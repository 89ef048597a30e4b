// The calendar: picks, the answer in the parameter string, the month drawn on the day buttons.

#include "platform/clock.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"
#include "support/fixtures.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using kvt::shell::varneto_calendario;

class Calendario : public kvt::test::KvtTest {
protected:
    void SetUp() override { ResetaVariaveisGlobais(); }
    void TearDown() override { ResetaVariaveisGlobais(); }

    static void mostra(varneto_calendario& c, int mes, int ano)
    {
        c.cbo_ano->setCurrentIndex(c.cbo_ano->findData(ano));
        c.cbo_mes->setCurrentIndex(c.cbo_mes->findData(mes));
    }
    // Clicks the button showing that day of the month on screen.
    static void clica(varneto_calendario& c, int dia)
    {
        for (int i = 1; i <= 42; ++i)
            if (c.cmd_dia(i)->text() == QString::number(dia) && !c.cmd_dia(i)->isHidden()) {
                c.cmd_dia_Click(i);
                return;
            }
        ADD_FAILURE() << "no button for day " << dia;
    }
};

TEST_F(Calendario, OpensOnTodayAndClosingAtOnceKeepsTheCallersText)
{
    gString = QStringLiteral("15062024");
    varneto_calendario c;
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Calendário Varneto"));
    EXPECT_EQ(c.cmd_data_inicial->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(c.cmd_data_final->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(c.cmd_data_hoje->text(), QStringLiteral("sábado, 15 de junho de 2024"));
    EXPECT_EQ(c.cbo_mes->currentData().toInt(), 6);
    EXPECT_EQ(c.cbo_ano->currentData().toInt(), 2024);
    EXPECT_EQ(c.cbo_ano->itemText(0), QStringLiteral("1900"));
    EXPECT_EQ(c.cbo_ano->itemText(c.cbo_ano->count() - 1), QStringLiteral("2030"));
    c.cmd_sair_Click();
    EXPECT_EQ(gString, QStringLiteral("15062024|@|"));
    EXPECT_EQ(RetiraGString(1), QStringLiteral("15062024"));
}

TEST_F(Calendario, PicksAndTheirAnswers)
{
    varneto_calendario c;
    mostra(c, 12, 2024);
    clica(c, 10);
    EXPECT_EQ(gString, QStringLiteral("10/12/2024|@|"));
    EXPECT_EQ(c.proximaMarca(), QLatin1Char('f'));
    clica(c, 10);   // the same day again: still one field
    EXPECT_EQ(gString, QStringLiteral("10/12/2024|@|"));
    clica(c, 3);    // the start again
    EXPECT_EQ(gString, QStringLiteral("03/12/2024|@|10/12/2024|@|"));
    clica(c, 1);    // an end earlier than the start is kept as picked
    EXPECT_EQ(gString, QStringLiteral("03/12/2024|@|01/12/2024|@|"));
    EXPECT_EQ(c.txt_diferenca->text(), QStringLiteral("-2"));
    clica(c, 20);   // the third pick sets the start, keeping the previous end
    EXPECT_EQ(gString, QStringLiteral("20/12/2024|@|01/12/2024|@|"));
    EXPECT_EQ(c.cmd_data_inicial->text(), QStringLiteral("20/12/2024"));
    EXPECT_EQ(c.cmd_data_final->text(), QStringLiteral("01/12/2024"));
}

TEST_F(Calendario, StartAndEndButtonsChooseTheNextPick)
{
    varneto_calendario c;
    c.cmd_data_final_Click();
    clica(c, 20);
    EXPECT_EQ(c.dataFinal(), QDate(2024, 6, 20));
    EXPECT_EQ(c.dataInicial(), QDate(2024, 6, 15));
    EXPECT_EQ(gString, QStringLiteral("15/06/2024|@|"));   // one pick gives one field
    c.cmd_data_final_Click();
    clica(c, 25);
    EXPECT_EQ(gString, QStringLiteral("15/06/2024|@|25/06/2024|@|"));
}

TEST_F(Calendario, DifferenceInDaysSetsTheEnd)
{
    varneto_calendario c;
    mostra(c, 12, 2024);
    clica(c, 25);
    c.txt_diferenca->setText(QStringLiteral("10"));
    c.txt_diferenca_LostFocus();
    EXPECT_EQ(c.dataFinal(), QDate(2025, 1, 4));
    EXPECT_EQ(gString, QStringLiteral("25/12/2024|@|04/01/2025|@|"));
    c.txt_diferenca->setText(QStringLiteral("dez"));
    c.txt_diferenca_LostFocus();
    EXPECT_EQ(c.dataFinal(), QDate(2025, 1, 4));
}

TEST_F(Calendario, MonthsAreDrawnFromTheirFirstDay)
{
    kvt::clock::set(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
    varneto_calendario c;
    const struct { int mes, ano, primeiroBotao, dias; } meses[] = {
        {2, 2024, 5, 29},   // Thursday
        {2, 2023, 4, 28},   // Wednesday
        {6, 2024, 7, 30},   // Saturday, 30 days: six rows
        {3, 2024, 6, 31},   // Friday
        {9, 2024, 1, 30},   // Sunday
    };
    for (const auto& m : meses) {
        mostra(c, m.mes, m.ano);
        int mostrados = 0;
        for (int i = 1; i <= 42; ++i) {
            const bool comDia = i >= m.primeiroBotao && i < m.primeiroBotao + m.dias;
            EXPECT_EQ(c.cmd_dia(i)->isHidden(), !comDia) << m.mes << "/" << m.ano << " button " << i;
            if (comDia) {
                EXPECT_EQ(c.cmd_dia(i)->text(), QString::number(i - m.primeiroBotao + 1));
                ++mostrados;
            }
        }
        EXPECT_EQ(mostrados, m.dias);
    }
    mostra(c, 6, 2024);
    EXPECT_FALSE(c.cmd_dia(36)->isHidden());   // June 30th on the sixth row
}

TEST_F(Calendario, PicturesOfWeekendsStartAndEnd)
{
    varneto_calendario c;   // June 2024: the 1st on Saturday (button 7)
    EXPECT_EQ(varneto_calendario::imagemDia(c.cmd_dia(8)), QStringLiteral("dia_vermelho.bmp"));
    EXPECT_EQ(varneto_calendario::imagemDia(c.cmd_dia(14)), QStringLiteral("dia_azul.bmp"));
    EXPECT_EQ(varneto_calendario::imagemDia(c.cmd_dia(10)), QString());
    // Start and end both today (the 15th, button 21): the end's picture wins.
    EXPECT_EQ(varneto_calendario::imagemDia(c.cmd_dia(21)), QStringLiteral("dia_final.bmp"));
    clica(c, 10);   // start on the 10th (button 16)
    EXPECT_EQ(varneto_calendario::imagemDia(c.cmd_dia(16)), QStringLiteral("dia_inicial.bmp"));
    mostra(c, 7, 2024);
    for (int i = 1; i <= 42; ++i) {
        const QString img = varneto_calendario::imagemDia(c.cmd_dia(i));
        EXPECT_NE(img, QStringLiteral("dia_inicial.bmp"));
        EXPECT_NE(img, QStringLiteral("dia_final.bmp"));
    }
}

TEST_F(Calendario, TodayButtonGoesBackToThisMonth)
{
    varneto_calendario c;
    mostra(c, 2, 1999);
    c.cmd_data_hoje_Click();
    EXPECT_EQ(c.cbo_mes->currentData().toInt(), 6);
    EXPECT_EQ(c.cbo_ano->currentData().toInt(), 2024);
    EXPECT_EQ(c.cmd_dia(7)->text(), QStringLiteral("1"));
}

}  // namespace
