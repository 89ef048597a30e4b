#pragma once
// The cheques the station itself writes on its bank accounts, one row per cheque. Registering,
// printing or settling a cheque here posts nothing to payables, the cash book or the bank.
//
// Situacao: "A" open, "B" settled, "C" cancelled. Tipo do Cheque: 1 single sheet, 2 continuous
// form. Cheque em Posse: 0 not stated, 1 payee, 2 office, 3 forecourt.

#include "records/registro.h"

#define KVT_COLUNAS_cChequeFolha(X)                                      \
    X(Empresa,         Inteiro,  "Empresa",             1)  \
    X(Numero,          Texto,    "Numero",              1)  \
    X(Data,            Data,     "Data",                1)  \
    X(Valor,           Moeda,    "Valor",               1)  \
    X(Nome,            Texto,    "Nome",                1)  \
    X(Historico,       Texto,    "Historico",           1)  \
    X(Situacao,        Texto,    "Situacao",            1)  \
    X(DataVencimento,  Data,     "Data de Vencimento",  1)  \
    X(DataBaixa,       Data,     "Data da Baixa",       1)  \
    X(TipoCheque,      Inteiro,  "Tipo do Cheque",      1)  \
    X(NumeroConta,     Texto,    "Numero da Conta",     1)  \
    X(ChequePosse,     Inteiro,  "Cheque em Posse",     1)

class cChequeFolha : public kvt::records::Registro {
public:
    KVT_REGISTRO(cChequeFolha, KVT_COLUNAS_cChequeFolha)

    bool LocalizarCodigo(int pEmpresa, const QDate& pData, const QString& pNumero)
    {
        return kvt::records::Registro::LocalizarCodigo(pEmpresa, pData, pNumero);
    }
    // The moves walk the company of the last find in key order (date, then number).
    bool LocalizarPrimeiro() { return kvt::records::Registro::LocalizarPrimeiro(Empresa); }
    bool LocalizarAnterior() { return kvt::records::Registro::LocalizarAnterior(); }
    bool LocalizarProximo() { return kvt::records::Registro::LocalizarProximo(); }
    bool LocalizarUltimo(int pEmpresa) { return kvt::records::Registro::LocalizarUltimo(pEmpresa); }
    // Rewrites the row of that key with every property; the key itself may change.
    bool Alterar(int pEmpresa, const QDate& pData, const QString& pNumero)
    {
        return kvt::records::Registro::Alterar(pEmpresa, pData, pNumero);
    }
    bool Excluir(int pEmpresa, const QDate& pData, const QString& pNumero)
    {
        return kvt::records::Registro::Excluir(pEmpresa, pData, pNumero);
    }
    // The number the next cheque of the company's bank account is to bear: the account's highest
    // number plus one (1 for an account without cheques).
    qint64 BuscaProximoNumero(int pEmpresa, const QString& pConta);
};
