#pragma once
// Standard entries of the cash ledger: per company, the code a ledger row carries, its name, and
// whether the cash report names an entry (ImprimeContaEntrada) or an exit (ImprimeContaSaida) by
// its account or by the standard entry itself.

#include "records/registro.h"

#define KVT_COLUNAS_cLancamentoPadrao(X)                               \
    X(Empresa,              Inteiro,  "Empresa",              1)       \
    X(Codigo,               Inteiro,  "Codigo",               1)       \
    X(Nome,                 Texto,    "Nome",                 1)       \
    X(ImprimeContaEntrada,  Logico,   "ImprimeContaEntrada",  1)       \
    X(ImprimeContaSaida,    Logico,   "ImprimeContaSaida",    1)

class cLancamentoPadrao : public kvt::records::Registro {
public:
    KVT_REGISTRO(cLancamentoPadrao, KVT_COLUNAS_cLancamentoPadrao)
};
