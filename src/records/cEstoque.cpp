/*
 * Changes stock quantities with single relative UPDATE statements and gathers them in one mover
 * that turns a signed quantity into an amount and a direction. The mover stops at the first
 * statement that fails and uses the connection's error to tell a missing row from a refusal.
 */
#include "records/cEstoque.h"

#include "platform/db/conexao.h"
#include "records/cSubEstoque.h"

KVT_TABELA(cEstoque, "Estoque", KVT_COLUNAS_cEstoque, .chave = {"Empresa", "Codigo do Produto2"})

bool cEstoque::AtualizaEstoque(int pEmpresa, int pCodigoProduto, kvt::Currency pQuantidade, bool pAdiciona)
{
    // A null quantity counts as 0. With 10 in stock, subtracting 2.5 binds -2.5 and stores 7.5.
    // Requiring more than 0 affected rows makes a missing row return false, just like an error.
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Estoque SET Quantidade = ROUND(COALESCE(Quantidade, 0) + ?, 4)"
                                               " WHERE Empresa = ? AND [Codigo do Produto2] = ?"),
                                {pAdiciona ? pQuantidade : -pQuantidade, pEmpresa, pCodigoProduto}) > 0;
}

bool cEstoque::AtualizaEstoqueFiscal(int pEmpresa, int pCodigoProduto, kvt::Currency pQuantidade, bool pAdiciona)
{
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Estoque SET [Quantidade Temporaria] ="
                                               " ROUND(COALESCE([Quantidade Temporaria], 0) + ?, 4)"
                                               " WHERE Empresa = ? AND [Codigo do Produto2] = ?"),
                                {pAdiciona ? pQuantidade : -pQuantidade, pEmpresa, pCodigoProduto}) > 0;
}

EfeitoEstoque MovimentaEstoque(const MovimentoEstoque& m)
{
    kvt::db::cConexao& con = *gConexao;
    // An error left by an earlier statement would make `falta` report a missing row as a refusal.
    con.clearError();
    const bool adiciona = m.quantidade >= kvt::Currency();
    // A move of -3 becomes 3 with `adiciona` false, and the update negates it again.
    const kvt::Currency q = adiciona ? m.quantidade : -m.quantidade;
    // An update that finds no row is no refusal: the product is not stocked at the company.
    auto falta = [&con](EfeitoEstoque recusa) { return con.lastError().isEmpty() ? EfeitoEstoque::SemEstoque : recusa; };
    if (m.fiscal)
        return cEstoque().AtualizaEstoqueFiscal(m.empresa, m.produto, q, adiciona) ? EfeitoEstoque::Movido
                                                                                  : falta(EfeitoEstoque::EstoqueRecusado);
    if (m.estoque && !cEstoque().AtualizaEstoque(m.empresa, m.produto, q, adiciona)) return falta(EfeitoEstoque::EstoqueRecusado);
    // No transaction is opened here: if the sub-stock is refused below, the stock update has
    // already run, and undoing it is up to the caller.
    if (m.subEstoque <= 0) return EfeitoEstoque::Movido;
    if (cSubEstoque().AtualizaEstoqueProdutoEstocado(m.empresa, m.produto, m.subEstoque, q, adiciona)) return EfeitoEstoque::Movido;
    return falta(EfeitoEstoque::SubEstoqueRecusado);
}
