#pragma once
// The movement type (cash type 1, 2 or 3) of the sales of a product group.

#include "records/registro.h"

#define KVT_COLUNAS_cGrupoMovimento(X)                       \
    X(CodigoGrupo,    Inteiro,  "Codigo do Grupo",     1)    \
    X(TipoMovimento,  Inteiro,  "Tipo do Movimento",   1)

class cGrupoMovimento : public kvt::records::Registro {
public:
    KVT_REGISTRO(cGrupoMovimento, KVT_COLUNAS_cGrupoMovimento)
};
