/*
 * Sums and updates the coupon items directly in SQL, without loading a record. The product and
 * cancellation totals share one SELECT, to which each adds its condition, and one helper that
 * binds the values in placeholder order. The rate subquery is grouped to one row per code, so the
 * join cannot count an item twice. The updates find their rows by the coupon's key and return
 * whether a row changed; the discount spread is left to rateiaDesconto, shared with the coupon
 * lines.
 */
#include "records/cMovimentoCupomFiscalItem.h"

#include "records/cMovimentoCupomFiscal.h"

// The ECF and the date are part of the key, so a coupon number may recur on another printer or
// day. The index holds the three columns that every total below filters on.
KVT_TABELA(cMovimentoCupomFiscalItem, "Movimento_Cupom_Fiscal_Item", KVT_COLUNAS_cMovimentoCupomFiscalItem,
           .chave = {"Empresa", "Codigo da Ecf", "Data", "Numero do Cupom", "Ordem"},
           .indices = {{"id_cupom_item_data", {"Empresa", "Data", "Periodo"}}})

namespace {

// An item's rate: the highest percentage its code has on any printer, joined by the rate code.
const QString kItens = QStringLiteral(
    "SELECT COALESCE(SUM(i.[Valor Total]), 0) FROM Movimento_Cupom_Fiscal_Item i"
    " LEFT JOIN (SELECT Codigo, MAX([Aliquota Imposto]) AS taxa FROM Aliquota GROUP BY Codigo) a"
    " ON a.Codigo = i.[Codigo da Aliquota]"
    " WHERE i.Empresa = ? AND i.Data BETWEEN ? AND ? AND i.Periodo BETWEEN ? AND ? AND ");
// Ends at the equals sign: the caller adds a literal or a placeholder. The COALESCE gives rate 0
// to an item whose code has no row in Aliquota, which the LEFT JOIN leaves with a NULL rate.
const QString kProduto = QStringLiteral("i.Cancelado = 0 AND i.[Codigo do Grupo] <> 4 AND COALESCE(a.taxa, 0) = ");

// A statement for every ECF and one for a single ECF, built once.
struct Textos {
    QString todas, umaEcf;
};

Textos textos(const QString& condicao)
{
    // The ECF filter goes last, so its value can simply be appended after those the condition
    // binds.
    return {kItens + condicao, kItens + condicao + QStringLiteral(" AND i.[Codigo da Ecf] = ?")};
}

// `extra` must hold one value for each placeholder of the condition, in the same order. For
// company 1, periods 1 to 3, rate 17 and ECF 2 the values are 1, di, df, 1, 3, 17, 2.
kvt::Currency soma(kvt::db::cConexao& c, const Textos& t, kvt::db::Params extra, int empresa, const QDate& di,
                   const QDate& df, int pi, int pf, int ecf)
{
    kvt::db::Params p{empresa, di, df, pi, pf};
    p.insert(p.end(), extra.begin(), extra.end());
    // This test must agree with the one that picks the text: umaEcf has one placeholder more than
    // todas.
    if (ecf != 0) p.push_back(ecf);
    return c.ExecutaEscalar(ecf != 0 ? t.umaEcf : t.todas, p).toCurrency();
}

}  // namespace

kvt::Currency cMovimentoCupomFiscalItem::TotalizaProdutos(int pEmpresa, const QDate& pDataInicial,
                                                          const QDate& pDataFinal, int pPeriodoInicial,
                                                          int pPeriodoFinal, int pCodigoEcf)
{
    // Rate 0 is written into the text, so nothing extra is bound.
    static const Textos t = textos(kProduto + u'0');
    return soma(conexao(), t, {}, pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pCodigoEcf);
}

kvt::Currency cMovimentoCupomFiscalItem::TotalizaProdutosAliquota(int pEmpresa, const QDate& pDataInicial,
                                                                  const QDate& pDataFinal, int pPeriodoInicial,
                                                                  int pPeriodoFinal, int pCodigoEcf,
                                                                  int pAliquota)
{
    // A placeholder lets one stored text serve every rate. The comparison is with the code's
    // highest percentage: a code at 12 on one printer and 17 on another counts under 17 only.
    static const Textos t = textos(kProduto + u'?');
    return soma(conexao(), t, {pAliquota}, pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal,
                pCodigoEcf);
}

