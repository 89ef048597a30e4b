/*
 * Maps agreement members to their table, with codes and names listed within one agreement.
 */
#include "records/cClienteConveniado.h"

KVT_TABELA(cClienteConveniado, "Cliente_Conveniado", KVT_COLUNAS_cClienteConveniado,
           .chave = {"Codigo do Convenio", "Codigo do Conveniado"}, .escopo = {"Codigo do Convenio"},
           .colunaNome = "Nome", .indices = {{"id_nome", {"Codigo do Convenio", "Nome"}}})
