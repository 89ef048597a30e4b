#pragma once
// What the copies of till sales into the sundry sales have booked so far, per company, date,
// period, source (1 the fiscal coupons, 2 the shop), sub-stock, attendant and product: a copy run again books
// only what was sold since, so a period is never counted twice.

#include "records/registro.h"

#define KVT_COLUNAS_cVendaTransferidaLubrificante(X)                          \
    X(Empresa,            Inteiro,  "Empresa",                  1)  \
    X(Data,               Data,     "Data",                     1)  \
    X(Periodo,            Inteiro,  "Periodo",                  1)  \
    X(Origem,             Inteiro,  "Origem",                   1)  \
    X(SubEstoque,         Inteiro,  "Codigo do Tipo do SubEstoque", 1) \
    X(CodigoFuncionario,  Inteiro,  "Codigo do Funcionario",    1)  \
    X(CodigoProduto,      Longo,    "Codigo do Produto",        1)  \
    X(Quantidade,         Moeda,    "Quantidade",               1)  \
    X(ValorTotal,         Moeda,    "Valor Total",              1)

class cVendaTransferidaLubrificante : public kvt::records::Registro {
public:
    KVT_REGISTRO(cVendaTransferidaLubrificante, KVT_COLUNAS_cVendaTransferidaLubrificante)
};
