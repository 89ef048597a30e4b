#pragma once
// Fiscal printers (ECF) of a company: the number each sale workstation writes on its coupon lines,
// the island it serves, the workstation's network address and the printer's serial number.

#include "records/registro.h"

#define KVT_COLUNAS_cEcf(X)                         \
    X(Empresa,     Inteiro,  "Empresa",       1)    \
    X(NumeroEcf,   Inteiro,  "Numero da Ecf", 1)    \
    X(NumeroIlha,  Inteiro,  "Numero da Ilha", 1)   \
    X(EnderecoIP,  Texto,    "Endereco IP",   1)    \
    X(Serie,       Texto,    "Serie",         1)    \
    X(Descricao,   Texto,    "Descricao",     1)

class cEcf : public kvt::records::Registro {
public:
    KVT_REGISTRO(cEcf, KVT_COLUNAS_cEcf)

    // The printer of the company registered for a workstation address.
    bool LocalizarIP(int pEmpresa, const QString& pEnderecoIP);
    // The printer of the company with that serial number.
    bool LocalizarSerie(int pEmpresa, const QString& pSerie);
    // The company's first printer (lowest number).
    bool LocalizarEmpresa(int pEmpresa);
};
