#pragma once
// The station's products under the codes of the Ticket Car Smart network: one row per product
// sold through that network (its own code and the network's).

#include "records/registro.h"

#define KVT_COLUNAS_cTicketCarDePara(X)        \
    X(CodigoAC,   Longo,  "Codigo AC",   1)    \
    X(CodigoTCS,  Longo,  "Codigo TCS",  1)

class cTicketCarDePara : public kvt::records::Registro {
public:
    KVT_REGISTRO(cTicketCarDePara, KVT_COLUNAS_cTicketCarDePara)
};
