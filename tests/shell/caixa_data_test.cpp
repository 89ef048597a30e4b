// The date boxes typed without slashes: a date the screen writes into the box while it has the
// focus is never cut to a two-digit year, typing stops at eight digits, and a box is read only
// when it holds a whole date.

#include "shell/event_wiring.h"
#include "shell/kvt_caixa_data.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_sql.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using namespace kvt::shell;
using kvt::test::ScreenDriver;

class CaixaData : public ::testing::Test {
protected:
    kvt::test::ScriptedUi ui;
    QDialog tela;
    QLineEdit* caixa = new QLineEdit(&tela);
    QPushButton* botao = new QPushButton(QStringLiteral("&Ok"), &tela);

    void SetUp() override
    {
        caixa->setObjectName(QStringLiteral("txtData"));
        caixa->setMaxLength(10);
        botao->setObjectName(QStringLiteral("cmd_ok"));
        auto* l = new QVBoxLayout(&tela);
        l->addWidget(caixa);
        l->addWidget(botao);
    }
};

TEST_F(CaixaData, ADateShownWhileTheBoxHasTheFocusKeepsItsYear)
{
    ScreenDriver d(&tela);
    caixa->setText(QStringLiteral("16/12/2026"));
    EntraNaCaixaData(caixa);
    EXPECT_EQ(caixa->text(), QStringLiteral("16122026"));
    EXPECT_EQ(caixa->selectedText(), QStringLiteral("1612"));
    // Cancelar shows the record's date with the focus still in the box.
    caixa->setText(QStringLiteral("14/06/2024"));
    EXPECT_EQ(caixa->text(), QStringLiteral("14/06/2024"));
    EXPECT_EQ(DataDaCaixa(caixa), QDate(2024, 6, 14));
    SaiDaCaixaData(caixa);
    EXPECT_EQ(caixa->text(), QStringLiteral("14/06/2024"));
}

TEST_F(CaixaData, TypingStopsAtEightDigits)
{
    ScreenDriver d(&tela);
    d.focus(QStringLiteral("txtData"));
    EntraNaCaixaData(caixa);
    caixa->selectAll();
    d.typeHere(QStringLiteral("1412202499"));
    EXPECT_EQ(caixa->text(), QStringLiteral("14122024"));
    EXPECT_EQ(DataDaCaixa(caixa), QDate(2024, 12, 14)) << "read as typed before the box is left";
    SaiDaCaixaData(caixa);
    EXPECT_EQ(caixa->text(), QStringLiteral("14/12/2024"));
    // Left, the box takes what the program writes whole.
    caixa->setText(QStringLiteral("01/01/2025"));
    EXPECT_EQ(caixa->text(), QStringLiteral("01/01/2025"));
}

TEST_F(CaixaData, OnlyAWholeDateIsRead)
{
    const struct {
        const char* texto;
        QDate data;
    } casos[] = {
        {"16/12/2026", QDate(2026, 12, 16)}, {"16122026", QDate(2026, 12, 16)}, {"161226", QDate(2026, 12, 16)},
        {"16/12/20", QDate()},               {"16/12/", QDate()},               {"31/02/2026", QDate()},
        {"", QDate()},                       {"1612", QDate()},                 {"16-12-2026", QDate()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(DataDoTextoDaCaixa(QString::fromLatin1(c.texto)), c.data);
    }
}

// A full box as the screens wire it (digits only): a click beside the date and the digits typed
// give a new date, and so do Ctrl+A and the digits, where the key filter takes Ctrl+A itself; a
// ninth digit typed on is still refused.
TEST_F(CaixaData, AFullBoxTakesANewDateAfterAClickOrCtrlA)
{
    auto* wiring = new EventWiring(&tela);
    wiring->gotFocus(caixa, [this] { EntraNaCaixaData(caixa); })
        .keyPress(caixa, [](int& k) { FiltraTeclaNumero(k); })
        .lostFocus(caixa, [this] { SaiDaCaixaData(caixa); });
    caixa->setText(QStringLiteral("16/12/2026"));
    ScreenDriver d(&tela);
    d.focus(QStringLiteral("cmd_ok"));
    d.click(QStringLiteral("txtData"));
    d.typeHere(QStringLiteral("17122026"));
    EXPECT_EQ(caixa->text(), QStringLiteral("17122026"));
    d.typeHere(QStringLiteral("9"));
    EXPECT_EQ(caixa->text(), QStringLiteral("17122026")) << "a ninth digit typed on";
    d.key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(caixa->selectedText(), QStringLiteral("17122026"));
    d.typeHere(QStringLiteral("18122026"));
    EXPECT_EQ(caixa->text(), QStringLiteral("18122026"));
    d.focus(QStringLiteral("cmd_ok"));
    EXPECT_EQ(DataDaCaixa(caixa), QDate(2026, 12, 18));
}

// The masked date box: a click beside its text, empty or full, and the digits typed give the date.
TEST_F(CaixaData, AMaskedBoxTakesTheDigitsTypedAfterAClick)
{
    QLineEdit* data = CampoData(&tela, "msk_data");
    tela.layout()->addWidget(data);
    new EventWiring(&tela);
    ScreenDriver d(&tela);
    for (const char* antes : {"", "15/06/2024"}) {
        SCOPED_TRACE(antes);
        data->setText(QString::fromLatin1(antes));
        d.focus(QStringLiteral("cmd_ok"));
        d.click(QStringLiteral("msk_data"));
        d.typeHere(QStringLiteral("01122026"));
        EXPECT_EQ(data->text(), QStringLiteral("01/12/2026"));
        d.typeHere(QStringLiteral("9"));
        EXPECT_EQ(data->text(), QStringLiteral("01/12/2026")) << "a ninth digit typed on";
    }
}

}  // namespace
