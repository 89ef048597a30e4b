#pragma once
// The dipstick conversion table of a company: per whole centimetre of reading, the litres in a
// tank of 10, 15, 20 and 30 thousand litres.
#include "records/registro.h"

#define KVT_COLUNAS_cConversaoMedicaoCombustivel(X)                      \
    X(Empresa,          Inteiro,  "Empresa",              1)             \
    X(Medida,           Inteiro,  "Medida",               1)             \
    X(MedicaoTanque10,  Moeda,    "Medicao Tanque 10",    1)             \
    X(MedicaoTanque15,  Moeda,    "Medicao Tanque 15",    1)             \
    X(MedicaoTanque20,  Moeda,    "Medicao Tanque 20",    1)             \
    X(MedicaoTanque30,  Moeda,    "Medicao Tanque 30",    1)

class cConversaoMedicaoCombustivel : public kvt::records::Registro {
public:
    KVT_REGISTRO(cConversaoMedicaoCombustivel, KVT_COLUNAS_cConversaoMedicaoCombustivel)
};
