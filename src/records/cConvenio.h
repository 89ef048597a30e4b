#pragma once
// The customer agreements (kept by the master-data program): a code and a name each; the members
// of each are in Cliente_Conveniado, and a customer names its agreement in Codigo do Convenio.

#include "records/registro.h"

#define KVT_COLUNAS_cConvenio(X)           \
    X(Codigo,  Longo,  "Codigo",  44)  \
    X(Nome,    Texto,  "Nome",    44)

class cConvenio : public kvt::records::Registro {
public:
    KVT_REGISTRO(cConvenio, KVT_COLUNAS_cConvenio)
};
