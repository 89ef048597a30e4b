/*
 * Binds the absence record to its table, one row per company, day and employee.
 */
#include "records/cMovimentoFaltaFuncionario.h"

KVT_TABELA(cMovimentoFaltaFuncionario, "Movimento_Falta_Funcionario", KVT_COLUNAS_cMovimentoFaltaFuncionario,
           .chave = {"Empresa", "Data", "Codigo do Funcionario"},
           .indices = {{"id_funcionario", {"Empresa", "Codigo do Funcionario", "Data"}}})
