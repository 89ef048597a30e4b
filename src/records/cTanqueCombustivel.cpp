#include "records/cTanqueCombustivel.h"

KVT_TABELA(cTanqueCombustivel, "Tanque_Combustivel", KVT_COLUNAS_cTanqueCombustivel,
           .chave = {"Empresa", "Numero do Tanque"},
           .indices = {{"id_combustivel", {"Empresa", "Tipo de Combustivel", "Numero do Tanque"}}})
