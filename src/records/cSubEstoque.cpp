/*
 * Moves a sub-stock quantity up or down inside the database, in one statement instead of a read
 * and a write back, so that simultaneous movements of one product add up. One method needs the
 * sub-stock row to exist; the other creates it when the product has its Estoque row.
 */
#include "records/cSubEstoque.h"

KVT_TABELA(cSubEstoque, "SubEstoque", KVT_COLUNAS_cSubEstoque,
           .chave = {"Empresa", "Codigo do Produto2", "Codigo do Tipo do SubEstoque"})

bool cSubEstoque::AtualizaEstoque(int pEmpresa, int pCodigoProduto, int pSubEstoque, kvt::Currency pQuantidade,
                                  bool pAdiciona)
{
    // Subtracting is adding the negated quantity, and a null stock counts as 0: 10 less 2.5 binds
    // -2.5 and leaves 7.5.
    return conexao().ExecutaSQL(QStringLiteral("UPDATE SubEstoque SET Quantidade = ROUND(COALESCE(Quantidade, 0) + ?, 4)"
                                               " WHERE Empresa = ? AND [Codigo do Produto2] = ?"
                                               " AND [Codigo do Tipo do SubEstoque] = ?"),
                                {pAdiciona ? pQuantidade : -pQuantidade, pEmpresa, pCodigoProduto, pSubEstoque}) > 0;
}

// The SELECT finds no row for a product without stock at the company, so nothing is inserted and
// the result is false. Otherwise the signed quantity is the inserted value: a new row taking out 3
// starts at -3, while an existing row with 10 meets the key conflict and becomes 7. The conflict
// columns must stay the same as the table's key.
bool cSubEstoque::AtualizaEstoqueProdutoEstocado(int pEmpresa, int pCodigoProduto, int pSubEstoque,
                                                 kvt::Currency pQuantidade, bool pAdiciona)
{
    // The bound quantity meets a numeric operand, so both engines type it as the column's numeric.
    return conexao().ExecutaSQL(
               QStringLiteral("INSERT INTO SubEstoque (Empresa, [Codigo do Produto2], [Codigo do Tipo do SubEstoque], Quantidade)"
                              " SELECT e.Empresa, e.[Codigo do Produto2], CAST(? AS INTEGER), COALESCE(e.Quantidade, 0) * 0 + ? FROM Estoque e"
                              " WHERE e.Empresa = ? AND e.[Codigo do Produto2] = ?"
                              " ON CONFLICT (Empresa, [Codigo do Produto2], [Codigo do Tipo do SubEstoque])"
                              " DO UPDATE SET Quantidade = ROUND(COALESCE(SubEstoque.Quantidade, 0) + excluded.Quantidade, 4)"),
               {pSubEstoque, pAdiciona ? pQuantidade : -pQuantidade, pEmpresa, pCodigoProduto}) > 0;
}
