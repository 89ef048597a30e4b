#pragma once
// The last condition of each lookup screen, offered again when the screen is next opened.

#include "records/registro.h"

#define KVT_COLUNAS_cConfiguracaoPesquisa(X)   \
    X(Programa,  Texto,  "Programa",  1)        \
    X(Campo,     Texto,  "Campo",     1)        \
    X(Operador,  Texto,  "Operador",  1)        \
    X(Condicao,  Texto,  "Condicao",  1)

class cConfiguracaoPesquisa : public kvt::records::Registro {
public:
    KVT_REGISTRO(cConfiguracaoPesquisa, KVT_COLUNAS_cConfiguracaoPesquisa)
};
