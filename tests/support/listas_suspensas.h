#pragma once
// Walks a screen's lists that drop down on focus: from a field, Enter goes into each list in turn,
// its drop-down shows, the arrows mark the wanted entry and Enter takes it, closes the list and
// moves on.

#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStringList>
#include <vector>

namespace kvt::test {

// A list and the entry to take from it.
struct EntradaDaLista {
    QString lista;
    QString entrada;
};

inline void expectListsDropDown(ScreenDriver& d, const QString& de, const std::vector<EntradaDaLista>& listas,
                                const QString& depois)
{
    // A list can be open already (the screen's first focus); Escape closes it without a choice.
    if (QApplication::activePopupWidget()) d.key(Qt::Key_Escape);
    d.focus(de);
    d.enter();
    for (const auto& [nome, entrada] : listas) {
        auto* lista = d.get<QComboBox>(nome);
        ASSERT_EQ(d.focusedName(), nome);
        EXPECT_TRUE(lista->view()->isVisible()) << qPrintable(nome);
        const int alvo = lista->findText(entrada);
        ASSERT_GE(alvo, 0) << qPrintable(entrada);
        for (int i = lista->currentIndex(); i != alvo; i += i < alvo ? 1 : -1) d.key(i < alvo ? Qt::Key_Down : Qt::Key_Up);
        d.enter();
        EXPECT_EQ(lista->currentText(), entrada) << qPrintable(nome);
        EXPECT_FALSE(lista->view()->isVisible()) << qPrintable(nome);
    }
    EXPECT_EQ(d.focusedName(), depois);
}

}  // namespace kvt::test
