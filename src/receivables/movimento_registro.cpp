/*
 * Settles what the user sees after a record move on an entry screen: where the focus lands, or
 * which message says there was nothing to show. The move's answer passes through unchanged.
 */
#include "receivables/movimento_registro.h"

#include "platform/ui.h"

#include <QPushButton>

namespace kvt::receivables {

bool DepoisDoMovimento(kvt::shell::TelaCadastro& tela, kvt::shell::TelaCadastro::Movimento movimento, bool achou, bool aberta,
                       const QString& semRegistros)
{
    using Movimento = kvt::shell::TelaCadastro::Movimento;
    const QString atencao = QStringLiteral("Atenção!");
    // The screen's opening neither tells nor moves the focus.
    if (!aberta) return achou;
    switch (movimento) {
    case Movimento::Primeiro:
    case Movimento::Ultimo:
        // At the first record the useful button is the next one, and at the last record the
        // previous one.
        if (achou) (movimento == Movimento::Primeiro ? tela.cmd_proximo : tela.cmd_anterior)->setFocus();
        else kvt::ui::MsgBox(semRegistros, kvt::ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        break;
    case Movimento::Proximo:
        // A successful step leaves the focus alone, so the same button can be pressed again.
        if (achou) break;
        kvt::ui::MsgBox(QStringLiteral("Fim de Arquivo."), kvt::ui::vbInformation, atencao);
        // Past the end only the way back makes sense, so the focus goes to the opposite button.
        tela.cmd_anterior->setFocus();
        break;
    case Movimento::Anterior:
        if (achou) break;
        kvt::ui::MsgBox(QStringLiteral("Início de Arquivo."), kvt::ui::vbInformation, atencao);
        tela.cmd_proximo->setFocus();
        break;
    }
    return achou;
}

}  // namespace kvt::receivables
