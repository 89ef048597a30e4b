#include "records/cLocalCobranca.h"

KVT_TABELA(cLocalCobranca, "Local_Cobrancas", KVT_COLUNAS_cLocalCobranca, .chave = {"Codigo"},
           .colunaNome = "Nome")
