#pragma once
// Purchase orders of fuel: per order its date, number and delivery date, and for each of the six
// fuels (A, AA, D, DA, G, GA) the unit price, the litres ordered and the stock it had then.

#include "records/registro.h"

#define KVT_COLUNAS_cPedidoCombustivel(X) \
    X(Empresa,          Inteiro,  "Empresa",            42) \
    X(DataPedido,       Data,     "Data do Pedido",     42) \
    X(Numero,           Texto,    "numero",             42) \
    X(DataParaEntrega,  Data,     "Data para Entrega",  42) \
    X(PrecoCustoA,      Moeda,    "Preco de Custo A",   42) \
    X(PrecoCustoAA,     Moeda,    "Preco de Custo AA",  42) \
    X(PrecoCustoD,      Moeda,    "Preco de Custo D",   42) \
    X(PrecoCustoDA,     Moeda,    "Preco de Custo DA",  42) \
    X(PrecoCustoG,      Moeda,    "Preco de Custo G",   42) \
    X(PrecoCustoGA,     Moeda,    "Preco de Custo GA",  42) \
    X(QuantidadeA,      Moeda,    "Quantidade A",       42) \
    X(QuantidadeAA,     Moeda,    "Quantidade AA",      42) \
    X(QuantidadeD,      Moeda,    "Quantidade D",       42) \
    X(QuantidadeDA,     Moeda,    "Quantidade DA",      42) \
    X(QuantidadeG,      Moeda,    "Quantidade G",       42) \
    X(QuantidadeGA,     Moeda,    "Quantidade GA",      42) \
    X(EstoqueAnteriorA, Moeda,    "Estoque Anterior A", 42) \
    X(EstoqueAnteriorAA, Moeda,    "Estoque Anterior AA", 42) \
    X(EstoqueAnteriorD, Moeda,    "Estoque Anterior D", 42) \
    X(EstoqueAnteriorDA, Moeda,    "Estoque Anterior DA", 42) \
    X(EstoqueAnteriorG, Moeda,    "Estoque Anterior G", 42) \
    X(EstoqueAnteriorGA, Moeda,    "Estoque Anterior GA", 42)

class cPedidoCombustivel : public kvt::records::Registro {
public:
    KVT_REGISTRO(cPedidoCombustivel, KVT_COLUNAS_cPedidoCombustivel)
};
