#pragma once
// The open trade bills (duplicatas) of the credit customers, one row per bill until it is settled.

#include "records/registro.h"

#define KVT_COLUNAS_cDuplicataReceber(X)                                           \
    X(Empresa,             Inteiro,  "Empresa",                   1)  \
    X(NumeroDocumento,     Longo,    "Numero do Documento",       1)  \
    X(CodigoCliente,       Longo,    "Codigo do Cliente",         1)  \
    X(DataEmissao,         Data,     "Data de Emissao",           1)  \
    X(DataPeriodoInicial,  Data,     "Data do Periodo Inicial",   1)  \
    X(DataPeriodoFinal,    Data,     "Data do Periodo Final",     1)  \
    X(NumeroDuplicata,     Texto,    "Numero da Duplicata",       20) \
    X(DataVencimento,      Data,     "Data do Vencimento",        1)  \
    X(ValorCustoBancario,  Moeda,    "Valor do Custo Bancario",   1)  \
    X(ValorVencimento,     Moeda,    "Valor do Vencimento",       1)  \
    X(NumeroMovimento,     Longo,    "Numero do Movimento",       1)  \
    X(Portador,            Texto,    "Portador",                  20)

class cDuplicataReceber : public kvt::records::Registro {
public:
    KVT_REGISTRO(cDuplicataReceber, KVT_COLUNAS_cDuplicataReceber)

    // Whether the customer has an open bill; the one due first is loaded (the caller compares its
    // due date with today).
    bool ExisteDuplicataVencida(int pCodigoCliente);
    // The amount of the customer's open bills in the company.
    kvt::Currency TotalizaCliente(int pEmpresa, int pCodigoCliente);
    // The next document number of the company, past its open and its settled bills. Taken by a
    // save under the bills' guard (receivables' TravaDuplicatas), so two stations never share one.
    int BuscaProximoNumeroDocumento(int pEmpresa);
    // Whether an open bill of the company carries that bank number.
    bool LocalizarNumeroDuplicata(int pEmpresa, const QString& pNumeroDuplicata);
    // The highest bank number the holder's bills of the company carry, open or settled, read as
    // a number ("10" is above "9"); 0 when none.
    qint64 BuscaUltimoNumeroDuplicata(int pEmpresa, const QString& pPortador);
    // The earliest and the latest due date of the open bills of the company (0: every company);
    // a null date when there is none.
    QDate BuscaMenorDataVencimento(int pEmpresa);
    QDate BuscaMaiorDataVencimento(int pEmpresa);
};
