#pragma once
// The closing a till is about to make, written before the coupon is closed on the fiscal printer
// and removed in the transaction that writes its payment: one row per company and ECF. A row
// left behind is a closing cut between the print and the payment; the till's next start (or the
// next activation of its screen) settles it from what the printer shows. `Dados` holds what the
// closing needs to write the payment again (the closing frame's boxes, the card read by the TEF
// client, the operator), as "name=value" lines.

#include "records/registro.h"

#define KVT_COLUNAS_cFechamentoPendente(X)                         \
    X(Empresa,             Inteiro,  "Empresa",              2)    \
    X(CodigoEcf,           Inteiro,  "Codigo da Ecf",        2)    \
    X(NumeroCupom,         Longo,    "Numero do Cupom",      2)    \
    X(Data,                Data,     "Data",                 2)    \
    X(FormaPagamento,      Inteiro,  "Forma de Pagamento",   2)    \
    X(ValorRecebido,       Moeda,    "Valor Recebido",       2)    \
    X(TransacaoTef,        Longo,    "Transacao Tef",        2)    \
    X(Dados,               Memo,     "Dados",                2)    \
    X(DataDigitacao,       Data,     "Data da Digitacao",    2)    \
    X(HoraDigitacao,       Hora,     "Hora da Digitacao",    2)

class cFechamentoPendente : public kvt::records::Registro {
public:
    KVT_REGISTRO(cFechamentoPendente, KVT_COLUNAS_cFechamentoPendente)

    bool LocalizarCodigo(int pEmpresa, int pCodigoEcf);
    // The closing of any till of the company that holds this TEF transaction.
    bool LocalizarTransacao(int pEmpresa, qint64 pTransacaoTef);
    // Written in a transaction of its own (replacing a row of the same till).
    bool Grava();
    bool Excluir(int pEmpresa, int pCodigoEcf);
};
