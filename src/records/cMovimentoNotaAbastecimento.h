#pragma once
// The fuelling notes of credit customers: one line per coupon item sold on note, paired with its
// forecourt cash entry (NumeroMovimentoCaixa); the receivables check and settle them later. A sale
// screen's note carries the ECF of its till (0: a note typed in the back office), so that the
// cancellation of one till's coupon never takes back another till's note of the same number.

#include "records/registro.h"

#include <QDate>
#include <map>

#define KVT_COLUNAS_cMovimentoNotaAbastecimento(X)                                        \
    X(Empresa,                Inteiro,  "Empresa",                     1)  \
    X(CodigoCliente,          Longo,    "Codigo do Cliente",           1)  \
    X(DataAbastecimento,      Data,     "Data do Abastecimento",       1)  \
    X(NumeroNota,             Longo,    "Numero da Nota",              1)  \
    X(CodigoProduto2,         Longo,    "Codigo do Produto2",          1)  \
    X(Periodo,                Texto,    "Periodo",                     1)  \
    X(Quantidade,             Moeda,    "Quantidade",                  1)  \
    X(ValorUnitario,          Moeda,    "Valor Unitario",              1)  \
    X(ValorTotal,             Moeda,    "Valor Total",                 1)  \
    X(CodigoConveniado,       Longo,    "Codigo do Conveniado",        1)  \
    X(TipoMovimento,          Texto,    "Tipo do Movimento",           1)  \
    X(Placa,                  Texto,    "Placa",                       1)  \
    X(Referencia,             Texto,    "Referencia",                  1)  \
    X(Emitente,               Texto,    "Emitente",                    1)  \
    X(NumeroCupom,            Longo,    "Numero do Cupom",             1)  \
    X(ValorDescontoUnitario,  Moeda,    "Valor Desconto Unitario",     1)  \
    X(NumeroMovimentoCaixa,   Longo,    "Numero do Movimento Caixa",   1)  \
    X(Situacao,               Inteiro,  "Situacao",                    1)  \
    X(Ilha,                   Inteiro,  "Ilha",                        1)  \
    X(Origem,                 Texto,    "Origem",                      1)  \
    X(DataConferencia,        Data,     "Data da Conferencia",         1)  \
    X(Ordem,                  Inteiro,  "Ordem",                       1)  \
    X(Kilometragem,           Moeda,    "Kilometragem",                1)  \
    X(CodigoEcf,              Inteiro,  "Codigo da Ecf",               2)

class cMovimentoNotaAbastecimento : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoNotaAbastecimento, KVT_COLUNAS_cMovimentoNotaAbastecimento)

    // The amount of the customer's open fuelling notes in the company.
    kvt::Currency TotalizaCliente(int pEmpresa, int pCodigoCliente);
    // The customer's open lines whose fuelling date (conference date when pConferida) lies in the
    // range; company 0: every company.
    kvt::Currency TotalizaValorCliente(int pEmpresa, int pCodigoCliente, const QDate& pDataInicial,
                                       const QDate& pDataFinal, bool pConferida);
    // The same for every customer at once (customers without lines are not in the answer), in
    // one grouped query.
    std::map<qint64, kvt::Currency> TotalizaValorClientes(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                          bool pConferida);
    // The earliest and the latest fuelling date of the open lines; company 0: every company. A
    // null date when there is none.
    QDate BuscaPrimeiraData(int pEmpresa);
    QDate BuscaUltimaData(int pEmpresa);
    // The fuelling date of each customer's oldest open line, in one grouped query; company 0:
    // every company.
    std::map<qint64, QDate> BuscaPrimeiraDataClientes(int pEmpresa);
    // The vehicle of a note (Placa, Referencia and Kilometragem of this record) into every line of
    // the note; false when no line has that key.
    bool AlterarKilometragem(int pEmpresa, int pCodigoCliente, const QDate& pDataAbastecimento, qint64 pNumeroNota,
                             const QString& pPeriodo);
    // The notes of the day, shift (text "1" to "4") and cash type (text "1" to "3").
    kvt::Currency TotalizaTipoMovimento(int pEmpresa, const QDate& pDataAbastecimento, const QString& pPeriodo,
                                        const QString& pTipoMovimento);
};
