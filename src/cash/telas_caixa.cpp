#include "cash/telas_caixa.h"

#include "cash/config_liberacao_caixa.h"
#include "cash/movimento_caixa.h"
#include "shell/kvt_programas.h"

namespace kvt::cash {

void registraTelasCaixa()
{
    kvt::shell::registraTela("config_liberacao_caixa", [] { return new config_liberacao_caixa(); });
    kvt::shell::registraTela("movimento_caixa", [] { return new movimento_caixa(); });
}

}  // namespace kvt::cash
