#pragma once
// Fuel sold on fiscal documents other than the ECF's coupons (invoices, consumer notes): per
// company, date, document and fuel, the litres and their value. They count as fuel already
// covered when the complementary coupon compares the pumps with the coupons.

#include "records/registro.h"

#define KVT_COLUNAS_cDocumentoFiscalCombustivel(X)                         \
    X(Empresa,          Inteiro,  "Empresa",              1)               \
    X(Data,             Data,     "Data",                 1)               \
    X(NumeroDocumento,  Longo,    "Numero do Documento",  1)               \
    X(TipoCombustivel,  Texto,    "Tipo de Combustivel",  1)               \
    X(Quantidade,       Moeda,    "Quantidade",           1)               \
    X(ValorTotal,       Moeda,    "Valor Total",          1)

class cDocumentoFiscalCombustivel : public kvt::records::Registro {
public:
    KVT_REGISTRO(cDocumentoFiscalCombustivel, KVT_COLUNAS_cDocumentoFiscalCombustivel)

    // Litres and value of the fuel's documents in the range (the two numbers after the dates
    // narrow nothing when 0).
    kvt::Currency TotalizaQuantidadeCombustivel(int pEmpresa, const QString& pTipoCombustivel, const QDate& pDataInicial,
                                                const QDate& pDataFinal, int pDocumentoInicial, int pDocumentoFinal);
    kvt::Currency TotalizaValorCombustivel(int pEmpresa, const QString& pTipoCombustivel, const QDate& pDataInicial,
                                           const QDate& pDataFinal, int pDocumentoInicial, int pDocumentoFinal);

private:
    kvt::Currency total(const QString& coluna, int pEmpresa, const QString& pTipoCombustivel, const QDate& pDataInicial,
                        const QDate& pDataFinal, int pDocumentoInicial, int pDocumentoFinal);
};
