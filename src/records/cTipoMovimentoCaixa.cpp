/*
 * Binds the kinds of cash to table TipoMovimentoCaixa, keyed by code.
 */
#include "records/cTipoMovimentoCaixa.h"

KVT_TABELA(cTipoMovimentoCaixa, "TipoMovimentoCaixa", KVT_COLUNAS_cTipoMovimentoCaixa, .chave = {"Codigo"},
           .colunaNome = "Nome")
