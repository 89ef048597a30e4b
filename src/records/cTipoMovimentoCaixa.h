#pragma once
// Kinds of cash (1 the shop's, 2 the forecourt's ...), by which cash entries and sales are kept.

#include "records/registro.h"

#define KVT_COLUNAS_cTipoMovimentoCaixa(X)    \
    X(Codigo,  Inteiro,  "Codigo",  1)        \
    X(Nome,    Texto,    "Nome",    1)

class cTipoMovimentoCaixa : public kvt::records::Registro {
public:
    KVT_REGISTRO(cTipoMovimentoCaixa, KVT_COLUNAS_cTipoMovimentoCaixa)
};

// The cash desks the financial movements name (a code and a name each) are these kinds of cash.
using cCaixa = cTipoMovimentoCaixa;
