#pragma once
// Expense accounts of the bills to pay (kept by the master-data program; shared by the companies).

#include "records/registro.h"

#define KVT_COLUNAS_cConta(X)               \
    X(Codigo,  Inteiro,  "Codigo",   1)  \
    X(Nome,    Texto,    "Nome",     1)

class cConta : public kvt::records::Registro {
public:
    KVT_REGISTRO(cConta, KVT_COLUNAS_cConta)
};
