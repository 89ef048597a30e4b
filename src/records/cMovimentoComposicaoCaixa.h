#pragma once
// The cash composition of a shift: one row per company, date, period, island, cash type (1 fuel,
// 2 oils and sundries, 3 convenience store) and kind of line (Composicao_Caixa), with its amount.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoComposicaoCaixa(X)                                        \
    X(Empresa,               Inteiro,  "Empresa",                        1)  \
    X(Data,                  Data,     "Data",                           1)  \
    X(Periodo,               Inteiro,  "Periodo",                        1)  \
    X(NumeroIlha,            Inteiro,  "Numero da Ilha",                 1)  \
    X(TipoMovimento,         Inteiro,  "Tipo do Movimento",              1)  \
    X(CodigoFuncionario,     Inteiro,  "Codigo do Funcionario",          1)  \
    X(CodigoComposicao,      Inteiro,  "Codigo da Composicao",           1)  \
    X(Valor,                 Moeda,    "Valor",                          1)  \
    X(NumeroMovimentoCaixa,  Longo,    "Numero do Movimento do Caixa",   1)

class cMovimentoComposicaoCaixa : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoComposicaoCaixa, KVT_COLUNAS_cMovimentoComposicaoCaixa)

    // Whether a composition is recorded for the shift key.
    bool ExisteComposicao(int pEmpresa, const QDate& pData, int pNumeroIlha, int pPeriodo, int pTipoMovimento);
    // Deletes every line of one composition; false when the database refused.
    bool ExcluirComposicao(int pEmpresa, const QDate& pData, int pNumeroIlha, int pPeriodo, int pTipoMovimento);
};
