/*
 * Lays out a company's row as one column list, from which the record macro builds the class. Each
 * entry pairs the field used in code with the column used in SQL, and the two can differ.
 */
#pragma once
// Companies (stations) of the group.

#include "records/registro.h"

// The field UF is stored in the column "Estado", so a condition written in SQL must use the
// column's name.
#define KVT_COLUNAS_cEmpresa(X)                                \
    X(Codigo,             Inteiro,  "Codigo",              1)  \
    X(Nome,               Texto,    "Nome",                1)  \
    X(Endereco,           Texto,    "Endereco",            1)  \
    X(Bairro,             Texto,    "Bairro",              1)  \
    X(Cidade,             Texto,    "Cidade",              1)  \
    X(UF,                 Texto,    "Estado",              1)  \
    X(Cep,                Texto,    "CEP",                 1)  \
    X(Telefone,           Texto,    "Telefone",            1)  \
    X(CGC,                Texto,    "CGC",                 1)  \
    X(InscricaoEstadual,  Texto,    "Inscricao Estadual",  1)  \
    X(Contato,            Texto,    "Contato",             1)  \
    X(Distribuidora,      Texto,    "Distribuidora",       1)  \
    X(CodigoGlobal,       Inteiro,  "Codigo Global",       1)  \
    X(Inativo,            Logico,   "Inativo",             1)

class cEmpresa : public kvt::records::Registro {
public:
    KVT_REGISTRO(cEmpresa, KVT_COLUNAS_cEmpresa)
};
