#pragma once
// The TEF transaction counter of a company that has no configuration row (the others count in
// Configuracao.[Numero Tef]); see cConfiguracao::BuscaProximoNumeroTef.

#include "records/registro.h"

#define KVT_COLUNAS_cNumeroTef(X)           \
    X(Empresa,  Inteiro,  "Empresa",  2)  \
    X(Numero,   Longo,    "Numero",   2)

class cNumeroTef : public kvt::records::Registro {
public:
    KVT_REGISTRO(cNumeroTef, KVT_COLUNAS_cNumeroTef)
};
