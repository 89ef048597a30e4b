/*
 * Fills the shell's screen registry for the cash namespace: each call pairs a text name with a
 * small function that builds the matching widget. The names equal the class names letter for
 * letter, including the mixed case of EmissaoFluxoCaixa, so renaming a class leaves its registered
 * text behind unless both are changed. Nothing here keeps the widgets or any state of its own.
 */
#include "cash/telas_caixa.h"

#include "cash/config_liberacao_caixa.h"
#include "cash/consulta_caixa.h"
#include "cash/emissao_fluxo_caixa.h"
#include "cash/lst_falta_caixa.h"
#include "cash/movimento_caixa.h"
#include "cash/movimento_composicao_caixa.h"
#include "cash/movimento_despesa_caixa.h"
#include "cash/movimento_falta_caixa.h"
#include "cash/movimento_historico.h"
#include "cash/movimento_vale_caixa.h"
#include "shell/kvt_programas.h"

namespace kvt::cash {

// Run it before a cash screen is asked for by name.
void registraTelasCaixa()
{
    kvt::shell::registraTela("config_liberacao_caixa", [] { return new config_liberacao_caixa(); });
    kvt::shell::registraTela("movimento_caixa", [] { return new movimento_caixa(); });
    kvt::shell::registraTela("movimento_composicao_caixa", [] { return new movimento_composicao_caixa(); });
    kvt::shell::registraTela("movimento_despesa_caixa", [] { return new movimento_despesa_caixa(); });
    kvt::shell::registraTela("movimento_falta_caixa", [] { return new movimento_falta_caixa(); });
    // The constructor gets no argument, so its parent defaults to null and no Qt parent deletes
    // the screen; whoever calls the function takes on the new object.
    kvt::shell::registraTela("movimento_vale_caixa", [] { return new movimento_vale_caixa(); });
    kvt::shell::registraTela("movimento_historico", [] { return new movimento_historico(); });
    kvt::shell::registraTela("consulta_movimento_falta_caixa", [] { return new consulta_movimento_falta_caixa(); });
    kvt::shell::registraTela("consulta_movimento_despesa_caixa", [] { return new consulta_movimento_despesa_caixa(); });
    kvt::shell::registraTela("consulta_historico", [] { return new consulta_historico(); });
    kvt::shell::registraTela("consulta_movimento_vale_caixa", [] { return new consulta_movimento_vale_caixa(); });
    kvt::shell::registraTela("EmissaoFluxoCaixa", [] { return new EmissaoFluxoCaixa(); });
    kvt::shell::registraTela("lst_falta_caixa", [] { return new lst_falta_caixa(); });
    kvt::shell::registraTela("consulta_movimento_caixa", [] { return new consulta_movimento_caixa(); });
    kvt::shell::registraTela("consulta_movimento_composicao_caixa",
                             [] { return new consulta_movimento_composicao_caixa(); });
}

}  // namespace kvt::cash
