#pragma once
// A message the cash desk is shown when a product is sold, by company, kind (1: at the fiscal
// coupon) and product.

#include "records/registro.h"

#define KVT_COLUNAS_cMensagemProduto(X)                                 \
    X(Empresa,        Inteiro,  "Empresa",             1)  \
    X(Tipo,           Inteiro,  "Tipo",                1)  \
    X(CodigoProduto,  Longo,    "Codigo do Produto",   1)  \
    X(Mensagem,       Memo,     "Mensagem",            1)

class cMensagemProduto : public kvt::records::Registro {
public:
    KVT_REGISTRO(cMensagemProduto, KVT_COLUNAS_cMensagemProduto)
};
