#pragma once
// The card register: one row per card brand and operation ("VISA CREDITO", "MAESTRO DEBITO" ...),
// with the brand's administration fee (percent) and the days from sale to credit. Kept by the
// master-data program; the sale screens find a card by its name.

#include "records/registro.h"

#define KVT_COLUNAS_cCartaoCredito(X)                                       \
    X(Codigo,             Inteiro,  "Codigo",                 1)  \
    X(Nome,               Texto,    "Nome",                   1)  \
    X(TaxaAdministracao,  Moeda,    "Taxa de Administracao",  1)  \
    X(DiasVencimento,     Inteiro,  "Dias de Vencimento",     1)

class cCartaoCredito : public kvt::records::Registro {
public:
    KVT_REGISTRO(cCartaoCredito, KVT_COLUNAS_cCartaoCredito)
};
