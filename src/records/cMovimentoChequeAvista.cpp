/*
 * Numbers new sight cheques on insert and sums them, for one shift or for all companies over a
 * span of dates. Incluir leaves the numbering to the base class and only names the group in which
 * it counts; the two totals are single SUM queries on the same table.
 */
#include "records/cMovimentoChequeAvista.h"

KVT_TABELA(cMovimentoChequeAvista, "Movimento_Cheque_Avista", KVT_COLUNAS_cMovimentoChequeAvista,
           .chave = {"Empresa", "Data de Emissao", "Periodo", "Tipo do Movimento", "Ordem da Digitacao"})

bool cMovimentoChequeAvista::Incluir()
{
    // These four columns are the key without its last part, so the count starts again for another
    // shift or movement type.
    return incluirNumerado(OrdemDigitacao, QStringLiteral("Ordem da Digitacao"),
                           {QStringLiteral("Empresa"), QStringLiteral("Data de Emissao"), QStringLiteral("Periodo"),
                            QStringLiteral("Tipo do Movimento")});
}

kvt::Currency cMovimentoChequeAvista::TotalizaValor(int pEmpresa, const QDate& pData, const QString& pPeriodo,
                                                    const QString& pTipoMovimento)
{
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM Movimento_Cheque_Avista WHERE Empresa = ?"
                                       " AND [Data de Emissao] = ? AND Periodo = ? AND [Tipo do Movimento] = ?"),
                        {pEmpresa, pData, pPeriodo, pTipoMovimento})
        .toCurrency();
}

QMap<int, cMovimentoCheque::Totais> cMovimentoChequeAvista::TotalizaEmpresas(const QDate& pDataInicial, const QDate& pDataFinal)
{
    // Both end dates are included. Grouping yields no row for a company without cheques, so it is
    // missing from the map instead of standing there with zero.
    const auto rs = conexao().AbreRecordset(
        QStringLiteral("SELECT Empresa, SUM(Valor), COUNT(*) FROM Movimento_Cheque_Avista"
                       " WHERE [Data de Emissao] >= ? AND [Data de Emissao] <= ? GROUP BY Empresa"),
        {pDataInicial, pDataFinal});
    QMap<int, cMovimentoCheque::Totais> out;
    for (int r = 0; r < rs.count(); ++r)
        out.insert(rs.at(r, 0).toInt(), cMovimentoCheque::Totais{rs.at(r, 1).toCurrency(), rs.at(r, 2).toInt()});
    return out;
}
