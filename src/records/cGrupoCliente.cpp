/*
 * Keys customer groups by code alone, without a company.
 */
#include "records/cGrupoCliente.h"

KVT_TABELA(cGrupoCliente, "GrupoCliente", KVT_COLUNAS_cGrupoCliente, .chave = {"Codigo"}, .colunaNome = "Nome")
