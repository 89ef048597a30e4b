#pragma once
// The integration table: for each company and kind of automatic posting ("CONTAS A PAGAR",
// "BAIXA PAGAR DINHEIRO" ...) the debit account, the credit account and the standard history.

#include "records/registro.h"

#define KVT_COLUNAS_cIntegracaoCaixa(X)                                           \
    X(Empresa,                 Inteiro,  "Empresa",                       1)  \
    X(Nome,                    Texto,    "Nome",                          1)  \
    X(NumeroContaDebito,       Texto,    "Numero da Conta Debito",        1)  \
    X(NumeroContaCredito,      Texto,    "Numero da Conta Credito",       1)  \
    X(CodigoLancamentoPadrao,  Inteiro,  "Codigo do Lancamento Padrao",   1)

class cIntegracaoCaixa : public kvt::records::Registro {
public:
    KVT_REGISTRO(cIntegracaoCaixa, KVT_COLUNAS_cIntegracaoCaixa)
};
