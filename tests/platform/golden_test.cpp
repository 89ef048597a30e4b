// The golden-file helpers every screen test uses.

#include "golden.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

// Builds a small widget tree and checks the text screenState gives for it, one indented line per
// named control with its class, text and state, then compares a short text with a stored golden
// file.
TEST(Golden, ScreenStateListsNamedControlsInTreeOrder)
{
    QWidget w;
    w.setObjectName(QStringLiteral("tela"));
    auto* l = new QVBoxLayout(&w);
    auto* txt = new QLineEdit(QStringLiteral("123"), &w);
    txt->setObjectName(QStringLiteral("txt_codigo"));
    auto* ok = new QPushButton(QStringLiteral("&Ok"), &w);
    ok->setObjectName(QStringLiteral("cmd_ok"));
    ok->setEnabled(false);
    auto* lbl = new QLabel(QStringLiteral("linha 1\nlinha 2"), &w);
    lbl->setObjectName(QStringLiteral("lbl_info"));
    // The window is never shown, yet only this label is expected as hidden: the mark follows an
    // explicit hide().
    lbl->hide();
    // Has no object name, so it must not appear in the expected list.
    new QLabel(QStringLiteral("sem nome"), &w);
    l->addWidget(txt);
    l->addWidget(ok);
    l->addWidget(lbl);
    EXPECT_EQ(kvt::test::screenState(&w),
              QStringLiteral("tela QWidget \"\"\n"
                             "  txt_codigo QLineEdit \"123\"\n"
                             "  cmd_ok QPushButton \"&Ok\" disabled\n"
                             "  lbl_info QLabel \"linha 1\\nlinha 2\" hidden\n"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("golden_sample.txt"), "linha\n"));
}
