#include "records/cMovimentoCupomFiscalItem.h"

KVT_TABELA(cMovimentoCupomFiscalItem, "Movimento_Cupom_Fiscal_Item", KVT_COLUNAS_cMovimentoCupomFiscalItem,
           .chave = {"Empresa", "Codigo da Ecf", "Data", "Numero do Cupom", "Ordem"},
           .indices = {{"id_cupom_item_data", {"Empresa", "Data", "Periodo"}}})

namespace {

const QString kTaxa = QStringLiteral(
    "COALESCE((SELECT MAX(a.[Aliquota Imposto]) FROM Aliquota a WHERE a.Codigo = i.[Codigo da Aliquota]), 0)");

kvt::Currency soma(kvt::db::cConexao& c, const QString& filtro, kvt::db::Params extra, int empresa,
                   const QDate& di, const QDate& df, int pi, int pf, int ecf)
{
    kvt::db::Params p{empresa, di, df, pi, pf, ecf, ecf};
    p.insert(p.end(), extra.begin(), extra.end());
    const auto f = c.ExecutaEscalar(
        QStringLiteral("SELECT COALESCE(SUM(i.[Valor Total]), 0) FROM Movimento_Cupom_Fiscal_Item i"
                       " WHERE i.Empresa = ? AND i.Data BETWEEN ? AND ? AND i.Periodo BETWEEN ? AND ?"
                       "   AND (? = 0 OR i.[Codigo da Ecf] = ?) AND ") + filtro,
        p);
    return f.toCurrency();
}

}  // namespace

kvt::Currency cMovimentoCupomFiscalItem::TotalizaProdutos(int pEmpresa, const QDate& pDataInicial,
                                                          const QDate& pDataFinal, int pPeriodoInicial,
                                                          int pPeriodoFinal, int pCodigoEcf)
{
    return soma(conexao(), QStringLiteral("i.Cancelado = 0 AND i.[Codigo do Grupo] <> 4 AND ") + kTaxa +
                               QStringLiteral(" = 0"),
                {}, pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pCodigoEcf);
}

kvt::Currency cMovimentoCupomFiscalItem::TotalizaProdutosAliquota(int pEmpresa, const QDate& pDataInicial,
                                                                  const QDate& pDataFinal, int pPeriodoInicial,
                                                                  int pPeriodoFinal, int pCodigoEcf,
                                                                  int pAliquota)
{
    return soma(conexao(), QStringLiteral("i.Cancelado = 0 AND i.[Codigo do Grupo] <> 4 AND ") + kTaxa +
                               QStringLiteral(" = ?"),
                {pAliquota}, pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial,
                pPeriodoFinal, pCodigoEcf);
}

kvt::Currency cMovimentoCupomFiscalItem::TotalizaCancelamentos(int pEmpresa, const QDate& pDataInicial,
                                                               const QDate& pDataFinal, int pPeriodoInicial,
                                                               int pPeriodoFinal, int pCodigoGrupo,
                                                               int pCodigoEcf)
{
    return soma(conexao(), QStringLiteral("i.Cancelado = 1 AND (? = 0 OR i.[Codigo do Grupo] = ?)"),
                {pCodigoGrupo, pCodigoGrupo}, pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial,
                pPeriodoFinal, pCodigoEcf);
}
