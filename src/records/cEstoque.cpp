#include "records/cEstoque.h"

KVT_TABELA(cEstoque, "Estoque", KVT_COLUNAS_cEstoque, .chave = {"Empresa", "Codigo do Produto2"})

bool cEstoque::AtualizaEstoque(int pEmpresa, int pCodigoProduto, kvt::Currency pQuantidade, bool pAdiciona)
{
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Estoque SET Quantidade = Quantidade + ?"
                                               " WHERE Empresa = ? AND [Codigo do Produto2] = ?"),
                                {pAdiciona ? pQuantidade : -pQuantidade, pEmpresa, pCodigoProduto}) > 0;
}

bool cEstoque::AtualizaEstoqueFiscal(int pEmpresa, int pCodigoProduto, kvt::Currency pQuantidade, bool pAdiciona)
{
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Estoque SET [Quantidade Temporaria] = COALESCE([Quantidade Temporaria], 0) + ?"
                                               " WHERE Empresa = ? AND [Codigo do Produto2] = ?"),
                                {pAdiciona ? pQuantidade : -pQuantidade, pEmpresa, pCodigoProduto}) > 0;
}
