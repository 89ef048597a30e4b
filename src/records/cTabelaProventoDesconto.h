#pragma once
// The catalogue of earnings ("P") and deductions ("D") of the payroll, common to all companies.
// `Base para Calculo` lists, in five-character slots each holding a code and its "@", the items
// whose amounts make this item's base.

#include "records/registro.h"

#define KVT_COLUNAS_cTabelaProventoDesconto(X)                              \
    X(Codigo,              Inteiro,  "Codigo",               1)  \
    X(Nome,                Texto,    "Nome",                 1)  \
    X(ProventoOuDesconto,  Texto,    "Provento ou Desconto", 1)  \
    X(Automatico,          Logico,   "Automatico",           1)  \
    X(BaseCalculo,         Texto,    "Base para Calculo",    1)  \
    X(Fracao,              Inteiro,  "Fracao",               1)  \
    X(Percentual,          Moeda,    "Percentual",           1)  \
    X(Valor,               Moeda,    "Valor",                1)

class cTabelaProventoDesconto : public kvt::records::Registro {
public:
    KVT_REGISTRO(cTabelaProventoDesconto, KVT_COLUNAS_cTabelaProventoDesconto)

    bool Provento() const { return ProventoOuDesconto == QLatin1String("P"); }
};
