#include "records/cConfiguracao.h"

KVT_TABELA(cConfiguracao, "Configuracao", KVT_COLUNAS_cConfiguracao,
           .chave = {"Empresa"})
