/*
 * Looks up a parameter of company 1 by name at each call and turns a failed search into 0 or
 * false.
 */
#include "shell/kvt_parametros_instalacao.h"

#include "records/cParametro.h"

namespace kvt::shell {

int ParametroDaInstalacao(const QString& nome)
{
    cParametro p;
    return p.LocalizarNome(1, nome) ? p.ValorInteiro : 0;
}

bool ParametroLigadoDaInstalacao(const QString& nome)
{
    cParametro p;
    return p.LocalizarNome(1, nome) && (p.ValorLogico || p.ValorInteiro > 0);
}

}  // namespace kvt::shell
