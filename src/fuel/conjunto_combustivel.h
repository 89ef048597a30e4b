#pragma once
// The record set the fuel screens read and write, chosen in one place: the LMC set for the user
// "L.M.C."; for any other user the cash set, whose pump table is the fiscal set's where a screen
// serves that set and asks for it.

#include <QString>

namespace kvt::fuel {

// The user "L.M.C.", who works on the LMC set.
bool UsuarioLmc();
// The fiscal set is the station's: the user "CUPOM FISCAL", or [CUPOM FISCAL] "ECF Instalada" SIM.
bool ConjuntoFiscalEscolhido();

struct ConjuntoCombustivel {
    bool lmc = false;
    bool fiscal = false;   // the pump table is the fiscal set's
    QString medicoes = QStringLiteral("MedicaoCombustivel");
    QString entradas = QStringLiteral("Entrada_Combustivel");
    QString afericoes = QStringLiteral("Movimento_Afericao");
    QString bombas = QStringLiteral("Movimento_Bomba");
};

// The set of the logged-in user; `bombasFiscais`: another user than "L.M.C." reads the fiscal
// pump table.
ConjuntoCombustivel ConjuntoCombustivelDoUsuario(bool bombasFiscais = false);

}  // namespace kvt::fuel
