/*
 * Binds the conversion table under company and reading, one row per pair.
 */
#include "records/cConversaoMedicaoCombustivel.h"

KVT_TABELA(cConversaoMedicaoCombustivel, "Conversao_Medicao_Combustivel", KVT_COLUNAS_cConversaoMedicaoCombustivel,
           .chave = {"Empresa", "Medida"})
