/*
 * Maps the archived fuellings, one per company, nozzle (Bico), date and time.
 */
#include "records/cBaixaAbastecimento.h"

KVT_TABELA(cBaixaAbastecimento, "BaixaAbastecimento", KVT_COLUNAS_cBaixaAbastecimento,
           .chave = {"Empresa", "Bico", "Data", "Hora"},
           .indices = {{"id_baixa_abastecimento_data", {"Empresa", "Data", "Codigo do Produto"}}})
