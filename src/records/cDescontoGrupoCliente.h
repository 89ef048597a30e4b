#pragma once
// The agreed price of a customer discount group for a product, with the meaning of a customer's
// own rule (cMovimentoDescontoPersonalizado), which takes precedence over it.

#include "records/registro.h"

#define KVT_COLUNAS_cDescontoGrupoCliente(X)                              \
    X(CodigoGrupoCliente,  Inteiro,  "Codigo do Grupo de Cliente",  1)  \
    X(CodigoProduto,       Longo,    "Codigo do Produto",           1)  \
    X(Percentual,          Moeda,    "Percentual",                  1)  \
    X(Valor,               Moeda,    "Valor",                       1)  \
    X(Desconto,            Logico,   "Desconto",                    1)  \
    X(ValorFixo,           Moeda,    "Valor Fixo",                  1)  \
    X(PrecoECF,            Moeda,    "Preco para ECF",              1)

class cDescontoGrupoCliente : public kvt::records::Registro {
public:
    KVT_REGISTRO(cDescontoGrupoCliente, KVT_COLUNAS_cDescontoGrupoCliente)

    // The group's rule with the next higher product code than `produto` (0 gives the first).
    bool LocalizarProximoProduto(int grupo, int produto);
};
