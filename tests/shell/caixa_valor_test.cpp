// The amount boxes' own reading: a box's limit on typing never cuts the amount shown again, a
// refused text keeps the focus with its text selected, and a box is as wide as its longest value.

#include "shell/kvt_caixa_valor.h"
#include "support/fixtures.h"
#include "support/grade_inteira.h"
#include "support/screen_driver.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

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

}  // namespace
