#pragma once
// Product groups (group 4 holds the fuels).

#include "records/registro.h"

#define KVT_COLUNAS_cGrupo(X)           \
    X(Codigo,  Inteiro,  "Codigo",  1)  \
    X(Nome,    Texto,    "Nome",    1)

class cGrupo : public kvt::records::Registro {
public:
    KVT_REGISTRO(cGrupo, KVT_COLUNAS_cGrupo)
};
