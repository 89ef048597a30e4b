#pragma once
// Data-entry release window of a company per movement type (1 office, 2 forecourt,
// 3 convenience): the dates and periods in which movements may be typed.

#include "records/registro.h"

#define KVT_COLUNAS_cLiberacaoDigitacao(X)                 \
    X(Empresa,         Inteiro,  "Empresa",            1)  \
    X(DataInicial,     Data,     "Data Inicial",       1)  \
    X(DataFinal,       Data,     "Data Final",         1)  \
    X(PeriodoInicial,  Texto,    "Periodo Inicial",    1)  \
    X(PeriodoFinal,    Texto,    "Periodo Final",      1)  \
    X(TipoMovimento,   Inteiro,  "Tipo do Movimento",  1)

class cLiberacaoDigitacao : public kvt::records::Registro {
public:
    KVT_REGISTRO(cLiberacaoDigitacao, KVT_COLUNAS_cLiberacaoDigitacao)
};
