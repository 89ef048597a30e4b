#pragma once
// The Schalter printer's state and the calls that take text buffers.

#include <QString>

int EstadoImpressoraSchalter();
// The printer's state code as EstadoImpressoraSchalter reads it, without its messages ("d" kept as
// it is); -1 when the printer does not answer.
int LeEstadoSchalter();
QString TextoEstadoSchalter(int codigo);
QString StatusCupomSchalter(QString& numeroEcf, QString& tipoDocumento, QString& numeroCupom, QString& data,
                            QString& hora, QString& texto6, QString& texto7);
int ImprimeCabecalhoSchalter(int n);
int PagamentoSchalter(int forma, const QString& texto1, const QString& texto2, int flag);
int FimTransacaoSchalter(QString& texto);
int CancelaDocumentoSchalter(QString& texto);
