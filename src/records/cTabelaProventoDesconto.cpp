/*
 * Binds the earnings and deductions to their table, keyed by code alone.
 */
#include "records/cTabelaProventoDesconto.h"

KVT_TABELA(cTabelaProventoDesconto, "Tabela_Provento_Desconto", KVT_COLUNAS_cTabelaProventoDesconto,
           .chave = {"Codigo"}, .colunaNome = "Nome")
