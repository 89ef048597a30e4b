/*
 * Keys employees by company and code, with indexes by name and by period.
 */
#include "records/cFuncionario.h"

KVT_TABELA(cFuncionario, "Funcionario", KVT_COLUNAS_cFuncionario,
           .chave = {"Empresa", "Codigo"}, .colunaNome = "Nome",
           .indices = {{"id_nome", {"Empresa", "Nome"}},
                       {"id_periodo", {"Empresa", "Periodo"}}})
