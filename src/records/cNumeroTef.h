#pragma once
// The TEF transaction counter of each company; see cConfiguracao::BuscaProximoNumeroTef.

#include "records/registro.h"

#define KVT_COLUNAS_cNumeroTef(X)           \
    X(Empresa,  Inteiro,  "Empresa",  1)  \
    X(Numero,   Longo,    "Numero",   1)

class cNumeroTef : public kvt::records::Registro {
public:
    KVT_REGISTRO(cNumeroTef, KVT_COLUNAS_cNumeroTef)
};
