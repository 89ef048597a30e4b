#include "records/cMovimentoFaltaCaixa.h"

KVT_TABELA(cMovimentoFaltaCaixa, "Movimento_Falta_Caixa", KVT_COLUNAS_cMovimentoFaltaCaixa,
           .chave = {"Empresa", "Data", "Periodo", "Codigo do Funcionario", "Tipo de Movimento", "Ordem"},
           .indices = {{"id_funcionario", {"Empresa", "Codigo do Funcionario", "Data"}}})
