#pragma once
// The days on which the station's automatic end of day printed its Redução Z: one row a day
// keeps the automatic Z to once a day.

#include "records/registro.h"

#define KVT_COLUNAS_cReducaoZ(X) \
    X(Data, Data, "Data", 1)

class cReducaoZ : public kvt::records::Registro {
public:
    KVT_REGISTRO(cReducaoZ, KVT_COLUNAS_cReducaoZ)
};
