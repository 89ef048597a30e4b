#pragma once
// The standard observations the shortage screen offers beside free text.

#include "records/registro.h"

#define KVT_COLUNAS_cObservacao(X)                      \
    X(Codigo,      Inteiro,  "Codigo",        43)  \
    X(Observacao,  Texto,    "Observacao",    43)

class cObservacao : public kvt::records::Registro {
public:
    KVT_REGISTRO(cObservacao, KVT_COLUNAS_cObservacao)
};
