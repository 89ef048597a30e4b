#pragma once
// The current totalizer reading of each nozzle of a company, as the pump automation last read it.

#include "records/registro.h"

#define KVT_COLUNAS_cEncerranteAtual(X)                   \
    X(Empresa,      Inteiro,  "Empresa",          1)      \
    X(CodigoBomba,  Inteiro,  "Codigo da Bomba",  1)      \
    X(Encerrante,   Moeda,    "Encerrante",       1)

class cEncerranteAtual : public kvt::records::Registro {
public:
    KVT_REGISTRO(cEncerranteAtual, KVT_COLUNAS_cEncerranteAtual)
};
