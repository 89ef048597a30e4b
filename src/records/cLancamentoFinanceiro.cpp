#include "records/cLancamentoFinanceiro.h"

KVT_TABELA(cLancamentoFinanceiro, "LancamentoFinanceiro", KVT_COLUNAS_cLancamentoFinanceiro,
           .chave = {"Codigo do Lancamento Financeiro"}, .colunaNome = "Nome")
