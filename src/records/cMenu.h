#pragma once
// Menu items of each user, by menu type (CA, CO, GR, MO, RE); Menu is the caption
// the program catalogue knows.

#include "records/registro.h"

#define KVT_COLUNAS_cMenu(X)              \
    X(Usuario,  Inteiro,  "Usuario",  1)  \
    X(Tipo,     Texto,    "Tipo",     1)  \
    X(Menu,     Texto,    "Menu",     1)

class cMenu : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMenu, KVT_COLUNAS_cMenu)
};
