#pragma once
// The closing a till is about to make, written before the coupon is closed on the fiscal printer
// (stage kAImprimir): one row per company and ECF. The transaction that writes its payment
// removes it, or, where a card is still to be confirmed with the TEF client or the sale still to
// be handed to KvtNet, moves it to kPago; the confirmation clears its transaction and the
// hand-off removes it. A row left behind is a closing cut on the way; the till's next start (or
// the next activation of its screen) settles it: at kAImprimir from what the printer shows, at
// kPago by doing what is still due. A QUICK coupon found open and about to be cancelled on the
// printer is marked too (stage kACancelar, no payment): a cut after the printer cancelled it
// still brings its records along at the next start. `Dados` holds what the closing needs to write the payment
// again (the closing frame's boxes, the card read by the TEF client, the operator), as
// "name=value" lines.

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
    X(HoraDigitacao,       Hora,     "Hora da Digitacao",    2)    \
    X(Etapa,               Inteiro,  "Etapa",                3)

class cFechamentoPendente : public kvt::records::Registro {
public:
    KVT_REGISTRO(cFechamentoPendente, KVT_COLUNAS_cFechamentoPendente)

    static constexpr int kAImprimir = 0;   // written before the print
    static constexpr int kPago = 1;        // the payment is in; the card's confirmation or the hand-off is due
    static constexpr int kACancelar = 2;   // the coupon left open is about to be cancelled on the printer
    static constexpr int kAutenticado = 3; // printed up to a cheque's authentication; settled as kAImprimir

    bool LocalizarCodigo(int pEmpresa, int pCodigoEcf);
    // The closing of any till of the company that holds this TEF transaction.
    bool LocalizarTransacao(int pEmpresa, qint64 pTransacaoTef);
    // Written in a transaction of its own (replacing a row of the same till).
    bool Grava();
    bool Excluir(int pEmpresa, int pCodigoEcf);
    // Inside the payment's transaction: the payment is in.
    bool AtualizaPago(int pEmpresa, int pCodigoEcf);
    // The printer authenticated the cheque of the till's closing of this coupon, not yet ended.
    bool AtualizaAutenticado(int pEmpresa, int pCodigoEcf, qint64 pNumeroCupom);
    // The card of a paid closing is confirmed with the TEF client (by whichever sale screen).
    bool AtualizaTransacaoConfirmada(int pEmpresa, int pCodigoEcf, qint64 pTransacaoTef);
    // Inside the hand-off's transaction: the paid closing of this coupon is done.
    bool ExcluirPago(int pEmpresa, int pCodigoEcf, qint64 pNumeroCupom, const QDate& pData);
    // Inside the cancellation's transaction: the records of this coupon have followed the printer.
    bool ExcluirCancelamento(int pEmpresa, int pCodigoEcf, qint64 pNumeroCupom);
};
