#include "records/cPortadorFinanceiro.h"

KVT_TABELA(cPortadorFinanceiro, "PortadorFinanceiro", KVT_COLUNAS_cPortadorFinanceiro,
           .chave = {"Codigo"}, .colunaNome = "Nome")
