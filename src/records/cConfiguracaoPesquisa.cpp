/*
 * Maps saved lookup conditions to their table, one per program.
 */
#include "records/cConfiguracaoPesquisa.h"

KVT_TABELA(cConfiguracaoPesquisa, "Configuracao_Pesquisa", KVT_COLUNAS_cConfiguracaoPesquisa,
           .chave = {"Programa"})
