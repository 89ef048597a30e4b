/*
 * Ties the invoice item class to its table, with an index by company and date.
 */
#include "records/cMovimentoNotaFiscalSaidaItem.h"

KVT_TABELA(cMovimentoNotaFiscalSaidaItem, "MovimentoNotaFiscalSaidaItem", KVT_COLUNAS_cMovimentoNotaFiscalSaidaItem,
           .chave = {"Empresa", "Numero da Nota", "Serie", "Ordem"},
           .indices = {{"id_nota_saida_item_data", {"Empresa", "Data"}}})
