/*
 * Keys suppliers by company and code, and indexes names within each company.
 */
#include "records/cFornecedor.h"

KVT_TABELA(cFornecedor, "Fornecedor", KVT_COLUNAS_cFornecedor,
           .chave = {"Empresa", "Codigo"}, .colunaNome = "Nome",
           .indices = {{"id_fornecedor_nome", {"Empresa", "Nome"}}})
