#include "records/cMovimentoNotaAbastecimento.h"

KVT_TABELA(cMovimentoNotaAbastecimento, "Movimento_Nota_Abastecimento", KVT_COLUNAS_cMovimentoNotaAbastecimento,
           .chave = {"Empresa", "Codigo do Cliente", "Data do Abastecimento", "Numero da Nota", "Ordem",
                     "Codigo do Produto2", "Periodo"},
           .indices = {{"id_nota_abastecimento_data", {"Empresa", "Data do Abastecimento", "Periodo"}}})
