/*
 * Ties cNumeroTef to Numero_Tef, keyed by Empresa alone: one counter row per company.
 */
#include "records/cNumeroTef.h"

KVT_TABELA(cNumeroTef, "Numero_Tef", KVT_COLUNAS_cNumeroTef, .chave = {"Empresa"})
