#pragma once
// Financial holders (cash, bank accounts) whose money movements the financial ledger keeps; kept
// by the master-data program, shared by the companies.

#include "records/registro.h"

#define KVT_COLUNAS_cPortadorFinanceiro(X)              \
    X(Codigo,         Inteiro,  "Codigo",          1)  \
    X(Nome,           Texto,    "Nome",            1)  \
    X(ContaContabil,  Texto,    "Conta Contabil",  1)

class cPortadorFinanceiro : public kvt::records::Registro {
public:
    KVT_REGISTRO(cPortadorFinanceiro, KVT_COLUNAS_cPortadorFinanceiro)
};
