#pragma once
// Walks a screen's lists that drop down on focus: from a field, Enter goes into each list in turn,
// its drop-down shows, an arrow marks the neighbouring entry and Enter takes it, closes the list and
// moves on.

#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStringList>

namespace kvt::test {

inline void expectListsDropDown(ScreenDriver& d, const QString& de, const QStringList& listas, const QString& depois)
{
    // A list can be open already (the screen's first focus); Escape closes it without a choice.
    if (QApplication::activePopupWidget()) d.key(Qt::Key_Escape);
    d.focus(de);
    d.enter();
    for (const QString& nome : listas) {
        auto* lista = d.get<QComboBox>(nome);
        ASSERT_EQ(d.focusedName(), nome);
        EXPECT_TRUE(lista->view()->isVisible()) << qPrintable(nome);
        const int antes = lista->currentIndex();
        const bool desce = antes < lista->count() - 1;
        d.key(desce ? Qt::Key_Down : Qt::Key_Up).enter();
        EXPECT_EQ(lista->currentIndex(), desce ? antes + 1 : antes - 1) << qPrintable(nome);
        EXPECT_FALSE(lista->view()->isVisible()) << qPrintable(nome);
    }
    EXPECT_EQ(d.focusedName(), depois);
}

}  // namespace kvt::test