kvt::Currency cMovimentoCupomFiscalItem::TotalizaCancelamentos(int pEmpresa, const QDate& pDataInicial,
                                                               const QDate& pDataFinal, int pPeriodoInicial,
                                                               int pPeriodoFinal, int pCodigoGrupo,
                                                               int pCodigoEcf)
{
    // Neither condition leaves out group 4, so cancelled fuel is counted here, unlike in the
    // product totals.
    static const Textos todos = textos(QStringLiteral("i.Cancelado = 1"));
    static const Textos doGrupo = textos(QStringLiteral("i.Cancelado = 1 AND i.[Codigo do Grupo] = ?"));
    // Group 0 stands for every group and must take the text without the group placeholder.
    if (pCodigoGrupo == 0)
        return soma(conexao(), todos, {}, pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pCodigoEcf);
    return soma(conexao(), doGrupo, {pCodigoGrupo}, pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial,
                pPeriodoFinal, pCodigoEcf);
}

kvt::Currency cMovimentoCupomFiscalItem::TotalizaValor(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                       int pPeriodoInicial, int pPeriodoFinal, bool pAcrescimo)
{
    // A column name cannot be a bound value, so it is picked from two fixed names.
    const QString coluna = pAcrescimo ? QStringLiteral("[Valor do Acrescimo]") : QStringLiteral("[Valor Total]");
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT SUM(") + coluna +
                            QStringLiteral(") FROM Movimento_Cupom_Fiscal_Item WHERE Empresa = ? AND Data >= ?"
                                           " AND Data <= ? AND Periodo >= ? AND Periodo <= ? AND Cancelado = 0"),
                        {pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal})
        .toCurrency();
}

bool cMovimentoCupomFiscalItem::AlterarDesconto(int pEmpresa, int pCodigoEcf, int pNumeroCupom, const QDate& pData,
                                                kvt::Currency pTotalCupom, kvt::Currency pDescontoCupom)
{
    // An item keeps its own discount (the price rule's, the printer's) beside its share.
    return kvt::records::rateiaDesconto(conexao(), QStringLiteral("Movimento_Cupom_Fiscal_Item"), QStringLiteral("Cancelado = 0"),
                                        {pEmpresa, pCodigoEcf, pNumeroCupom, pData}, pTotalCupom, pDescontoCupom, true);
}

bool cMovimentoCupomFiscalItem::SomaAjuste(int pEmpresa, int pCodigoEcf, const QDate& pData, int pNumeroCupom, int pOrdem,
                                           kvt::Currency pDesconto, kvt::Currency pAcrescimo)
{
    // NULL plus an amount is NULL in SQL, so without the COALESCE an item with no discount yet
    // would lose the adjustment. A stored 0.50 with 0.30 added becomes 0.80; the item's total is
    // left as it is.
    return conexao().ExecutaSQL(
               QStringLiteral("UPDATE Movimento_Cupom_Fiscal_Item SET [Valor do Desconto] = COALESCE([Valor do Desconto], 0) + ?,"
                              " [Valor do Acrescimo] = COALESCE([Valor do Acrescimo], 0) + ? WHERE Empresa = ? AND [Codigo da Ecf] = ?"
                              " AND Data = ? AND [Numero do Cupom] = ? AND Ordem = ?"),
               {pDesconto, pAcrescimo, pEmpresa, pCodigoEcf, pData, pNumeroCupom, pOrdem}) > 0;
}

bool cMovimentoCupomFiscalItem::CancelarItem(int pEmpresa, int pCodigoEcf, const QDate& pData, int pNumeroCupom,
                                             int pOrdem)
{
    // The row stays in the table: the flag moves its value from the live totals to the cancelled
    // ones.
    return conexao().ExecutaSQL(
               QStringLiteral("UPDATE Movimento_Cupom_Fiscal_Item SET Cancelado = 1 WHERE Empresa = ? AND [Codigo da Ecf] = ?"
                              " AND Data = ? AND [Numero do Cupom] = ? AND Ordem = ?"),
               {pEmpresa, pCodigoEcf, pData, pNumeroCupom, pOrdem}) > 0;
}

bool cMovimentoCupomFiscalItem::CancelarCupom(int pEmpresa, int pCodigoEcf, const QDate& pData, int pNumeroCupom)
{
    // Without Ordem in the filter the update reaches all the coupon's items, including those
    // cancelled one by one before.
    return conexao().ExecutaSQL(
               QStringLiteral("UPDATE Movimento_Cupom_Fiscal_Item SET Cancelado = 1 WHERE Empresa = ? AND [Codigo da Ecf] = ?"
                              " AND Data = ? AND [Numero do Cupom] = ?"),
               {pEmpresa, pCodigoEcf, pData, pNumeroCupom}) > 0;
}
