#include "payables/telas_pagar.h"

#include "payables/baixa_contas_pagar.h"
#include "payables/cheque_telas.h"
#include "payables/consulta_pagar.h"
#include "payables/mov_contas_pagar.h"
#include "shell/kvt_programas.h"

namespace kvt::payables {

void registraTelasPagar()
{
    kvt::shell::registraTela("mov_contas_pagar", [] { return new mov_contas_pagar(); });
    kvt::shell::registraTela("baixa_contas_pagar", [] { return new baixa_contas_pagar(); });
    kvt::shell::registraTela("consulta_contas_pagar", [] { return new consulta_contas_pagar(); });
    kvt::shell::registraTela("consulta_baixa_contas_pagar", [] { return new consulta_baixa_contas_pagar(); });
    registraTelasCheques();
}

}  // namespace kvt::payables
