/*
 * Binds the disciplinary table; the extra index puts the employee before the date, for
 * per-employee reads.
 */
#include "records/cMovimentoAdvertenciaSuspencao.h"

KVT_TABELA(cMovimentoAdvertenciaSuspencao, "Movimento_Advertencia_Suspencao",
           KVT_COLUNAS_cMovimentoAdvertenciaSuspencao, .chave = {"Empresa", "Data", "Codigo do Funcionario"},
           .indices = {{"id_funcionario", {"Empresa", "Codigo do Funcionario", "Data"}}})
