#pragma once
// The live state of one nozzle as the pump-automation program keeps it: the current totalizer,
// the state text ("AUTORIZADA", "ABASTECEND" ...) and the running amount of a fuelling.

#include "records/registro.h"

#define KVT_COLUNAS_cSituacaoBico(X)                      \
    X(Empresa,     Inteiro,  "Empresa",      1)           \
    X(Bico,        Inteiro,  "Bico",         1)           \
    X(Encerrante,  Moeda,    "Encerrante",   1)           \
    X(Situacao,    Texto,    "Situacao",     1)           \
    X(Valor,       Moeda,    "Valor",        1)

class cSituacaoBico : public kvt::records::Registro {
public:
    KVT_REGISTRO(cSituacaoBico, KVT_COLUNAS_cSituacaoBico)
};
