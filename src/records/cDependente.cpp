/*
 * Binds the dependants to their table, numbered within company and employee.
 */
#include "records/cDependente.h"

KVT_TABELA(cDependente, "Dependente", KVT_COLUNAS_cDependente,
           .chave = {"Empresa", "Codigo do Funcionario", "Codigo"}, .colunaNome = "Nome")
