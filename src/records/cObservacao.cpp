/*
 * Ties cObservacao to its table, keyed by Codigo, with the text as name column.
 */
#include "records/cObservacao.h"

KVT_TABELA(cObservacao, "Observacao", KVT_COLUNAS_cObservacao, .chave = {"Codigo"}, .colunaNome = "Observacao")
