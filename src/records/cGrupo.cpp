/*
 * Keys product groups by code alone, without a company.
 */
#include "records/cGrupo.h"

KVT_TABELA(cGrupo, "Grupo", KVT_COLUNAS_cGrupo,
           .chave = {"Codigo"}, .colunaNome = "Nome",
           .indices = {{"id_nome", {"Nome"}}})
