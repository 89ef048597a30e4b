#include "records/cMovimentoVendaConveniencia.h"

KVT_TABELA(cMovimentoVendaConveniencia, "Movimento_Venda_Conveniencia", KVT_COLUNAS_cMovimentoVendaConveniencia,
           .chave = {"Empresa", "Numero do Cupom", "Data", "Ilha", "Origem da Venda", "Ordem"},
           .indices = {{"id_venda_conveniencia_data", {"Empresa", "Data", "Periodo"}}})
