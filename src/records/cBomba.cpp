/*
 * Looks up the link between products, fuels and nozzles in both directions, taking the lowest
 * nozzle code when several match.
 */
#include "records/cBomba.h"

KVT_TABELA(cBomba, "Bomba", KVT_COLUNAS_cBomba,
           .chave = {"Empresa", "Codigo"},
           .indices = {{"id_combustivel", {"Empresa", "Tipo de Combustivel", "Codigo"}}})

QString cBomba::BuscaTipoCombustivel(int pEmpresa, int pCodigoProduto)
{
    const kvt::db::Recordset rs = conexao().AbreRecordset(
        QStringLiteral("SELECT [Tipo de Combustivel] FROM Bomba WHERE Empresa = ? AND [Codigo do Produto] = ?"
                       " ORDER BY Codigo LIMIT 1"),
        {pEmpresa, pCodigoProduto});
    // A failed query and a product without a nozzle both give an empty text. The code is returned
    // untrimmed, so "G " keeps its blank.
    return rs.failed() || rs.eof() ? QString() : rs.field(QStringLiteral("Tipo de Combustivel")).toString();
}

bool cBomba::LocalizarCombustivel(int pEmpresa, const QString& pTipoCombustivel)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND [Tipo de Combustivel] = ?"), {pEmpresa, pTipoCombustivel},
                         QStringLiteral("Codigo"));
}
