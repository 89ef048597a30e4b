/*
 * Hands the shell, one name at a time, a small function that creates the screen of that name.
 * Registering constructs no screen: one comes into being when its function is called. The reports
 * and the cheques have registration functions of their own, run from the same pass.
 */
#include "payables/telas_pagar.h"

#include "payables/baixa_contas_pagar.h"
#include "payables/cheque_telas.h"
#include "payables/consulta_pagar.h"
#include "payables/grafico_despesa.h"
#include "payables/mov_contas_pagar.h"
#include "payables/relatorio_banco.h"
#include "payables/relatorio_pagar_grafico.h"
#include "payables/relatorio_pagar_texto.h"
#include "payables/relatorios_pagar.h"
#include "shell/kvt_programas.h"

namespace kvt::payables {

void registraTelasPagar()
{
    // The key repeats the class name, but the compiler does not tie the two: renaming a class
    // leaves its string unchanged. The lambda captures nothing, so it stays callable after this
    // function returns.
    kvt::shell::registraTela("mov_contas_pagar", [] { return new mov_contas_pagar(); });
    kvt::shell::registraTela("baixa_contas_pagar", [] { return new baixa_contas_pagar(); });
    kvt::shell::registraTela("consulta_contas_pagar", [] { return new consulta_contas_pagar(); });
    kvt::shell::registraTela("consulta_baixa_contas_pagar", [] { return new consulta_baixa_contas_pagar(); });
    kvt::shell::registraTela("consulta_movimento_bancario", [] { return new consulta_movimento_bancario(); });
    // The payables reports.
    registraRelatoriosPagar();
    kvt::shell::registraTela("lst_contas_pagar2", [] { return new lst_contas_pagar2(); });
    // This screen and the next two take the default null parent, so no Qt parent owns the new
    // widget until one is set.
    kvt::shell::registraTela("lst_contas_pagar", [] { return new lst_contas_pagar(); });
    kvt::shell::registraTela("lst_contas_a_pagar_fornecedor", [] { return new lst_contas_a_pagar_fornecedor(); });
    kvt::shell::registraTela("lst_baixa_contas_a_pagar_fornecedor", [] { return new lst_baixa_contas_a_pagar_fornecedor(); });
    kvt::shell::registraTela("lst_baixa_pagar", [] { return new lst_baixa_pagar(); });
    kvt::shell::registraTela("emissao_conta_pagar_conferencia", [] { return new emissao_conta_pagar_conferencia(); });
    kvt::shell::registraTela("lst_contas_pagar_especial", [] { return new lst_contas_pagar_especial(); });
    kvt::shell::registraTela("grafico_despesa_mensal", [] { return new grafico_despesa_mensal(); });
    kvt::shell::registraTela("grafico_despesa_anual", [] { return new grafico_despesa_anual(); });
    kvt::shell::registraTela("lst_extrato_bancario", [] { return new lst_extrato_bancario(); });
    kvt::shell::registraTela("emissao_plano_conta", [] { return new emissao_plano_conta(); });
    registraTelasCheques();
}

}  // namespace kvt::payables
