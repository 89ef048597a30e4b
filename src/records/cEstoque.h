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

// One move of a product's stock at a company.
struct MovimentoEstoque {
    int empresa = 0;
    int produto = 0;
    kvt::Currency quantidade;   // signed: above 0 enters the stock, below 0 leaves it
    int subEstoque = 0;         // the sub-stock moved with it (0: none)
    bool estoque = true;        // false: the sub-stock alone (a transfer between sub-stocks)
    bool fiscal = false;        // the fiscal quantity (`Quantidade Temporaria`) alone, no sub-stock
};

// What a move did. `SemEstoque`: the company does not stock the product (it has no `Estoque` row),
// so nothing moved. The refusals say which statement the database refused (its error is on the
// connection).
enum class EfeitoEstoque { Movido, SemEstoque, EstoqueRecusado, SubEstoqueRecusado };

// The one stock mover of every posting (entries, transfers, sundry sales) and of the stock
// processing, which replays the postings through it: the stock first, then the sub-stock, each in
// one statement. A stocked product's missing sub-stock row is made at 0 first. Every quantity is
// stored rounded to four places, so adding and taking back tenths leaves exactly 0 on both engines.
EfeitoEstoque MovimentaEstoque(const MovimentoEstoque& m);
