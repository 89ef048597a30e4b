#pragma once
// The cheques the bank returned unpaid and the drawer has not paid yet. A returned cheque is
// usually copied from its settled row, which stays where it is.

#include "records/registro.h"

#define KVT_COLUNAS_DEVOLVIDO_(X)                                                   \
    X(Empresa,            Inteiro,  "Empresa",               43)                    \
    X(DataDigitacao,      Data,     "Data de Digitacao",     43)                    \
    X(DataEmissao,        Data,     "Data de Emissao",       43)                    \
    X(CodigoBanco,        Inteiro,  "Codigo do Banco",       43)                    \
    X(NumeroConta,        Texto,    "Numero da Conta",       43)                    \
    X(NumeroCheque,       Texto,    "Numero do Cheque",      43)                    \
    X(Periodo,            Texto,    "Periodo",               43)                    \
    X(TipoMovimento,      Texto,    "Tipo do Movimento",     43)                    \
    X(Valor,              Moeda,    "Valor",                 43)                    \
    X(DataVencimento,     Data,     "Data do Vencimento",    43)                    \
    X(Emitente,           Texto,    "Emitente",              43)                    \
    X(OrdemDigitacao,     Inteiro,  "Ordem da Digitacao",    43)                    \
    X(CodigoBarra1,       Texto,    "Codigo de Barra 1",     43)                    \
    X(CodigoBarra2,       Texto,    "Codigo de Barra 2",     43)                    \
    X(CodigoBarra3,       Texto,    "Codigo de Barra 3",     43)                    \
    X(BancoAgencia,       Texto,    "Banco Agencia",         43)                    \
    X(DataDevolucao,      Data,     "Data da Devolucao",     43)                    \
    X(MotivoDevolucao,    Texto,    "Motivo da Devolucao",   43)

#define KVT_COLUNAS_cMovimentoChequeDevolvido(X)                                    \
    KVT_COLUNAS_DEVOLVIDO_(X)                                                       \
    X(Situacao,           Inteiro,  "Situacao",              43)                    \
    X(CPFCNPJ,            Texto,    "CPF CNPJ",              43)

class cMovimentoChequeDevolvido : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoChequeDevolvido, KVT_COLUNAS_cMovimentoChequeDevolvido)

    // Whether a returned cheque of that key is stored.
    bool ExisteCheque(int pEmpresa, const QDate& pDataEmissao, const QString& pConta, const QString& pCheque);
    // The drawer last recorded for the account; "" when none.
    QString BuscaEmitente(const QString& pConta);
    // The highest typing order of the company's returned cheques of that date, shift and cash
    // type; 0 when none.
    int BuscaOrdemDigitacao(int pEmpresa, const QDate& pDataEmissao, const QString& pPeriodo,
                            const QString& pTipoMovimento);
    // The sum of those returned cheques.
    kvt::Currency TotalizaValor(int pEmpresa, const QDate& pDataEmissao, const QString& pPeriodo,
                                const QString& pTipoMovimento);
};
