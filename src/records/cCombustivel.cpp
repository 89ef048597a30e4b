#include "records/cCombustivel.h"

KVT_TABELA(cCombustivel, "Combustivel", KVT_COLUNAS_cCombustivel,
           .chave = {"Empresa", "Codigo"}, .colunaNome = "Nome",
           .indices = {{"id_nome", {"Empresa", "Nome"}}})
