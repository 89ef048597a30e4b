#pragma once
// The returned cheques the drawer paid: the returned row with who received the payment, the day
// and the parts paid in cash, by cheque at sight and post-dated. Situation 6 once settled.

#include "records/cMovimentoChequeDevolvido.h"

#define KVT_COLUNAS_cBaixaChequeDevolvido(X)                                        \
    KVT_COLUNAS_DEVOLVIDO_(X)                                                       \
    X(RecebidoPor,            Texto,  "Recebido Por",                43)            \
    X(DataPagamento,          Data,   "Data do Pagamento",           43)            \
    X(ValorPagoDinheiro,      Moeda,  "Valor Pago Dinheiro",         43)            \
    X(ValorPagoChequeAVista,  Moeda,  "Valor Pago Cheque a Vista",   43)            \
    X(ValorPagoChequeAPrazo,  Moeda,  "Valor Pago Cheque a Prazo",   43)            \
    X(Situacao,               Inteiro, "Situacao",                   43)            \
    X(CPFCNPJ,                Texto,  "CPF CNPJ",                    43)

class cBaixaChequeDevolvido : public kvt::records::Registro {
public:
    KVT_REGISTRO(cBaixaChequeDevolvido, KVT_COLUNAS_cBaixaChequeDevolvido)

    // The returned cheque as paid (situation 6); the payment fields stay to be filled.
    static cBaixaChequeDevolvido DoDevolvido(const cMovimentoChequeDevolvido& d);
    // The returned cheque as it was before the payment, with the situation the settled row holds.
    cMovimentoChequeDevolvido Devolvido() const;
};
