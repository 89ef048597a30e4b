/*
 * Ties the names of the pump and tank reports and graphs to lambdas that create their windows, so
 * a screen can be opened by name without its class being known. Registering builds no window in
 * this function; the lambda does so when called, and passes no parent.
 */
#include "pumps/relatorios_bombas.h"

#include "pumps/grafico_venda_combustivel.h"
#include "pumps/relatorio_demonstracao_encerrante.h"
#include "pumps/relatorio_medida_tanque.h"
#include "pumps/relatorio_movimento_bomba.h"
#include "pumps/relatorio_tabela_medida_tanque.h"
#include "shell/kvt_programas.h"

namespace kvt::pumps {

void registraRelatoriosBombas()
{
    kvt::shell::registraTela("emissao_movimento_bomba", [] { return new emissao_movimento_bomba(); });
    kvt::shell::registraTela("lst_demonstracao_encerrante", [] { return new lst_demonstracao_encerrante(); });
    kvt::shell::registraTela("emissao_medida_tanque", [] { return new emissao_medida_tanque(); });
    kvt::shell::registraTela("emissao_tabela_medida_tanque", [] { return new emissao_tabela_medida_tanque(); });
    kvt::shell::registraTela("grafico_venda_combustivel_anual", [] { return new grafico_venda_combustivel_anual(); });
    kvt::shell::registraTela("grafico_venda_combustivel_mensal", [] { return new grafico_venda_combustivel_mensal(); });
}

}  // namespace kvt::pumps
