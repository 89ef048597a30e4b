/*
 * Ties the justification class to its table, indexed by date and time.
 */
#include "records/cMovimentoJustificativa.h"

KVT_TABELA(cMovimentoJustificativa, "Movimento_Justificativa", KVT_COLUNAS_cMovimentoJustificativa,
           .chave = {"Codigo"},
           .indices = {{"id_data", {"Data", "Hora"}}})
