#pragma once
// The shift cash history: per company, date, shift, island and kind of cash one row that splits
// the shift's cash into twelve fixed money columns, with their total and the responsible employee.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoHistorico(X)                                          \
    X(Empresa,            Inteiro,  "Empresa",                  43)  \
    X(Data,               Data,     "Data",                     43)  \
    X(Periodo,            Inteiro,  "Periodo",                  43)  \
    X(NumeroIlha,         Inteiro,  "Numero da Ilha",           43)  \
    X(TipoMovimento,      Inteiro,  "Tipo do Movimento",        43)  \
    X(ChequePreDatado,    Moeda,    "Cheque Pre-Datado",        43)  \
    X(ChequeAVista,       Moeda,    "Cheque A Vista",           43)  \
    X(Dinheiro,           Moeda,    "Dinheiro",                 43)  \
    X(Nota,               Moeda,    "Nota",                     43)  \
    X(Dinners,            Moeda,    "Dinners",                  43)  \
    X(Amex,               Moeda,    "Amex",                     43)  \
    X(Visa,               Moeda,    "Visa",                     43)  \
    X(Hipercheque,        Moeda,    "Hipercheque",              43)  \
    X(Afericao,           Moeda,    "Afericao",                 43)  \
    X(Transferencia,      Moeda,    "Transferencia",            43)  \
    X(Assalto,            Moeda,    "Assalto",                  43)  \
    X(DespesaCaixa,       Moeda,    "Despesa do Caixa",         43)  \
    X(Total,              Moeda,    "Total",                    43)  \
    X(CodigoFuncionario,  Inteiro,  "Codigo do Funcionario",    43)

class cMovimentoHistorico : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoHistorico, KVT_COLUNAS_cMovimentoHistorico)

    // Rewrites the row of the former key with every property, its key included.
    bool Alterar(int pEmpresa, const QDate& pData, int pPeriodo, int pIlha, int pTipoMovimento)
    {
        return alterarComChave({pEmpresa, pData, pPeriodo, pIlha, pTipoMovimento});
    }
};
