#pragma once
// A credit customer's agreed price for a product: a fixed unit price, or a discount or surcharge
// per unit by amount or by percentage, and the unit price the fiscal printer shows.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoDescontoPersonalizado(X)                          \
    X(CodigoCliente,        Longo,   "Codigo do Cliente",        1)  \
    X(CodigoProduto,        Longo,   "Codigo do Produto",        1)  \
    X(PercentualDescontar,  Moeda,   "Percentual a Descontar",   1)  \
    X(ValorDescontar,       Moeda,   "Valor a Descontar",        1)  \
    X(Desconto,             Logico,  "Desconto",                 1)  \
    X(PrecoFixo,            Moeda,   "Preco Fixo",               1)  \
    X(PrecoECF,             Moeda,   "Preco para ECF",           1)

class cMovimentoDescontoPersonalizado : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoDescontoPersonalizado, KVT_COLUNAS_cMovimentoDescontoPersonalizado)

    // The customer's rule with the next higher product code than `produto` (0 gives the first).
    bool LocalizarProximoProduto(int cliente, int produto);
};
