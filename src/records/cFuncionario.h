/*
 * Declares the employee record from a single column list, which the table definition in the .cpp
 * expands as well. The class adds no lookups or checks of its own, so rules such as which user an
 * employee is linked to are left to the code that fills the record.
 */
#pragma once
// Employees of a company; an employee who works the till is linked to a user.

#include "records/registro.h"

// Document numbers such as the CPF and the work card are text, which keeps leading zeros. The
// allowances and benefits are yes/no flags that carry no amount; the base salary is the one money
// column. The .cpp names the key and index columns by their quoted names, so a rename must be made
// there too.
#define KVT_COLUNAS_cFuncionario(X)                                              \
    X(Empresa,                  Inteiro,  "Empresa",                         1)  \
    X(Codigo,                   Inteiro,  "Codigo",                          1)  \
    X(Nome,                     Texto,    "Nome",                            1)  \
    X(Situacao,                 Texto,    "Situacao",                        1)  \
    X(CPF,                      Texto,    "CPF",                             1)  \
    X(Cargo,                    Texto,    "Cargo",                           1)  \
    X(Periodo,                  Inteiro,  "Periodo",                         1)  \
    X(CodigoUsuario,            Inteiro,  "Codigo do Usuario",               1)  \
    X(SenhaPonto,               Texto,    "Senha Ponto",                     1)  \
    X(SalarioBase,              Moeda,    "Salario Base",                    1)  \
    X(DataAdmissao,             Data,     "Data de Admissao",                1)  \
    X(AdicionalPericulosidade,  Logico,   "Adicional de Periculosidade",     1)  \
    X(AdicionalNoturno,         Logico,   "Adicional Noturno",               1)  \
    X(ValeTransporte,           Logico,   "Vale Transporte",                 1)  \
    X(SeguroVida,               Logico,   "Seguro de Vida",                  1)  \
    X(CestaBasica,              Logico,   "Cesta Basica",                    1)  \
    X(NumeroCarteiraTrabalho,   Texto,    "Numero da Carteira de Trabalho",  1)  \
    X(SerieCarteiraTrabalho,    Texto,    "Serie da Carteira de Trabalho",   1)

class cFuncionario : public kvt::records::Registro {
public:
    KVT_REGISTRO(cFuncionario, KVT_COLUNAS_cFuncionario)
};
