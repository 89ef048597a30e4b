/*
 * Ties the name of each fuel screen to the code that creates it. One call to
 * registraTelasCombustivel passes registraTela a name and a small factory for every screen and
 * then lets the reports register themselves. Each factory makes a new dialog without a parent
 * whenever it is called.
 */
#include "fuel/telas_combustivel.h"

#include "fuel/consulta_lmc.h"
#include "fuel/consulta_movimento_entrada_combustivel.h"
#include "fuel/emissao_lmc_matricial.h"
#include "fuel/frm_emissao_lmc.h"
#include "fuel/ConsultaLivroLMC.h"
#include "fuel/EmissaoCalculoPrecoMedio.h"
#include "fuel/emissao_preco_combustivel.h"
#include "fuel/lst_entrada_combustivel.h"
#include "fuel/lst_lmc_abertura.h"
#include "fuel/lst_perda_sobra.h"
#include "fuel/lst_resumo_lmc.h"
#include "fuel/lst_vendas_lmc_ecf.h"
#include "fuel/mov_entrada_combustiveis.h"
#include "fuel/movimento_pedido_combustivel.h"
#include "fuel/processamento_custo_combustivel.h"
#include "fuel/processamento_estoque_combustivel.h"
#include "shell/kvt_programas.h"

namespace kvt::fuel {

void registraTelasCombustivel()
{
    // In every entry the name is the class name, letter for letter and in the same case. Whoever
    // asks for a screen by name has to use this spelling.
    kvt::shell::registraTela("mov_entrada_combustiveis", [] { return new mov_entrada_combustiveis(); });
    kvt::shell::registraTela("consulta_movimento_entrada_combustivel",
                             [] { return new consulta_movimento_entrada_combustivel(); });
    kvt::shell::registraTela("lst_entrada_combustivel", [] { return new lst_entrada_combustivel(); });
    kvt::shell::registraTela("movimento_pedido_combustivel", [] { return new movimento_pedido_combustivel(); });
    kvt::shell::registraTela("frm_emissao_lmc", [] { return new frm_emissao_lmc(); });
    kvt::shell::registraTela("emissao_lmc_matricial", [] { return new emissao_lmc_matricial(); });
    kvt::shell::registraTela("ConsultaLivroLMC", [] { return new ConsultaLivroLMC(); });
    kvt::shell::registraTela("lst_lmc_abertura", [] { return new lst_lmc_abertura(); });
    // This screen and the stock one below carry the same text as object name and in their audit
    // rows, so a new name has to be changed there too.
    kvt::shell::registraTela("processamento_custo_combustivel", [] { return new processamento_custo_combustivel(); });
    kvt::shell::registraTela("processamento_estoque_combustivel", [] { return new processamento_estoque_combustivel(); });
    kvt::shell::registraTela("emissao_preco_combustivel", [] { return new emissao_preco_combustivel(); });
    kvt::shell::registraTela("EmissaoCalculoPrecoMedio", [] { return new EmissaoCalculoPrecoMedio(); });
    kvt::shell::registraTela("lst_perda_sobra", [] { return new lst_perda_sobra(); });
    kvt::shell::registraTela("lst_vendas_lmc_ecf", [] { return new lst_vendas_lmc_ecf(); });
    kvt::shell::registraTela("consulta_lmc", [] { return new consulta_lmc(); });
    kvt::shell::registraTela("lst_resumo_lmc", [] { return new lst_resumo_lmc(); });
    // The reports have a registration function of their own, called from here so that one call
    // covers both groups.
    registraRelatoriosCombustivel();
}

}  // namespace kvt::fuel
