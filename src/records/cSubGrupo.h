#pragma once
// Product subgroups (within the groups of cGrupo).

#include "records/registro.h"

#define KVT_COLUNAS_cSubGrupo(X)        \
    X(Codigo,  Inteiro,  "Codigo",  2)  \
    X(Nome,    Texto,    "Nome",    2)

class cSubGrupo : public kvt::records::Registro {
public:
    KVT_REGISTRO(cSubGrupo, KVT_COLUNAS_cSubGrupo)
};
