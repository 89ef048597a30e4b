#pragma once
// The members of a customer agreement: the people or vehicles a customer with an agreement buys
// for, listed under the agreement's code (the customer's TipoCliente).

#include "records/registro.h"

#define KVT_COLUNAS_cClienteConveniado(X)                                   \
    X(CodigoConvenio,    Longo,  "Codigo do Convenio",     1)  \
    X(CodigoConveniado,  Longo,  "Codigo do Conveniado",   1)  \
    X(Nome,              Texto,  "Nome",                   40)

class cClienteConveniado : public kvt::records::Registro {
public:
    KVT_REGISTRO(cClienteConveniado, KVT_COLUNAS_cClienteConveniado)
};
