#pragma once
// Due-date rules of credit customers: up to three day ranges of the month, each with the
// day its bills fall due.

#include "records/registro.h"

#define KVT_COLUNAS_cVencimento(X)                     \
    X(Codigo,       Inteiro,  "Codigo",            1)  \
    X(DiaInicial1,  Inteiro,  "Dia 1 Inicial",     1)  \
    X(DiaFinal1,    Inteiro,  "Dia 1 Final",       1)  \
    X(Prazo1,       Inteiro,  "Dia 1 Vencimento",  1)  \
    X(DiaInicial2,  Inteiro,  "Dia 2 Inicial",     1)  \
    X(DiaFinal2,    Inteiro,  "Dia 2 Final",       1)  \
    X(Prazo2,       Inteiro,  "Dia 2 Vencimento",  1)  \
    X(DiaInicial3,  Inteiro,  "Dia 3 Inicial",     1)  \
    X(DiaFinal3,    Inteiro,  "Dia 3 Final",       1)  \
    X(Prazo3,       Inteiro,  "Dia 3 Vencimento",  1)

class cVencimento : public kvt::records::Registro {
public:
    KVT_REGISTRO(cVencimento, KVT_COLUNAS_cVencimento)
};
