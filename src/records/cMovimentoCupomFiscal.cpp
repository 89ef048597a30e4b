#include "records/cMovimentoCupomFiscal.h"

KVT_TABELA(cMovimentoCupomFiscal, "Movimento_Cupom_Fiscal", KVT_COLUNAS_cMovimentoCupomFiscal,
           .chave = {"Empresa", "Codigo da Ecf", "Numero do Cupom", "Data", "Ordem"},
           .indices = {{"id_cupom_data", {"Empresa", "Data", "Periodo"}}})

namespace {

kvt::Currency soma(kvt::db::cConexao& c, const QString& filtro, int empresa, const QDate& di, const QDate& df,
                   int pi, int pf, int ecf)
{
    const auto f = c.ExecutaEscalar(
        QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Cupom_Fiscal"
                       " WHERE Empresa = ? AND Data BETWEEN ? AND ?"
                       "   AND CAST(NULLIF(TRIM(Periodo), '') AS INTEGER) BETWEEN ? AND ?"
                       "   AND (? = 0 OR [Codigo da Ecf] = ?)"
                       "   AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 AND ") + filtro,
        {empresa, di, df, pi, pf, ecf, ecf});
    return f.toCurrency();
}

}  // namespace

bool cMovimentoCupomFiscal::LocalizarProximoItem(int pEmpresa, int pCodigoEcf, int pNumeroCupom,
                                                 const QDate& pData, int pOrdem)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND [Codigo da Ecf] = ? AND [Numero do Cupom] = ? AND Data = ?"
                                        " AND Ordem > ?"),
                         {pEmpresa, pCodigoEcf, pNumeroCupom, pData, pOrdem}, QStringLiteral("Ordem"));
}

kvt::Currency cMovimentoCupomFiscal::TotalizaCombustivel(int pEmpresa, const QDate& pDataInicial,
                                                         const QDate& pDataFinal, int pPeriodoInicial,
                                                         int pPeriodoFinal, int pCodigoEcf)
{
    return soma(conexao(), QStringLiteral("[Codigo do Grupo] = 4"), pEmpresa, pDataInicial, pDataFinal,
                pPeriodoInicial, pPeriodoFinal, pCodigoEcf);
}

kvt::Currency cMovimentoCupomFiscal::TotalizaGas(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                 int pPeriodoInicial, int pPeriodoFinal, int pCodigoEcf)
{
    return soma(conexao(),
                QStringLiteral("[Codigo do Grupo] <> 4 AND COALESCE(TRIM([Tipo de Combustivel]), '') <> ''"),
                pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pCodigoEcf);
}
