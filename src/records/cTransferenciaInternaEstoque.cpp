/*
 * Binds the pending replenishments to their table; the source sub-stock, quantity and transferred
 * mark stay outside the key.
 */
#include "records/cTransferenciaInternaEstoque.h"

KVT_TABELA(cTransferenciaInternaEstoque, "TransferenciaInternaEstoque", KVT_COLUNAS_cTransferenciaInternaEstoque,
           .chave = {"Empresa", "Data", "Periodo", "Numero da Ilha", "Codigo do SubEstoque Entrada", "Codigo do Produto",
                     "Codigo do Funcionario"})
