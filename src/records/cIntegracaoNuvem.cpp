#include "records/cIntegracaoNuvem.h"

KVT_TABELA(cIntegracaoNuvem, "IntegracaoNuvem", KVT_COLUNAS_cIntegracaoNuvem,
           .chave = {"Empresa", "Data", "Nome da Tabela", "Chave de Acesso", "Tipo de Operacao"})
