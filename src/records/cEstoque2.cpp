/*
 * Checks for and deletes archived closings, with one shared filter so that both act on the same
 * rows for the same arguments.
 */
#include "records/cEstoque2.h"

KVT_TABELA(cEstoque2, "Estoque2", KVT_COLUNAS_cEstoque2, .chave = {"Empresa", "Data", "Codigo do Produto2"},
           .indices = {{"id_estoque2_grupo", {"Empresa", "Data", "Grupo do Produto"}}})

namespace {

// Each optional condition is added together with its value, keeping markers and parameters in
// step; `p` must already hold company and date. Group 4 with product 0 gives three markers and
// three values.
QString selecao(int pGrupo, int pProduto, kvt::db::Params& p)
{
    QString sql = QStringLiteral(" WHERE Empresa = ? AND Data = ?");
    if (pGrupo > 0) {
        sql += QStringLiteral(" AND [Grupo do Produto] = ?");
        p.push_back(pGrupo);
    }
    if (pProduto > 0) {
        sql += QStringLiteral(" AND [Codigo do Produto2] = ?");
        p.push_back(pProduto);
    }
    return sql;
}

}  // namespace

bool cEstoque2::ExisteEncerramento(int pEmpresa, const QDate& pData, int pGrupo, int pProduto)
{
    kvt::db::Params p{pEmpresa, pData};
    const QString onde = selecao(pGrupo, pProduto, p);
    return conexao().ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Estoque2") + onde, p).toInt() > 0;
}

bool cEstoque2::ExcluirEncerramento(int pEmpresa, const QDate& pData, int pGrupo, int pProduto)
{
    kvt::db::Params p{pEmpresa, pData};
    const QString onde = selecao(pGrupo, pProduto, p);
    // Deleting no rows still counts as success.
    return conexao().ExecutaSQL(QStringLiteral("DELETE FROM Estoque2") + onde, p) >= 0;
}
