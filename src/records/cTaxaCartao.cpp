/*
 * Binds the card fees to table Taxa_Cartao, one row per company and card.
 */
#include "records/cTaxaCartao.h"

KVT_TABELA(cTaxaCartao, "Taxa_Cartao", KVT_COLUNAS_cTaxaCartao, .chave = {"Empresa", "Codigo do Cartao"})
