#pragma once
// The vouchers a shift's cash desk issued or received instead of money (a fuelling note, a cheque,
// an expense, a staff voucher, another document), one per company, date, shift, island, kind of
// cash and document number.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoValeCaixa(X)                                        \
    X(Empresa,              Inteiro,  "Empresa",                   43)  \
    X(Data,                 Data,     "Data",                      43)  \
    X(Periodo,              Inteiro,  "Periodo",                   43)  \
    X(NumeroIlha,           Inteiro,  "Numero da Ilha",            43)  \
    X(TipoMovimento,        Inteiro,  "Tipo do Movimento",         43)  \
    X(CodigoFuncionario,    Inteiro,  "Codigo do Funcionario",     43)  \
    X(TipoVale,             Inteiro,  "Tipo do Vale",              43)  \
    X(TipoDocumento,        Inteiro,  "Tipo do Documento",         43)  \
    X(NumeroDocumento,      Texto,    "Numero do Documento",       43)  \
    X(Valor,                Moeda,    "Valor",                     43)  \
    X(Observacao,           Texto,    "Observacao",                43)

class cMovimentoValeCaixa : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoValeCaixa, KVT_COLUNAS_cMovimentoValeCaixa)

    // Rewrites the voucher of the former key with every property, its key included.
    bool Alterar(int pEmpresa, const QDate& pData, int pPeriodo, int pIlha, int pTipoMovimento, const QString& pDocumento)
    {
        return alterarComChave({pEmpresa, pData, pPeriodo, pIlha, pTipoMovimento, pDocumento});
    }
    // The vouchers of one shift, island and kind of cash, in key order.
    kvt::db::Recordset ValesDoCaixa(int pEmpresa, const QDate& pData, int pPeriodo, int pIlha, int pTipoMovimento);
};
