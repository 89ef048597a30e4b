#pragma once
// Suppliers of a company (kept by the master-data program): the default expense account of their
// bills and their own ledger account in the chart of accounts.

#include "records/registro.h"

#define KVT_COLUNAS_cFornecedor(X)                              \
    X(Empresa,        Inteiro,  "Empresa",               1)  \
    X(Codigo,         Inteiro,  "Codigo",                1)  \
    X(Nome,           Texto,    "Nome",                  1)  \
    X(CGC,            Texto,    "CGC",                   1)  \
    X(Cidade,         Texto,    "Cidade",                1)  \
    X(CodigoConta,    Inteiro,  "Codigo da Conta",       1)  \
    X(ContaContabil,  Texto,    "Conta Contabil",        1)  \
    X(Estado,         Texto,    "Estado",                42)  \
    X(InscricaoEstadual, Texto, "Inscricao Estadual",    44)

class cFornecedor : public kvt::records::Registro {
public:
    KVT_REGISTRO(cFornecedor, KVT_COLUNAS_cFornecedor)

    // The supplier's state and tax number under the names the fiscal files give them.
    const QString& UF() const { return Estado; }
    const QString& CNPJ() const { return CGC; }
};
