#pragma once
// The company cash book (table Movimento_Caixa): manual entries and the automatic ones other
// screens post through the integration table.
//
// Entry numbers run per company; the insert takes the next one inside the caller's transaction,
// under a unique index, so two workstations never get the same number.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoFinanceiro(X)                                        \
    X(Empresa,              Inteiro,  "Empresa",                       1)  \
    X(Data,                 Data,     "Data",                          1)  \
    X(NumeroMovimento,      Longo,    "Numero do Movimento",           1)  \
    X(Valor,                Moeda,    "Valor",                         1)  \
    X(NumeroDocumento,      Texto,    "Numero do Documento",           1)  \
    X(CodigoHistorico,      Inteiro,  "Codigo do Historico",           1)  \
    X(Complemento,          Texto,    "Complemento",                   1)  \
    X(NumeroContaDebito,    Texto,    "Numero da Conta Debito",        1)  \
    X(NumeroContaCredito,   Texto,    "Numero da Conta Credito",       1)  \
    X(CodigoTipoMovimento,  Inteiro,  "Codigo do Tipo de Movimento",   1)  \
    X(FluxoCaixa,           Logico,   "Fluxo de Caixa",                1)  \
    X(CodigoUsuario,        Inteiro,  "Codigo do Usuario",             1)

class cMovimentoFinanceiro : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoFinanceiro, KVT_COLUNAS_cMovimentoFinanceiro)

    // Inserts the entry under the company's next number and answers it (NumeroMovimento holds
    // it too); 0 when the insert failed.
    int Incluir();
    // The number a new entry of the company would get.
    int BuscaProximoNumero(int pEmpresa);
    // Deletes one entry: the rows deleted (0 when there was none), -1 when the database failed.
    int ExcluirMovimento(int pEmpresa, const QDate& pData, int pNumeroMovimento);
    bool Excluir(int pEmpresa, const QDate& pData, int pNumeroMovimento)
    {
        return ExcluirMovimento(pEmpresa, pData, pNumeroMovimento) > 0;
    }
};
