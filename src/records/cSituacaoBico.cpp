/*
 * Binds the nozzle state to table SituacaoBico, one row per company and nozzle.
 */
#include "records/cSituacaoBico.h"

KVT_TABELA(cSituacaoBico, "SituacaoBico", KVT_COLUNAS_cSituacaoBico, .chave = {"Empresa", "Bico"})
