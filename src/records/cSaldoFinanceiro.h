#pragma once
// The balances of the financial accounts as the financial program closes them: per company,
// account and holder (Codigo do Tipo de Movimento; 0 for all holders together), the balance at a
// date. Only read here.

#include "platform/currency.h"
#include "records/registro.h"

#include <QDate>
#include <QString>
#include <map>

#define KVT_COLUNAS_cSaldoFinanceiro(X)                                        \
    X(Empresa,              Inteiro,  "Empresa",                       44)  \
    X(CodigoConta,          Texto,    "Codigo da Conta",               44)  \
    X(CodigoTipoMovimento,  Inteiro,  "Codigo do Tipo de Movimento",   44)  \
    X(Data,                 Data,     "Data",                          44)  \
    X(Saldo,                Moeda,    "Saldo",                         44)

class cSaldoFinanceiro : public kvt::records::Registro {
public:
    KVT_REGISTRO(cSaldoFinanceiro, KVT_COLUNAS_cSaldoFinanceiro)

    // The balance each account of the company held for that holder before `pData`: the latest
    // row dated before it, in one query; an account without one is not in the answer. Empty
    // when the database failed (`falhou` set).
    std::map<QString, kvt::Currency> BuscaSaldosAnteriores(int pEmpresa, int pTipoMovimento, const QDate& pData,
                                                          bool* falhou = nullptr);
};
