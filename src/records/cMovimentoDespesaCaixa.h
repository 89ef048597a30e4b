#pragma once
// The expenses paid in cash out of a shift's cash: one row per expense, under a number the
// company's payables and settlements share.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoDespesaCaixa(X)                                                \
    X(Empresa,                    Inteiro,  "Empresa",                               42)  \
    X(Registro,                   Longo,    "Registro",                              42)  \
    X(DataDigitacao,              Data,     "Data da Digitacao",                     42)  \
    X(DataMovimento,              Data,     "Data do Movimento",                     42)  \
    X(Periodo,                    Inteiro,  "Periodo",                               42)  \
    X(NumeroIlha,                 Inteiro,  "Numero da Ilha",                        42)  \
    X(TipoMovimento,              Inteiro,  "Tipo do Movimento",                     42)  \
    X(CodigoFornecedor,           Inteiro,  "Codigo do Fornecedor",                  42)  \
    X(Valor,                      Moeda,    "Valor",                                 42)  \
    X(NumeroDocumento,            Texto,    "Numero do Documento",                   42)  \
    X(CodigoConta,                Inteiro,  "Codigo da Conta",                       42)  \
    X(Complemento,                Texto,    "Complemento",                           42)  \
    X(ContaContabil,              Texto,    "Conta Contabil",                        42)  \
    X(NumeroMovimentoCaixa,       Longo,    "Numero do Movimento do Caixa",          42)  \
    X(NumeroMovimentoCaixaPista,  Longo,    "Numero do Movimento do Caixa Pista",    42)

class cMovimentoDespesaCaixa : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoDespesaCaixa, KVT_COLUNAS_cMovimentoDespesaCaixa)

    bool Alterar(int pEmpresa, int pRegistro) { return kvt::records::Registro::Alterar(pEmpresa, pRegistro); }
    bool Excluir(int pEmpresa, int pRegistro) { return kvt::records::Registro::Excluir(pEmpresa, pRegistro); }
    // The supplier's latest expense: the latest movement date, the highest number among them.
    bool LocalizarUltimoFornecedor(int pEmpresa, int pFornecedor);
    // The number to propose for a new expense: one past the highest of the company's expenses,
    // payables and settlements, which share one numbering.
    int BuscaProximoRegistro(int pEmpresa);
    // Which of the three tables already uses the number: 1 an expense, 2 a payable, 3 a
    // settlement, 0 none (-1 when the database failed).
    int RegistroEmUso(int pEmpresa, int pRegistro);

    // The expenses of the movement date, shift and cash type.
    kvt::Currency TotalizaValor(int pEmpresa, const QDate& pDataMovimento, int pPeriodo, int pTipoMovimento);
};
