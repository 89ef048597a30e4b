/*
 * Binds the current readings, one row per company and pump code.
 */
#include "records/cEncerranteAtual.h"

KVT_TABELA(cEncerranteAtual, "Encerrante_Atual", KVT_COLUNAS_cEncerranteAtual, .chave = {"Empresa", "Codigo da Bomba"})
