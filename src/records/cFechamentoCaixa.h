#pragma once
// The closing of a till period: per company, date and period the first and last coupon of the
// period and the times at which it began and ended.

#include "records/registro.h"

#define KVT_COLUNAS_cFechamentoCaixa(X)                                     \
    X(Empresa,             Inteiro,  "Empresa",                  1)        \
    X(Data,                Data,     "Data",                     1)        \
    X(Periodo,             Inteiro,  "Periodo",                  1)        \
    X(NumeroCupomInicial,  Longo,    "Numero do Cupom Inicial",  1)        \
    X(NumeroCupom,         Longo,    "Numero do Cupom",          1)        \
    X(DataFechamento,      Hora,     "Data do Fechamento",       1)        \
    X(HoraFechamento,      Hora,     "Hora do Fechamento",       1)

class cFechamentoCaixa : public kvt::records::Registro {
public:
    KVT_REGISTRO(cFechamentoCaixa, KVT_COLUNAS_cFechamentoCaixa)
};
