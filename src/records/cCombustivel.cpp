/*
 * Maps the fuel register to its table and adjusts stock in place.
 */
#include "records/cCombustivel.h"

KVT_TABELA(cCombustivel, "Combustivel", KVT_COLUNAS_cCombustivel,
           .chave = {"Empresa", "Codigo"}, .colunaNome = "Nome",
           .indices = {{"id_nome", {"Empresa", "Nome"}}})

bool cCombustivel::AtualizaQuantidade(int pEmpresa, const QString& pCodigo, kvt::Currency pLitros)
{
    // A NULL stock counts as 0, so adding 50 gives 50 instead of NULL.
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Combustivel SET Quantidade = COALESCE(Quantidade, 0) + ? "
                                               "WHERE Empresa = ? AND Codigo = ?"),
                                {pLitros, pEmpresa, pCodigo}) == 1;
}
