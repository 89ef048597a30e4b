#include "reports/telas_relatorios.h"

#include "reports/lst_auditoria.h"
#include "shell/kvt_programas.h"

namespace kvt::reports {

void registraTelasRelatorios()
{
    kvt::shell::registraTela("lst_auditoria", [] { return new lst_auditoria(); });
}

}  // namespace kvt::reports
