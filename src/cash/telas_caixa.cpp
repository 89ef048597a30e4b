#include "cash/telas_caixa.h"

#include "cash/config_liberacao_caixa.h"
#include "shell/kvt_programas.h"

namespace kvt::cash {

void registraTelasCaixa()
{
    kvt::shell::registraTela("config_liberacao_caixa", [] { return new config_liberacao_caixa(); });
}

}  // namespace kvt::cash
