#pragma once
// A pending replenishment of a sub-stock from sub-stock 1: what a forecourt sundry sale took from
// the sub-stock of its cash, per company, date, period, island, sub-stock, product and attendant.
// The stock processing moves only the records marked transferred; the sales leave those alone.

#include "records/registro.h"

#define KVT_COLUNAS_cTransferenciaInternaEstoque(X)                                   \
    X(Empresa,                  Inteiro,  "Empresa",                        1)  \
    X(Data,                     Data,     "Data",                           1)  \
    X(Periodo,                  Inteiro,  "Periodo",                        1)  \
    X(NumeroIlha,               Inteiro,  "Numero da Ilha",                 1)  \
    X(CodigoSubEstoqueEntrada,  Inteiro,  "Codigo do SubEstoque Entrada",   1)  \
    X(CodigoProduto,            Longo,    "Codigo do Produto",              1)  \
    X(CodigoFuncionario,        Inteiro,  "Codigo do Funcionario",          1)  \
    X(CodigoSubEstoqueSaida,    Inteiro,  "Codigo do SubEstoque Saida",     1)  \
    X(Quantidade,               Moeda,    "Quantidade",                     1)  \
    X(Transferido,              Logico,   "Transferido",                    1)

class cTransferenciaInternaEstoque : public kvt::records::Registro {
public:
    KVT_REGISTRO(cTransferenciaInternaEstoque, KVT_COLUNAS_cTransferenciaInternaEstoque)
};
