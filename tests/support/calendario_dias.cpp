/*
 * Clicks a calendar dialog's day buttons by the number they show, in the order given, then leaves
 * through cmd_sair.
 */
#include "calendario_dias.h"

#include "screen_driver.h"
#include "shell/varneto_calendario.h"

#include <QPushButton>

namespace kvt::test {

void escolheDias(QDialog* calendario, std::initializer_list<int> dias)
{
    auto* c = static_cast<kvt::shell::varneto_calendario*>(calendario);
    ScreenDriver d(calendario);
    for (int dia : dias) {
        bool achou = false;
        // Button i is a position, not day i, so the match is on the text among buttons not hidden.
        for (int i = 1; i <= 42 && !achou; ++i)
            if (c->cmd_dia(i)->text() == QString::number(dia) && !c->cmd_dia(i)->isHidden()) {
                d.click(c->cmd_dia(i)->objectName());
                achou = true;
            }
        if (!achou) ADD_FAILURE() << "no button for day " << dia;
    }
    d.click(QStringLiteral("cmd_sair"));
}

}  // namespace kvt::test
