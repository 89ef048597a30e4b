/*
 * Ties cSaidaTransferenciaProduto to its table; the product is part of the key, so one document
 * can cover several products. A second index serves company and entry date.
 */
#include "records/cSaidaTransferenciaProduto.h"

KVT_TABELA(cSaidaTransferenciaProduto, "Saida_Transferencia_Produto", KVT_COLUNAS_cSaidaTransferenciaProduto,
           .chave = {"Empresa", "Data da Transferencia", "Codigo do Produto2", "Numero do Documento"},
           .indices = {{"id_saida_transferencia_digitacao", {"Empresa", "Data da Digitacao"}}})
