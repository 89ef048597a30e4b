/*
 * Chooses, from the logged-in user's name, which tables the fuel screens work on; the LMC user
 * comes first, so a request for the fiscal pump table has no effect on that user.
 */
#include "fuel/conjunto_combustivel.h"

#include "shell/kvt_variaveis_globais.h"

namespace kvt::fuel {

bool UsuarioLmc() { return gNomeUsuario == QLatin1String("L.M.C."); }

bool ConjuntoFiscalEscolhido()
{
    // Upper-casing makes this name match in any case, unlike the exact LMC comparison above.
    return gNomeUsuario.toUpper() == QLatin1String("CUPOM FISCAL") ||
           LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("ECF Instalada"), gArquivoIni) == QLatin1String("SIM");
}

ConjuntoCombustivel ConjuntoCombustivelDoUsuario(bool bombasFiscais)
{
    ConjuntoCombustivel c;
    if (UsuarioLmc()) {
        c.lmc = true;
        c.medicoes = QStringLiteral("MedicaoCombustivelLMC");
        c.entradas = QStringLiteral("Entrada_Combustivel_LMC");
        c.afericoes = QStringLiteral("Movimento_Afericao_LMC");
        c.bombas = QStringLiteral("Movimento_Bomba_LMC");
    } else if (bombasFiscais) {
        c.fiscal = true;
        c.bombas = QStringLiteral("Movimento_Bomba_Cupom");
    }
    return c;
}

}  // namespace kvt::fuel
