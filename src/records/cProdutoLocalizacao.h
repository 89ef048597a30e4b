#pragma once
// Where a company keeps its products: the locations (shelves, store rooms) and the products that
// stand at each.

#include "records/registro.h"

#define KVT_COLUNAS_cLocalizacaoProduto(X)          \
    X(Codigo,  Inteiro,  "Codigo",  43)             \
    X(Nome,    Texto,    "Nome",    43)

class cLocalizacaoProduto : public kvt::records::Registro {
public:
    KVT_REGISTRO(cLocalizacaoProduto, KVT_COLUNAS_cLocalizacaoProduto)
};

#define KVT_COLUNAS_cProdutoLocalizacao(X)                                   \
    X(Empresa,             Inteiro,  "Empresa",                  43)  \
    X(CodigoLocalizacao,   Inteiro,  "Codigo da Localizacao",    43)  \
    X(CodigoProduto,       Longo,    "Codigo do Produto",        43)

class cProdutoLocalizacao : public kvt::records::Registro {
public:
    KVT_REGISTRO(cProdutoLocalizacao, KVT_COLUNAS_cProdutoLocalizacao)
};
