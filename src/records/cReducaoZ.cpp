/*
 * Ties cReducaoZ to its table, whose only column, Data, is also the key.
 */
#include "records/cReducaoZ.h"

KVT_TABELA(cReducaoZ, "ReducaoZ", KVT_COLUNAS_cReducaoZ, .chave = {"Data"})
