#pragma once
// Named parameters of a company; each has an integer, logical, text and numeric value,
// of which the reader takes the one it needs.

#include "records/registro.h"

#define KVT_COLUNAS_cParametro(X)                      \
    X(Empresa,        Inteiro,  "Empresa",         1)  \
    X(Nome,           Texto,    "Nome",            1)  \
    X(ValorInteiro,   Longo,    "Valor Inteiro",   1)  \
    X(ValorLogico,    Logico,   "Valor Logico",    1)  \
    X(ValorTexto,     Texto,    "Valor Texto",     1)  \
    X(ValorNumerico,  Moeda,    "Valor Numerico",  1)

class cParametro : public kvt::records::Registro {
public:
    KVT_REGISTRO(cParametro, KVT_COLUNAS_cParametro)
};
