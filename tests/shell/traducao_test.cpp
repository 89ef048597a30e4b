// Qt's own buttons speak Portuguese, with Qt's translation and, where the machine lacks it, with
// the program's own texts.

#include "shell/kvt_traducao.h"
#include "support/fixtures.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the Portuguese texts of Qt's standard buttons twice, with the translation installed on
// the machine and with a folder that holds none. The first pass needs that translation installed,
// since completa() must then be true. The translator lives for one pass, and the box after the
// loop shows that its removal brings English back.
TEST(TraducaoQt, StandardButtonsSpeakPortugueseWithOrWithoutQtsTranslation)
{
    for (const bool daMaquina : {true, false}) {
        SCOPED_TRACE(daMaquina ? "Qt's translation" : "own texts");
        QTemporaryDir semTraducoes;
        // Comes before the button box, whose texts are set when it is created.
        const kvt::shell::TraducaoQt traducao(daMaquina ? QString() : semTraducoes.path());
        EXPECT_EQ(traducao.completa(), daMaquina);
        QDialogButtonBox botoes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                                QDialogButtonBox::No | QDialogButtonBox::Close);
        EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
        // Drops the mnemonic mark, which may differ between the two sources.
        EXPECT_EQ(botoes.button(QDialogButtonBox::Yes)->text().remove(u'&'), QStringLiteral("Sim"));
        EXPECT_EQ(botoes.button(QDialogButtonBox::No)->text().remove(u'&'), QStringLiteral("Não"));
        EXPECT_EQ(botoes.button(QDialogButtonBox::Close)->text().remove(u'&'), QStringLiteral("Fechar"));
    }
    QDialogButtonBox depois(QDialogButtonBox::Cancel);
    EXPECT_EQ(depois.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel")) << "removed with its owner";
}

}  // namespace
