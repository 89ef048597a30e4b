/*
 * Binds the companies to their table, keyed by code and indexed by name.
 */
#include "records/cEmpresa.h"

KVT_TABELA(cEmpresa, "Empresas", KVT_COLUNAS_cEmpresa,
           .chave = {"Codigo"}, .colunaNome = "Nome",
           .indices = {{"id_nome", {"Nome"}}})
