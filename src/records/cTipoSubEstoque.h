#pragma once
// Kinds of sub-stock (1 the store room, 2 the forecourt, 3 the shop ...).

#include "records/registro.h"

#define KVT_COLUNAS_cTipoSubEstoque(X)    \
    X(Codigo,  Inteiro,  "Codigo",  1)    \
    X(Nome,    Texto,    "Nome",    1)

class cTipoSubEstoque : public kvt::records::Registro {
public:
    KVT_REGISTRO(cTipoSubEstoque, KVT_COLUNAS_cTipoSubEstoque)
};
