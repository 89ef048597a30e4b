#pragma once
// Movements of the companies' bank accounts (written by the suite's bank program; this program
// only reads them): a credit is "C" in Debito ou Credito, anything else a debit.

#include "platform/currency.h"
#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoBancario(X)                                 \
    X(Empresa,          Inteiro,  "Empresa",                40)  \
    X(CodigoPortador,   Texto,    "Codigo do Portador",     40)  \
    X(Data,             Data,     "Data",                   40)  \
    X(NumeroMovimento,  Longo,    "Numero do Movimento",    40)  \
    X(Valor,            Moeda,    "Valor",                  40)  \
    X(DebitoCredito,    Texto,    "Debito ou Credito",      40)  \
    X(NumeroDocumento,  Texto,    "Numero do Documento",    40)  \
    X(CodigoHistorico,  Inteiro,  "Codigo do Historico",    40)  \
    X(Complemento,      Texto,    "Complemento",            40)

class cMovimentoBancario : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoBancario, KVT_COLUNAS_cMovimentoBancario)

    // Whether the bank account has any movement.
    bool LocalizarPortador(int pEmpresa, const QString& pPortador);
    // The balance carried into the date: the account's credits less its debits dated before it.
    kvt::Currency BuscaSaldoAnterior(int pEmpresa, const QString& pPortador, const QDate& pData);
};

// Standard histories of the bank movements (kept by the master-data program).
#define KVT_COLUNAS_cHistoricoPadrao(X)       \
    X(Codigo,  Inteiro,  "Codigo",   40)  \
    X(Nome,    Texto,    "Nome",     40)

class cHistoricoPadrao : public kvt::records::Registro {
public:
    KVT_REGISTRO(cHistoricoPadrao, KVT_COLUNAS_cHistoricoPadrao)
};

// The bank movements as the suite's bank program keeps them for its lookups (by the numeric
// account code), with the histories of each company.
#define KVT_COLUNAS_cMovimento_Bancario(X)                              \
    X(Empresa,          Inteiro,  "Empresa",                40)  \
    X(CodigoConta,      Inteiro,  "Codigo da Conta",        40)  \
    X(Data,             Data,     "Data",                   40)  \
    X(NumeroMovimento,  Longo,    "Numero do Movimento",    40)  \
    X(Valor,            Moeda,    "Valor",                  40)  \
    X(CodigoHistorico,  Inteiro,  "Codigo do Historico",    40)  \
    X(DebitoCredito,    Texto,    "Debito ou Credito",      40)  \
    X(Complemento,      Texto,    "Complemento",            40)  \
    X(NumeroDocumento,  Texto,    "Numero do Documento",    40)

class cMovimento_Bancario : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimento_Bancario, KVT_COLUNAS_cMovimento_Bancario)
};

#define KVT_COLUNAS_cHistorico(X)             \
    X(Empresa, Inteiro,  "Empresa",  40)  \
    X(Codigo,  Inteiro,  "Codigo",   40)  \
    X(Nome,    Texto,    "Nome",     40)

class cHistorico : public kvt::records::Registro {
public:
    KVT_REGISTRO(cHistorico, KVT_COLUNAS_cHistorico)
};

// The company's chart of accounts (kept by the master-data program): codes of 1, 2, 3, 5 or 9
// digits by level.
#define KVT_COLUNAS_cPlanoConta(X)                          \
    X(Empresa,        Inteiro,  "Empresa",          40)  \
    X(Codigo,         Texto,    "Codigo",           40)  \
    X(Nome,           Texto,    "Nome",             40)  \
    X(ContaReduzida,  Inteiro,  "Conta Reduzida",   40)  \
    X(CodigoGrupo,    Inteiro,  "Codigo do Grupo",  40)  \
    X(TipoConta,      Texto,    "Tipo da Conta",    40)

class cPlanoConta : public kvt::records::Registro {
public:
    KVT_REGISTRO(cPlanoConta, KVT_COLUNAS_cPlanoConta)

    // The company's account of that reduced code (the short code typed on the screens).
    bool LocalizarContaReduzida(int pEmpresa, int pContaReduzida);
};
