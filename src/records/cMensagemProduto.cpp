/*
 * Binds the Mensagem_Produto table: one message per company, kind and product.
 */
#include "records/cMensagemProduto.h"

KVT_TABELA(cMensagemProduto, "Mensagem_Produto", KVT_COLUNAS_cMensagemProduto,
           .chave = {"Empresa", "Tipo", "Codigo do Produto"})
