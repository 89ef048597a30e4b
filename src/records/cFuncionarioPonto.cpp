/*
 * Keys these employees by company and code, one period each.
 */
#include "records/cFuncionarioPonto.h"

KVT_TABELA(cFuncionarioPonto, "FuncionarioPonto", KVT_COLUNAS_cFuncionarioPonto, .chave = {"Empresa", "Codigo"})
