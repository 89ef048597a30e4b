#pragma once
// Financial holders (cash, bank accounts) whose money movements the financial ledger keeps; kept
// by the master-data program. Empresa 0: shared by the companies. Instituicao Financeira: a bank
// account the station writes cheques on. Referencia: the holder as a trade bill names it.

#include "records/registro.h"

#define KVT_COLUNAS_cPortadorFinanceiro(X)              \
    X(Codigo,         Inteiro,  "Codigo",          1)  \
    X(Nome,           Texto,    "Nome",            1)  \
    X(ContaContabil,  Texto,    "Conta Contabil",  1)  \
    X(Empresa,        Inteiro,  "Empresa",         2)  \
    X(InstituicaoFinanceira, Logico, "Instituicao Financeira", 2)  \
    X(Referencia,     Texto,    "Referencia",      43)

class cPortadorFinanceiro : public kvt::records::Registro {
public:
    KVT_REGISTRO(cPortadorFinanceiro, KVT_COLUNAS_cPortadorFinanceiro)

    // The holder of that reference (the one a trade bill names as its collector).
    bool LocalizarReferencia(const QString& pReferencia);
};
