/*
 * Binds the due-date rules to table Vencimento, one row per code.
 */
#include "records/cVencimento.h"

KVT_TABELA(cVencimento, "Vencimento", KVT_COLUNAS_cVencimento,
           .chave = {"Codigo"})
