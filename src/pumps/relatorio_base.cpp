/*
 * Tells the LMC user by an exact, case-sensitive comparison of the global user name, made afresh
 * on every call.
 */
#include "pumps/relatorio_base.h"

#include "platform/ui.h"
#include "shell/kvt_auditoria.h"
#include "shell/event_wiring.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace kvt::pumps {

bool UsuarioLmc() { return gNomeUsuario == QStringLiteral("L.M.C."); }

}  // namespace kvt::pumps
