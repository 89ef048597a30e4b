#pragma once
// The start-up record (row 1): company and bank account of the previous run.

#include "records/registro.h"

#define KVT_COLUNAS_cConfiguracaoInicial(X)            \
    X(Codigo,         Inteiro,  "Codigo",          1)  \
    X(Empresa,        Inteiro,  "Empresa",         1)  \
    X(ContaBancaria,  Texto,    "Conta Bancaria",  1)  \
    X(Opcao,          Inteiro,  "Opcao",           1)

class cConfiguracaoInicial : public kvt::records::Registro {
public:
    KVT_REGISTRO(cConfiguracaoInicial, KVT_COLUNAS_cConfiguracaoInicial)
};
