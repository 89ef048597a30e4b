#pragma once
// The administration fee (percent) a company pays on each card brand; a company without its own
// row for a brand takes the brand's fee of the card register.

#include "records/registro.h"

#define KVT_COLUNAS_cTaxaCartao(X)                                          \
    X(Empresa,            Inteiro,  "Empresa",                1)  \
    X(CodigoCartao,       Inteiro,  "Codigo do Cartao",       1)  \
    X(TaxaAdministracao,  Moeda,    "Taxa de Administracao",  1)

class cTaxaCartao : public kvt::records::Registro {
public:
    KVT_REGISTRO(cTaxaCartao, KVT_COLUNAS_cTaxaCartao)
};
