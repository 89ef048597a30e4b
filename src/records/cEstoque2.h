#pragma once
// The archived inventory: the stock of every product of a company on a closing date, with its
// prices (for a fuel, the tanks measured the next morning and the LMC pump prices of the date).
// The stock processing adds it back as the opening stock of a period; the stock card and the stock
// movement analysis read it as the opening balance.

#include "records/registro.h"

#define KVT_COLUNAS_cEstoque2(X)                                                  \
    X(Empresa,          Inteiro,  "Empresa",                  45)  \
    X(Data,             Data,     "Data",                     45)  \
    X(GrupoProduto,     Inteiro,  "Grupo do Produto",         45)  \
    X(CodigoProduto2,   Longo,    "Codigo do Produto2",       45)  \
    X(Quantidade,       Moeda,    "Quantidade",               45)  \
    X(PrecoVenda,       Moeda,    "Preco de Venda",           45)  \
    X(PrecoCusto,       Moeda,    "Preco de Custo",           45)  \
    X(PrecoCustoMedio,  Moeda,    "Preco de Custo Medio",     45)

class cEstoque2 : public kvt::records::Registro {
public:
    KVT_REGISTRO(cEstoque2, KVT_COLUNAS_cEstoque2)

    // Whether a closing of the date holds rows of the selection: the group and the product when
    // each is given (0 = all).
    bool ExisteEncerramento(int pEmpresa, const QDate& pData, int pGrupo, int pProduto);
    // Deletes the closing's rows of the selection (0 = all) in one statement; false when the
    // database refused it.
    bool ExcluirEncerramento(int pEmpresa, const QDate& pData, int pGrupo, int pProduto);
};
