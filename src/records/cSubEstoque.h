#pragma once
// The stock of a product per sub-stock type (TipoSubEstoque) in a company.

#include "records/registro.h"

#define KVT_COLUNAS_cSubEstoque(X)                                                    \
    X(Empresa,               Inteiro,  "Empresa",                        1)  \
    X(CodigoProduto,         Longo,    "Codigo do Produto2",             1)  \
    X(CodigoTipoSubEstoque,  Inteiro,  "Codigo do Tipo do SubEstoque",   1)  \
    X(Quantidade,            Moeda,    "Quantidade",                     1)

class cSubEstoque : public kvt::records::Registro {
public:
    KVT_REGISTRO(cSubEstoque, KVT_COLUNAS_cSubEstoque)

    // Adds (pAdiciona) or subtracts the quantity in one statement. False when the row is missing
    // or the database refused.
    bool AtualizaEstoque(int pEmpresa, int pCodigoProduto, int pSubEstoque, kvt::Currency pQuantidade,
                         bool pAdiciona);
    // The same for a product stocked at the company (it has its `Estoque` row): a sub-stock row
    // it lacks is made at 0 first. One statement; false when the product has no stock row or the
    // database refused.
    bool AtualizaEstoqueProdutoEstocado(int pEmpresa, int pCodigoProduto, int pSubEstoque, kvt::Currency pQuantidade,
                                        bool pAdiciona);
};
