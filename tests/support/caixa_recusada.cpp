/*
 * Scripts the expected message before pressing the key that brings it, then checks the message
 * count, the focus and the selection.
 */
#include "support/caixa_recusada.h"

#include "support/screen_driver.h"
#include "support/scripted_ui.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace kvt::test {

void RecusaNaCaixa(ScreenDriver& d, ScriptedUi& ui, const QString& caixa, Qt::Key tecla, const QString& mensagem,
                   const QString& texto, Qt::KeyboardModifiers modificadores)
{
    d.replace(caixa, texto);
    // Earlier steps may have left messages in the list, so the count is compared with this one.
    const size_t vistas = ui.messages().size();
    ui.expectMessage(mensagem);
    d.key(tecla, modificadores);
    ASSERT_EQ(ui.messages().size(), vistas + 1) << "the box's message once";
    EXPECT_EQ(ui.messages().back().text, mensagem);
    EXPECT_EQ(d.focusedName(), caixa);
    EXPECT_EQ(d.get<QLineEdit>(caixa)->selectedText(), texto);
}

}  // namespace kvt::test
