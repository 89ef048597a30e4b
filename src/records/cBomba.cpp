#include "records/cBomba.h"

KVT_TABELA(cBomba, "Bomba", KVT_COLUNAS_cBomba,
           .chave = {"Empresa", "Codigo"},
           .indices = {{"id_combustivel", {"Empresa", "Tipo de Combustivel", "Codigo"}}})
