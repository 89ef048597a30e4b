#pragma once
// Corrected Mapa Resumo: one row per company and day, with the day's product sales on the fiscal
// printer and its fuel sales, read by the correction sheet.

#include "records/registro.h"

#define KVT_COLUNAS_cMapaResumoCorrecao(X)                                               \
    X(Empresa,                  Inteiro,  "Empresa",                       1)  \
    X(Data,                     Data,     "Data",                          1)  \
    X(ContadorReducoesZ,        Longo,    "Contador de Reducoes Z",        1)  \
    X(ContagemOperacaoFinal,    Longo,    "Contagem de Operacao Final",    1)  \
    X(TotalizadorGeralInicial,  Moeda,    "Totalizador Geral Inicial",     1)  \
    X(TotalizadorGeralFinal,    Moeda,    "Totalizador Geral Final",       1)  \
    X(CancelamentoItem,         Moeda,    "Cancelamento de Item",          1)  \
    X(ValorContabil,            Moeda,    "Valor Contabil",                1)  \
    X(IsentasNaoTributadas,     Moeda,    "Isentas Nao Tributadas",        1)  \
    X(SubstituicaoTributaria,   Moeda,    "Substituicao Tributaria",       1)  \
    X(ICMS17,                   Moeda,    "ICMS 17",                       1)  \
    X(ValorProduto,             Moeda,    "Valor Produto",                 1)  \
    X(ValorCombustivel,         Moeda,    "Valor Combustivel",             1)

class cMapaResumoCorrecao : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMapaResumoCorrecao, KVT_COLUNAS_cMapaResumoCorrecao)
};
