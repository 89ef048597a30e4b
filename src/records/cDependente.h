/*
 * Lays out a dependant's row as one column list, which the class below hands to the record macro.
 * The quoted column names are repeated in the key in cDependente.cpp, so renaming one of the key
 * columns means changing both places.
 */
#pragma once
// Dependants of an employee (family allowance of the payroll).

#include "records/registro.h"

#define KVT_COLUNAS_cDependente(X)                                       \
    X(Empresa,            Inteiro,  "Empresa",                1)  \
    X(CodigoFuncionario,  Inteiro,  "Codigo do Funcionario",  1)  \
    X(Codigo,             Inteiro,  "Codigo",                 1)  \
    X(Nome,               Texto,    "Nome",                   1)  \
    X(DataNascimento,     Data,     "Data de Nascimento",     1)  \
    X(Invalido,           Logico,   "Invalido",               1)

class cDependente : public kvt::records::Registro {
public:
    KVT_REGISTRO(cDependente, KVT_COLUNAS_cDependente)
};
