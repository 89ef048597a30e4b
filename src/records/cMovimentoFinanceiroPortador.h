#pragma once
// The financial movements (table MovimentoFinanceiro): one row per money movement of a
// financial holder, read by the cash-flow report. Numbers run per company and date.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoFinanceiroPortador(X)                                        \
    X(Empresa,                     Inteiro,  "Empresa",                           1)  \
    X(Data,                        Data,     "Data",                              1)  \
    X(NumeroMovimento,             Inteiro,  "Numero do Movimento",               1)  \
    X(Valor,                       Moeda,    "Valor",                             1)  \
    X(NumeroDocumento,             Texto,    "Numero do Documento",               1)  \
    X(CodigoHistorico,             Inteiro,  "Codigo do Historico",               1)  \
    X(Complemento,                 Texto,    "Complemento",                       1)  \
    X(NumeroContaDebito,           Texto,    "Numero da Conta Debito",            1)  \
    X(NumeroContaCredito,          Texto,    "Numero da Conta Credito",           1)  \
    X(CodigoPortador,              Inteiro,  "Codigo do Portador",                1)  \
    X(CodigoUsuario,               Inteiro,  "Codigo do Usuario",                 1)  \
    X(Periodo,                     Inteiro,  "Periodo",                           1)  \
    X(DadosInterno,                Texto,    "Dados Interno",                     1)  \
    X(CodigoLancamentoFinanceiro,  Inteiro,  "Codigo do Lancamento Financeiro",   1)  \
    X(DataDigitacao,               Data,     "Data da Digitacao",                 1)  \
    X(HoraDigitacao,               Hora,     "Hora da Digitacao",                 1)  \
    X(HoraInicial,                 Hora,     "Hora Inicial",                      1)  \
    X(HoraFinal,                   Hora,     "Hora Final",                        1)

class cMovimentoFinanceiroPortador : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoFinanceiroPortador, KVT_COLUNAS_cMovimentoFinanceiroPortador)

    // Inserts the movement under the next number of its company and date (NumeroMovimento).
    bool Incluir();
    // The movement a posting wrote, found by its content: company, date, period, complement and
    // document number; `dadosInterno`, when given, must match as well (the origin of the
    // movement). The standard entry, account and side are those of the posting that wrote it and
    // are not needed to tell it apart.
    bool LocalizarMovimento(int pEmpresa, const QDate& pData, int pPeriodo, int pLancamento,
                            const QString& pComplemento, const QString& pNumeroDocumento,
                            const QString& pConta, const QString& pLado,
                            const QString& dadosInterno = QString());
    // Rows deleted (0 when there was none), -1 when the database failed.
    int ExcluirMovimento(int pEmpresa, const QDate& pData, int pNumeroMovimento);
    bool Excluir(int pEmpresa, const QDate& pData, int pNumeroMovimento)
    {
        return ExcluirMovimento(pEmpresa, pData, pNumeroMovimento) > 0;
    }
};
