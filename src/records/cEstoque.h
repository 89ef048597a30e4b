#pragma once
// The stock of a product in a company: its quantity, the fiscal quantity kept by the stock
// processing, and its sale price.

#include "records/registro.h"

#define KVT_COLUNAS_cEstoque(X)                                                 \
    X(Empresa,                Inteiro,  "Empresa",                  1)  \
    X(CodigoProduto,          Longo,    "Codigo do Produto2",       1)  \
    X(Quantidade,             Moeda,    "Quantidade",               1)  \
    X(QuantidadeTemporaria,   Moeda,    "Quantidade Temporaria",    1)  \
    X(PrecoVenda,             Moeda,    "Preco de Venda",           1)  \
    X(GrupoProduto,           Inteiro,  "Grupo do Produto",         1)

class cEstoque : public kvt::records::Registro {
public:
    KVT_REGISTRO(cEstoque, KVT_COLUNAS_cEstoque)

    // Adds (pAdiciona) or subtracts the quantity in one statement, so two tills selling the same
    // product never lose a sale. False when the row is missing or the database refused.
    bool AtualizaEstoque(int pEmpresa, int pCodigoProduto, kvt::Currency pQuantidade, bool pAdiciona);
    // The same on the fiscal quantity (`Quantidade Temporaria`), which only the fiscal stock
    // processing keeps.
    bool AtualizaEstoqueFiscal(int pEmpresa, int pCodigoProduto, kvt::Currency pQuantidade, bool pAdiciona);
};
