/*
 * Ties two records to their tables: the locations, and the products placed at them. The second is
 * keyed by company, location and product, so a product can stand at several locations.
 */
#include "records/cProdutoLocalizacao.h"

KVT_TABELA(cLocalizacaoProduto, "LocalizacaoProduto", KVT_COLUNAS_cLocalizacaoProduto, .chave = {"Codigo"},
           .escopo = {}, .colunaNome = "Nome")
KVT_TABELA(cProdutoLocalizacao, "ProdutoLocalizacao", KVT_COLUNAS_cProdutoLocalizacao,
           .chave = {"Empresa", "Codigo da Localizacao", "Codigo do Produto"})
