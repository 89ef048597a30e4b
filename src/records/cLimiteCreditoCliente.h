#pragma once
// The credit a customer is granted in the register and the days an overdue bill is tolerated.

#include "records/registro.h"

#define KVT_COLUNAS_cLimiteCreditoCliente(X)                          \
    X(CodigoCliente,   Longo,    "Codigo do Cliente",    1)  \
    X(LimiteCredito,   Moeda,    "Limite de Credito",    1)  \
    X(DiasTolerancia,  Inteiro,  "Dias de Tolerancia",   1)

class cLimiteCreditoCliente : public kvt::records::Registro {
public:
    KVT_REGISTRO(cLimiteCreditoCliente, KVT_COLUNAS_cLimiteCreditoCliente)
};
