/*
 * Ties cNcm to the table Ncm, keyed by kind and code together.
 */
#include "records/cNcm.h"

KVT_TABELA(cNcm, "Ncm", KVT_COLUNAS_cNcm, .chave = {"Tipo", "Codigo NCM"})
