#pragma once
// Groups of companies (the stations one owner keeps on the shared database), kept by the
// master-data program: one row per member, with the group's code and name and the member's short
// name, which the group reports print as a column title.

#include "records/registro.h"

#define KVT_COLUNAS_cGrupoEmpresa(X)                     \
    X(Codigo,         Inteiro,  "Codigo",          40)  \
    X(Nome,           Texto,    "Nome",            40)  \
    X(Empresa,        Inteiro,  "Empresa",         40)  \
    X(NomeAbreviado,  Texto,    "Nome_Abreviado",  40)

class cGrupoEmpresa : public kvt::records::Registro {
public:
    KVT_REGISTRO(cGrupoEmpresa, KVT_COLUNAS_cGrupoEmpresa)

    // The group the company belongs to: Codigo and Nome of the group (and the member's row).
    bool LocalizarEmpresa(int pEmpresa);
    // The members of a group in company order: after each true, Empresa and NomeAbreviado.
    bool LocalizarPrimeiro(int pCodigo);
    bool LocalizarProximo(int pCodigo);
    bool LocalizarCodigo(int pCodigo, int pEmpresa);
};
