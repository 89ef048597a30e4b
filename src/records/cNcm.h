#pragma once
// The NCM table: the approximate tax percentage of each NCM code (IBPT), by kind (0: goods).

#include "records/registro.h"

#define KVT_COLUNAS_cNcm(X)                                        \
    X(Tipo,                Inteiro,  "Tipo",                 1)  \
    X(CodigoNcm,           Texto,    "Codigo NCM",           1)  \
    X(Descricao,           Texto,    "Descricao",            1)  \
    X(AliquotaAproximada,  Moeda,    "Aliquota Aproximada",  1)

class cNcm : public kvt::records::Registro {
public:
    KVT_REGISTRO(cNcm, KVT_COLUNAS_cNcm)
};
