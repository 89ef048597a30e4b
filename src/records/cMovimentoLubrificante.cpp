/*
 * Keeps one running row per sale key and answers totals from those rows. Acumula and ExcluiZerado
 * work on the row named by the key members, which the caller fills first; the other methods take
 * their filter as arguments and ignore the members. The arithmetic and the sums are done by the
 * database, not on loaded rows.
 */
#include "records/cMovimentoLubrificante.h"

KVT_TABELA(cMovimentoLubrificante, "Movimento_Lubrificante", KVT_COLUNAS_cMovimentoLubrificante,
           .chave = {"Empresa", "Data", "Periodo", "Numero da Ilha", "Tipo do Movimento",
                     "Codigo do Tipo do SubEstoque", "Codigo do Produto2", "Codigo do Funcionario"})

namespace {
// Markers are positional, so both users of this text must bind the eight key members in this
// order, after any SET values.
const QString kChave = QStringLiteral(
    " WHERE Empresa = ? AND Data = ? AND Periodo = ? AND [Numero da Ilha] = ? AND [Tipo do Movimento] = ?"
    " AND [Codigo do Tipo do SubEstoque] = ? AND [Codigo do Produto2] = ? AND [Codigo do Funcionario] = ?");
}

// The members Quantidade and ValorTotal are neither read nor refreshed. Negative amounts take a
// sale back: a row of 5 after Acumula(-5, ...) stands at 0 and is then ready for ExcluiZerado.
int cMovimentoLubrificante::Acumula(kvt::Currency pQuantidade, kvt::Currency pValorTotal)
{
    return conexao().ExecutaSQL(
        QStringLiteral("UPDATE Movimento_Lubrificante SET Quantidade = Quantidade + ?, [Valor Total] = [Valor Total] + ?") +
            kChave,
        {pQuantidade, pValorTotal, Empresa, Data, Periodo, NumeroIlha, TipoMovimento, CodigoTipoSubEstoque,
         CodigoProduto2, CodigoFuncionario});
}

// Only the quantity decides: a row at quantity 0 goes even if its total is not zero, while a
// missing row or another quantity gives 0.
int cMovimentoLubrificante::ExcluiZerado()
{
    return conexao().ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Lubrificante") + kChave +
                                    QStringLiteral(" AND Quantidade = 0"),
                                {Empresa, Data, Periodo, NumeroIlha, TipoMovimento, CodigoTipoSubEstoque,
                                 CodigoProduto2, CodigoFuncionario});
}

kvt::Currency cMovimentoLubrificante::TotalizaValor(int pEmpresa, const QDate& pData, const QString& pPeriodo,
                                                    int pTipoMovimento)
{
    // COALESCE turns the null sum of a shift without rows into 0.
    QString sql = QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Lubrificante WHERE Empresa = ?"
                                 " AND Data = ? AND Periodo = ?");
    kvt::db::Params p{pEmpresa, pData, pPeriodo.trimmed().toInt()};
    if (pTipoMovimento >= 1 && pTipoMovimento <= 2) {
        sql += QStringLiteral(" AND [Tipo do Movimento] = ?");
        p.push_back(pTipoMovimento);
    }
    return conexao().ExecutaEscalar(sql, p).toCurrency();
}

kvt::Currency cMovimentoLubrificante::TotalizaQuantidadeProduto(int pEmpresa, const QDate& pDataInicial,
                                                                const QDate& pDataFinal, int pCodigoProduto)
{
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Quantidade), 0) FROM Movimento_Lubrificante WHERE Empresa = ?"
                                       " AND Data >= ? AND Data <= ? AND [Codigo do Produto2] = ?"),
                        {pEmpresa, pDataInicial, pDataFinal, pCodigoProduto})
        .toCurrency();
}

bool cMovimentoLubrificante::AlterarValorCusto(int pEmpresa, const QDate& pData, int pCodigoProduto, kvt::Currency pValorCusto)
{
    // Zero changed rows still count as success, hence >= 0 and not > 0.
    return conexao().ExecutaSQL(QStringLiteral("UPDATE Movimento_Lubrificante SET [Valor Custo] = ? WHERE Empresa = ? AND Data = ?"
                                               " AND [Codigo do Produto2] = ?"),
                                {pValorCusto, pEmpresa, pData, pCodigoProduto}) >= 0;
}
