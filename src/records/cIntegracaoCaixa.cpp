#include "records/cIntegracaoCaixa.h"

KVT_TABELA(cIntegracaoCaixa, "Integracao_Caixa", KVT_COLUNAS_cIntegracaoCaixa, .chave = {"Empresa", "Nome"})
