#pragma once
// Employees registered at a point of sale of the shop, with the period they work.

#include "records/registro.h"

#define KVT_COLUNAS_cFuncionarioPonto(X)          \
    X(Empresa,  Inteiro,  "Empresa",  1)          \
    X(Codigo,   Inteiro,  "Codigo",   1)          \
    X(Periodo,  Inteiro,  "Periodo",  1)

class cFuncionarioPonto : public kvt::records::Registro {
public:
    KVT_REGISTRO(cFuncionarioPonto, KVT_COLUNAS_cFuncionarioPonto)
};
