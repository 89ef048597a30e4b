/*
 * Maps history rows, one per company, date, period, island and movement type.
 */
#include "records/cMovimentoHistorico.h"

KVT_TABELA(cMovimentoHistorico, "Movimento_Historico", KVT_COLUNAS_cMovimentoHistorico,
           .chave = {"Empresa", "Data", "Periodo", "Numero da Ilha", "Tipo do Movimento"})
