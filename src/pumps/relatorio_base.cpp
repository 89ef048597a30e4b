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

bool RelatorioBombas::Roda(bool imprimir)
{
    if (!ValidaCampos() || !EscolheImpressora(this)) return false;
    GravaAuditoria(1, nomeTela(), imprimir ? kvt::shell::AuditoriaImprimir : kvt::shell::AuditoriaVisualizar);
    GeraRelatorio(imprimir);
    return true;
}

// The audit row is written before the report, so the base writes none after it.
bool RelatorioBombas::Visualizar()
{
    Roda(false);
    return false;
}

bool RelatorioBombas::Imprimir()
{
    Roda(true);
    return false;
}

}  // namespace kvt::pumps
