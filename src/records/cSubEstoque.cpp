#include "records/cSubEstoque.h"

KVT_TABELA(cSubEstoque, "SubEstoque", KVT_COLUNAS_cSubEstoque,
           .chave = {"Empresa", "Codigo do Produto2", "Codigo do Tipo do SubEstoque"})

bool cSubEstoque::AtualizaEstoque(int pEmpresa, int pCodigoProduto, int pSubEstoque, kvt::Currency pQuantidade,
                                  bool pAdiciona)
{
    return conexao().ExecutaSQL(QStringLiteral("UPDATE SubEstoque SET Quantidade = Quantidade + ?"
                                               " WHERE Empresa = ? AND [Codigo do Produto2] = ?"
                                               " AND [Codigo do Tipo do SubEstoque] = ?"),
                                {pAdiciona ? pQuantidade : -pQuantidade, pEmpresa, pCodigoProduto, pSubEstoque}) > 0;
}
