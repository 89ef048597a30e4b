/*
 * Registers the pump movement screens and lookups by name, each with a lambda that creates the
 * window when called. Several names share a class and differ only in the constructor argument.
 */
#include "pumps/telas_bombas.h"

#include "pumps/consulta_combustivel.h"
#include "pumps/movimento_afericao.h"
#include "pumps/movimento_bomba.h"
#include "pumps/movimento_medicao_combustivel.h"
#include "shell/kvt_programas.h"

namespace kvt::pumps {

void registraTelasBombas()
{
    using M = consulta_combustivel::Membro;
    kvt::shell::registraTela("movimento_bomba", [] { return new movimento_bomba(); });
    kvt::shell::registraTela("movimento_afericao", [] { return new movimento_afericao(); });
    using Medida = movimento_medicao_combustivel::Medida;
    // Three names open this class: here with its default argument, below with Regua and with
    // Encerrante.
    kvt::shell::registraTela("movimento_medicao_combustivel", [] { return new movimento_medicao_combustivel(); });
    kvt::shell::registraTela("MovimentoMedicaoCombustivelRegua",
                             [] { return new movimento_medicao_combustivel(Medida::Regua); });
    kvt::shell::registraTela("MovEncerranteAtual", [] { return new movimento_medicao_combustivel(Medida::Encerrante); });
    // The three lookups are one class too; the Membro value passed is what tells them apart, so a
    // wrong one still compiles.
    kvt::shell::registraTela("consulta_movimento_bomba", [] { return new consulta_combustivel(M::MovimentoBomba); });
    kvt::shell::registraTela("consulta_movimento_afericao", [] { return new consulta_combustivel(M::MovimentoAfericao); });
    kvt::shell::registraTela("consulta_medicao_combustiveis",
                             [] { return new consulta_combustivel(M::MedicaoCombustiveis); });
}

}  // namespace kvt::pumps
