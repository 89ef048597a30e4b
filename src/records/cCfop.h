#pragma once
// The CFOP register: each fiscal operation code with its effect on stock ("+" enters stock, "-"
// leaves it, "=" none).

#include "records/registro.h"

#define KVT_COLUNAS_cCfop(X)                                       \
    X(Codigo,        Texto,  "Codigo",          45)  \
    X(Descricao,     Texto,  "Descricao",       45)  \
    X(SinalEstoque,  Texto,  "Sinal Estoque",   45)

class cCfop : public kvt::records::Registro {
public:
    KVT_REGISTRO(cCfop, KVT_COLUNAS_cCfop)
};
