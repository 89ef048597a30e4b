/*
 * Binds the product subgroups to table Sub_Grupo, keyed by code and indexed by name.
 */
#include "records/cSubGrupo.h"

KVT_TABELA(cSubGrupo, "Sub_Grupo", KVT_COLUNAS_cSubGrupo,
           .chave = {"Codigo"}, .colunaNome = "Nome",
           .indices = {{"id_nome", {"Nome"}}})
