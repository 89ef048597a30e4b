#pragma once
// Users of the program: situation "A" active or "I" inactive, access level 1 (most rights) to 5,
// the password in its stored form.

#include "records/registro.h"

#define KVT_COLUNAS_cUsuario(X)                    \
    X(Codigo,       Inteiro,  "Codigo",        1)  \
    X(Nome,         Texto,    "Nome",          1)  \
    X(Situacao,     Texto,    "Situacao",      1)  \
    X(Senha,        Texto,    "Senha",         1)  \
    X(NivelAcesso,  Inteiro,  "Nivel Acesso",  1)

class cUsuario : public kvt::records::Registro {
public:
    KVT_REGISTRO(cUsuario, KVT_COLUNAS_cUsuario)
};
