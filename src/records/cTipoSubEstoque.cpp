/*
 * Binds the kinds of sub-stock to table TipoSubEstoque, keyed by code.
 */
#include "records/cTipoSubEstoque.h"

KVT_TABELA(cTipoSubEstoque, "TipoSubEstoque", KVT_COLUNAS_cTipoSubEstoque, .chave = {"Codigo"},
           .colunaNome = "Nome")
