#pragma once
// The attendants' sales premium of a company and month (keyed by the month's first day): the
// month's sales target and three tiers of achievement index and premium percentage, the first
// the highest.

#include "records/registro.h"

#define KVT_COLUNAS_cTabelaPremiacao(X)                          \
    X(Empresa,           Inteiro,  "Empresa",             1)  \
    X(Data,              Data,     "Data",                1)  \
    X(MetaVenda,         Moeda,    "Meta Venda",          1)  \
    X(IndiceFaixa1,      Moeda,    "Indice Faixa1",       1)  \
    X(PercentualFaixa1,  Moeda,    "Percentual Faixa1",   1)  \
    X(IndiceFaixa2,      Moeda,    "Indice Faixa2",       1)  \
    X(PercentualFaixa2,  Moeda,    "Percentual Faixa2",   1)  \
    X(IndiceFaixa3,      Moeda,    "Indice Faixa3",       1)  \
    X(PercentualFaixa3,  Moeda,    "Percentual Faixa3",   1)

class cTabelaPremiacao : public kvt::records::Registro {
public:
    KVT_REGISTRO(cTabelaPremiacao, KVT_COLUNAS_cTabelaPremiacao)
};
