#pragma once
// The deposit bank of the group and each company's accounts at it: the row of company 0 holds the
// bank and agency shared by all, a row per company its accounts and depositor name. Read by the
// deposit slips, the deposit summary and the deposit diskette.

#include "records/registro.h"

#define KVT_COLUNAS_cConfiguracaoDepositoBancario(X)                                \
    X(Empresa,                Inteiro,  "Empresa",                   43)  \
    X(CodigoBanco,            Texto,    "Codigo Banco",              43)  \
    X(NomeBanco,              Texto,    "Nome Banco",                43)  \
    X(RazaoSocialBanco,       Texto,    "Razao Social Banco",        43)  \
    X(CgcBanco,               Texto,    "Cgc Banco",                 43)  \
    X(CodigoAgencia,          Texto,    "Codigo Agencia",            43)  \
    X(DigitoAgencia,          Texto,    "Digito Agencia",            43)  \
    X(CidadeAgencia,          Texto,    "Cidade Agencia",            43)  \
    X(CodigoClienteCustodia,  Texto,    "Codigo Cliente Custodia",   43)  \
    X(ContaCustodia,          Texto,    "Conta Custodia",            43)  \
    X(ContaAvista,            Texto,    "Conta Avista",              43)  \
    X(ContaArquivoCustodia,   Texto,    "Conta Arquivo Custodia",    43)  \
    X(NomeDepositante,        Texto,    "Nome Depositante",          43)

class cConfiguracaoDepositoBancario : public kvt::records::Registro {
public:
    KVT_REGISTRO(cConfiguracaoDepositoBancario, KVT_COLUNAS_cConfiguracaoDepositoBancario)

    bool LocalizarCodigo(int pEmpresa) { return kvt::records::Registro::LocalizarCodigo(pEmpresa); }
};

// The settings as a form or file uses them: the shared part of company 0 and the company's own
// accounts (blank where a row is missing).
struct ConfiguracaoDepositoBancario {
    QString CodigoBanco, NomeBanco, RazaoSocialBanco, CgcBanco, CodigoAgencia, DigitoAgencia, CidadeAgencia,
        CodigoClienteCustodia;
    QString ContaCustodia, ContaAvista, ContaArquivoCustodia, NomeDepositante;

    static ConfiguracaoDepositoBancario Le(int pEmpresa);
};
