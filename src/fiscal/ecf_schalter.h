#pragma once
// The Schalter printer's state and the calls that take text buffers.

#include "platform/currency.h"

#include <QString>

int EstadoImpressoraSchalter();
// The printer's state code as EstadoImpressoraSchalter reads it, without its messages ("d" kept as
// it is); -1 when the printer does not answer.
int LeEstadoSchalter();
QString TextoEstadoSchalter(int codigo);
// The coupon in course as the printer tells it, without messages: the state code (as
// LeEstadoSchalter), the open coupon's number (else the next coupon's), and of an open coupon its
// subtotal and the payment taken so far. False when the printer does not answer.
struct CupomSchalter {
    int estado = -1;
    int numero = 0;
    kvt::Currency subtotal, pago;
    bool aberto() const { return estado == 'A' || estado == 'Z' || estado == '{'; }
};
bool LeCupomSchalter(CupomSchalter& c);
QString StatusCupomSchalter(QString& numeroEcf, QString& tipoDocumento, QString& numeroCupom, QString& data,
                            QString& hora, QString& texto6, QString& texto7);
int ImprimeCabecalhoSchalter(int n);
int PagamentoSchalter(int forma, const QString& texto1, const QString& texto2, int flag);
int FimTransacaoSchalter(QString& texto);
int CancelaDocumentoSchalter(QString& texto);
