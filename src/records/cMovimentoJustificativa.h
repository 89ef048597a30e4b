#pragma once
// Why an operation was done: one row per justification typed by an operator (the cancelled shop
// line keeps its code in [Numero da Justificativa]). The database numbers the rows.

#include "records/registro.h"

#define KVT_COLUNAS_cMovimentoJustificativa(X)                          \
    X(Codigo,             Contador, "Codigo",                  1)       \
    X(Data,               Data,     "Data",                    1)       \
    X(Hora,               Hora,     "Hora",                    1)       \
    X(Operacao,           Texto,    "Operacao",                1)       \
    X(CodigoUsuario,      Inteiro,  "Codigo do Usuario",       1)       \
    X(Formulario,         Texto,    "Formulario",              1)       \
    X(Computador,         Texto,    "Computador",              1)       \
    X(Justificativa,      Memo,     "Justificativa",           1)       \
    X(CodigoFuncionario,  Inteiro,  "Codigo do Funcionario",   1)       \
    X(Complemento,        Texto,    "Complemento",             1)

class cMovimentoJustificativa : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMovimentoJustificativa, KVT_COLUNAS_cMovimentoJustificativa)
};
