/*
 * Ties cPedidoCombustivel to its table; the order date is part of the key beside the number.
 */
#include "records/cPedidoCombustivel.h"

KVT_TABELA(cPedidoCombustivel, "Pedido_Combustivel", KVT_COLUNAS_cPedidoCombustivel,
           .chave = {"Empresa", "Data do Pedido", "numero"})
