#pragma once
// Where a returned cheque stands (with the drawer, at the lawyer's, paid …); code 6 is the
// situation of a returned cheque the drawer has paid.

#include "records/registro.h"

#define KVT_COLUNAS_cSituacaoChequeDevolvido(X)       \
    X(Codigo, Inteiro, "Codigo", 43)                  \
    X(Nome,   Texto,   "Nome",   43)

class cSituacaoChequeDevolvido : public kvt::records::Registro {
public:
    KVT_REGISTRO(cSituacaoChequeDevolvido, KVT_COLUNAS_cSituacaoChequeDevolvido)
    static constexpr int kPago = 6;
};
