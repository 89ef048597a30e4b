#pragma once
// The customer groups: a customer's group (Cliente's `Codigo do Grupo de Cliente`, a group when it
// is above 1) shares the group's price rules (cDescontoGrupoCliente).

#include "records/registro.h"

#define KVT_COLUNAS_cGrupoCliente(X)          \
    X(Codigo,  Inteiro,  "Codigo",  43)        \
    X(Nome,    Texto,    "Nome",    43)

class cGrupoCliente : public kvt::records::Registro {
public:
    KVT_REGISTRO(cGrupoCliente, KVT_COLUNAS_cGrupoCliente)
};
