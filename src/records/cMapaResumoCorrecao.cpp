#include "records/cMapaResumoCorrecao.h"

KVT_TABELA(cMapaResumoCorrecao, "MapaResumoCorrecao", KVT_COLUNAS_cMapaResumoCorrecao,
           .chave = {"Empresa", "Data"})
