#include "records/cProduto.h"

KVT_TABELA(cProduto, "Produto", KVT_COLUNAS_cProduto,
           .chave = {"Codigo"}, .colunaNome = "Nome",
           .indices = {{"id_nome", {"Nome"}},
                       {"id_codigo_barra", {"Codigo de Barra"}},
                       {"id_grupo", {"Codigo do Grupo", "Codigo"}}})

bool cProduto::AlterarPrecoCusto(int pCodigo, int pEmpresa, kvt::Currency pPrecoCusto)
{
    // The register is one for the group: the company is the caller's, not a column of the row.
    (void)pEmpresa;
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Produto SET [Preco de Custo] = ? WHERE Codigo = ?"),
                                {pPrecoCusto, pCodigo}) == 1;
}

bool cProduto::LocalizarCodigoBarra(const QString& pCodigoBarra)
{
    const QString codigo = pCodigoBarra.trimmed();
    if (codigo.isEmpty()) return false;
    return localizarOnde(QStringLiteral("[Codigo de Barra] = ?"), {codigo});
}
