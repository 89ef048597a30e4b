/*
 * Maps the start-up record to its table, keyed by code.
 */
#include "records/cConfiguracaoInicial.h"

KVT_TABELA(cConfiguracaoInicial, "ConfiguracaoInicial", KVT_COLUNAS_cConfiguracaoInicial,
           .chave = {"Codigo"})
