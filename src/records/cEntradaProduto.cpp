/*
 * Defines the entry table's key and indexes, then answers questions about entries with SQL run in
 * the database. The lookup picks one line by order, while the two sums take everything from their
 * arguments and ignore whatever record is loaded.
 */
#include "records/cEntradaProduto.h"

KVT_TABELA(cEntradaProduto, "Entrada_Produto", KVT_COLUNAS_cEntradaProduto,
           .chave = {"Empresa", "Data da Entrada", "Codigo do Produto", "Numero do Documento"},
           .indices = {{"id_entrada_produto_data", {"Empresa", "Data da Entrada"}},
                       {"id_entrada_produto_digitacao", {"Empresa", "Data da Digitacao"}},
                       {"id_entrada_produto_produto", {"Empresa", "Codigo do Produto", "Data da Entrada"}}})

bool cEntradaProduto::LocalizarUltimaEntrada(int pEmpresa, int pCodigoProduto)
{
    // The later sort columns break ties: of two entries dated the 10th, one typed on the 12th
    // comes before one typed on the 11th. A line with a null type fails the `<> 3` test and is
    // skipped too.
    return localizarOnde(QStringLiteral("Empresa = ? AND [Codigo do Produto] = ? AND [Tipo da Entrada] <> 3"),
                         {pEmpresa, pCodigoProduto},
                         QStringLiteral("[Data da Entrada] DESC, [Data da Digitacao] DESC, [Numero do Documento] DESC"));
}

kvt::Currency cEntradaProduto::TotalizaQuantidade(int pEmpresa, int pCodigoProduto, const QDate& pDataInicial,
                                                  const QDate& pDataFinal)
{
    // Both dates are inclusive, and COALESCE turns the null sum of an empty range into 0.
    // Quantities are added as stored, without consulting the stock sign.
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Quantidade), 0) FROM Entrada_Produto WHERE Empresa = ?"
                                       " AND [Codigo do Produto] = ? AND [Data da Entrada] >= ? AND [Data da Entrada] <= ?"),
                        {pEmpresa, pCodigoProduto, pDataInicial, pDataFinal})
        .toCurrency();
}

kvt::Currency cEntradaProduto::TotalizaDocumento(int pEmpresa, const QDate& pDataEntrada, const QString& pNumeroDocumento)
{
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM([Total do Custo]), 0) FROM Entrada_Produto WHERE Empresa = ?"
                                       " AND [Data da Entrada] = ? AND [Numero do Documento] = ?"),
                        {pEmpresa, pDataEntrada, pNumeroDocumento})
        .toCurrency();
}
