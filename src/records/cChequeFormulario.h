#pragma once
// The older register of issued cheques printed on continuous cheque form, walked in the order of
// company, date of issue and number (as text); and the copies of issued cheques kept by the
// suite's cheque program (read only here).

#include "records/registro.h"

#define KVT_COLUNAS_cChequeFormulario(X)                                  \
    X(Empresa,          Inteiro,  "Empresa",             1)  \
    X(NumeroCheque,     Texto,    "Numero do Cheque",    1)  \
    X(DataEmissao,      Data,     "Data de Emissao",     1)  \
    X(Valor,            Moeda,    "Valor",               1)  \
    X(NomeFavorecido,   Texto,    "Nome do Favorecido",  1)  \
    X(Historico,        Texto,    "Historico",           1)

class cChequeFormulario : public kvt::records::Registro {
public:
    KVT_REGISTRO(cChequeFormulario, KVT_COLUNAS_cChequeFormulario)
};

#define KVT_COLUNAS_cChequeEmitidos(X)                  \
    X(Empresa,  Inteiro,  "Empresa",  1)  \
    X(Data,     Data,     "Data",     1)  \
    X(Numero,   Longo,    "numero",   1)  \
    X(Valor,    Moeda,    "Valor",    1)  \
    X(Nome,     Texto,    "Nome",     1)

class cChequeEmitidos : public kvt::records::Registro {
public:
    KVT_REGISTRO(cChequeEmitidos, KVT_COLUNAS_cChequeEmitidos)
};
