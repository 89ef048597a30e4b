#pragma once
// The kinds of line of a cash composition (cash, cheques, cards …), in their display order.

#include "records/registro.h"

#define KVT_COLUNAS_cComposicaoCaixa(X)                          \
    X(Codigo,         Inteiro,  "Codigo",         1)  \
    X(Nome,           Texto,    "Nome",           1)  \
    X(Configuracao,   Texto,    "Configuracao",   1)  \
    X(Ordem,          Inteiro,  "Ordem",          1)  \
    X(Ativo,          Logico,   "Ativo",          1)

class cComposicaoCaixa : public kvt::records::Registro {
public:
    KVT_REGISTRO(cComposicaoCaixa, KVT_COLUNAS_cComposicaoCaixa)
};
