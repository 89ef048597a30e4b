#pragma once
// The banks a returned cheque can be drawn on, offered by name.

#include "records/registro.h"

#define KVT_COLUNAS_cBancos(X)                        \
    X(Codigo, Inteiro, "Codigo", 43)                  \
    X(Nome,   Texto,   "Nome",   43)

class cBancos : public kvt::records::Registro {
public:
    KVT_REGISTRO(cBancos, KVT_COLUNAS_cBancos)
};
