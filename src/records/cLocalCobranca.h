#pragma once
// Places of payment of the bills to pay (kept by the master-data program; shared by the companies).

#include "records/registro.h"

#define KVT_COLUNAS_cLocalCobranca(X)       \
    X(Codigo,  Inteiro,  "Codigo",   1)  \
    X(Nome,    Texto,    "Nome",     1)

class cLocalCobranca : public kvt::records::Registro {
public:
    KVT_REGISTRO(cLocalCobranca, KVT_COLUNAS_cLocalCobranca)
};
