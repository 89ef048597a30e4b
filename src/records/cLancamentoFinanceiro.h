#pragma once
// Standard financial entries: the accounts and history a kind of financial movement takes when
// the integration table names none for it.

#include "records/registro.h"

#define KVT_COLUNAS_cLancamentoFinanceiro(X)                                          \
    X(Codigo,              Inteiro,  "Codigo do Lancamento Financeiro",   1)  \
    X(Nome,                Texto,    "Nome",                              1)  \
    X(NumeroContaDebito,   Texto,    "Numero da Conta Debito",            1)  \
    X(NumeroContaCredito,  Texto,    "Numero da Conta Credito",           1)  \
    X(CodigoHistorico,     Inteiro,  "Codigo do Historico",               1)

class cLancamentoFinanceiro : public kvt::records::Registro {
public:
    KVT_REGISTRO(cLancamentoFinanceiro, KVT_COLUNAS_cLancamentoFinanceiro)
};
