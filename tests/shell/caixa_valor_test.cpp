// The amount boxes' own reading: a box's limit on typing never cuts the amount shown again, a
// refused text keeps the focus with its text selected, and a box is as wide as its longest value.

#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "support/fixtures.h"
#include "support/grade_inteira.h"
#include "support/screen_driver.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace kvt::shell;
using kvt::test::ScreenDriver;

class CaixaValor : public ::testing::Test {
protected:
    kvt::test::ScriptedUi ui;
    QDialog tela;
    QLineEdit* caixa = new QLineEdit(&tela);
    QPushButton* botao = new QPushButton(QStringLiteral("&Ok"), &tela);

    void SetUp() override
    {
        caixa->setObjectName(QStringLiteral("txt_valor"));
        botao->setObjectName(QStringLiteral("cmd_ok"));
        auto* l = new QVBoxLayout(&tela);
        l->addWidget(caixa);
        l->addWidget(botao);
    }
};

TEST_F(CaixaValor, TheAmountShownAgainIsNeverCutByTheTypingLimit)
{
    caixa->setMaxLength(9);
    LarguraDoTexto(caixa, QStringLiteral("999.999,99"));
    ScreenDriver d(&tela);
    d.replace(QStringLiteral("txt_valor"), QStringLiteral("999999,99"));
    EXPECT_TRUE(ConfereCaixaValor(caixa, QStringLiteral("###,##0.00"), QStringLiteral("Informe o valor.")));
    EXPECT_EQ(caixa->text(), QStringLiteral("999.999,99"));
    EXPECT_EQ(ValorDaCaixa(caixa), kvt::Currency(999999) + *kvt::Currency::parseBR(QStringLiteral("0,99")));
    EXPECT_FALSE(kvt::test::textoCortado(caixa));
}

TEST_F(CaixaValor, ARefusedTextKeepsTheFocusSelectedAndFormattingLeavesIt)
{
    LarguraDoValor(caixa);
    ScreenDriver d(&tela);
    EXPECT_FALSE(kvt::test::textoCortado(caixa, QStringLiteral("9.999.999.999,99")));
    d.replace(QStringLiteral("txt_valor"), QStringLiteral("12,3,5"));
    EXPECT_FALSE(FormataCaixaValor(caixa, QStringLiteral("###,##0.00")));
    EXPECT_EQ(caixa->text(), QStringLiteral("12,3,5")) << "left as typed for the check to refuse";
    d.focus(QStringLiteral("cmd_ok"));
    ui.expectMessage(QStringLiteral("Informe o valor."));
    EXPECT_FALSE(ConfereCaixaValor(caixa, QStringLiteral("###,##0.00"), QStringLiteral("Informe o valor.")));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor"));
    EXPECT_EQ(caixa->selectedText(), QStringLiteral("12,3,5"));
    d.typeHere(QStringLiteral("10,999"));
    EXPECT_EQ(caixa->text(), QStringLiteral("10,999")) << "the typing replaced the refused text";
    EXPECT_EQ(FormataCaixaValor(caixa, QStringLiteral("###,##0.00")), kvt::Currency(11));
    EXPECT_EQ(caixa->text(), QStringLiteral("11,00"));
}

// A point typed is the decimal comma until a digit beyond the places, a comma or a point shows it
// was a thousands dot; a comma typed stays a comma, so its third place is refused.
TEST_F(CaixaValor, APointTypedIsTheCommaUntilItProvesAThousandsDot)
{
    auto* wiring = new EventWiring(&tela);
    wiring->keyPress(caixa, [this](int& k) { TeclaNaCaixaValor(caixa, k); });
    ScreenDriver d(&tela);
    const std::pair<const char*, const char*> casos[] = {
        {"80.5", "80,5"},           {"123.456,78", "123.456,78"}, {"1.234.567,89", "1.234.567,89"},
        {"123456.78", "123456,78"}, {"12,345", "12,34"},          {"1.23.4", "1,23"},
        {"1.234.5", "1.234,5"}};
    for (const auto& [digitado, caixaMostra] : casos) {
        SCOPED_TRACE(digitado);
        d.replace(QStringLiteral("txt_valor"), QString::fromLatin1(digitado));
        EXPECT_EQ(caixa->text(), QString::fromLatin1(caixaMostra));
    }
}

}  // namespace

// The keys an amount box takes: what still begins an amount of its form, control keys always.
TEST(TeclaNaCaixaValor, TakesOnlyWhatBeginsAnAmountOfTheBoxsForm)
{
    const struct {
        const char* texto;
        int cursor, selecao;  // selection length from the cursor leftwards (0: none)
        char tecla;
        bool negativo;
        int esperada;
    } casos[] = {
        {"", 0, 0, 'a', false, 0},          {"10", 2, 0, ',', false, ','},    {"10", 2, 0, '.', false, ','},
        {"75,40", 5, 0, ',', false, 0},     {"10,99", 5, 0, '9', false, 0},   {"10,9", 4, 0, '9', false, '9'},
        {"10,99", 2, 2, '5', false, '5'},   {"", 0, 0, '-', false, 0},        {"", 0, 0, '-', true, '-'},
        {"5", 1, 0, '-', true, 0},          {"1.234,50", 8, 8, '7', false, '7'}, {"12", 2, 0, 1, false, 1},
        {"12", 2, 0, 8, false, 8},          {"12", 2, 0, 3, false, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " + " + std::to_string(int(c.tecla)));
        QLineEdit caixa;
        caixa.setText(QString::fromLatin1(c.texto));
        if (c.selecao) caixa.setSelection(c.cursor, -c.selecao);
        else caixa.setCursorPosition(c.cursor);
        int k = c.tecla;
        TeclaNaCaixaValor(&caixa, k, 2, c.negativo);
        EXPECT_EQ(k, c.esperada);
    }
}
