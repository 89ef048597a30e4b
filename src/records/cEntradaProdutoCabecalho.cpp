/*
 * Keys each document header by company, entry date and document number.
 */
#include "records/cEntradaProdutoCabecalho.h"

KVT_TABELA(cEntradaProdutoCabecalho, "EntradaProdutoCabecalho", KVT_COLUNAS_cEntradaProdutoCabecalho,
           .chave = {"Empresa", "Data da Entrada", "Numero do Documento"})
