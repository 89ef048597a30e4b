#pragma once
// The cheques received at sight in a cash shift: bare amounts with their CMC-7 line, numbered in
// typing order within company, date, period and movement type.

#include "records/cMovimentoCheque.h"
#include "records/registro.h"

#include <QMap>

#define KVT_COLUNAS_cMovimentoChequeAvista(X)                                    \
    X(Empresa,         Inteiro,  "Empresa",              1)  \
    X(DataEmissao,     Data,     "Data de Emissao",      1)  \
    X(Periodo,         Texto,    "Periodo",              1)  \
    X(TipoMovimento,   Texto,    "Tipo do Movimento",    1)  \
    X(Valor,           Moeda,    "Valor",                1)  \
    X(OrdemDigitacao,  Inteiro,  "Ordem da Digitacao",   1)  \
    X(CodigoBarra1,    Texto,    "Codigo de Barra 1",    1)  \
    X(CodigoBarra2,    Texto,    "Codigo de Barra 2",    1)  \
    X(CodigoBarra3,    Texto,    "Codigo de Barra 3",    1)

class cMovimentoChequeAvista : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoChequeAvista, KVT_COLUNAS_cMovimentoChequeAvista)

    // Inserts the cheque under the next typing order of its company, date, period and movement
    // type (OrdemDigitacao holds it), taken inside the caller's transaction under the key.
    bool Incluir();
    // The sum of the cheques of the shift and movement type.
    kvt::Currency TotalizaValor(int pEmpresa, const QDate& pData, const QString& pPeriodo, const QString& pTipoMovimento);
    // The sums and counts of every company's cheques issued in the dates, one grouped query.
    QMap<int, cMovimentoCheque::Totais> TotalizaEmpresas(const QDate& pDataInicial, const QDate& pDataFinal);
};
