/*
 * Sums cost price times quantity per fuel in one grouped query and returns the totals in a map
 * keyed by fuel code. A fuel without matching rows has no entry.
 */
#include "records/custo_combustivel.h"

namespace kvt::records {

QMap<QString, kvt::Currency> CustoPorCombustivel(kvt::db::cConexao& con, const QString& tabela, const QString& quantidade,
                                                 int empresa, const QDate& dataInicial, const QDate& dataFinal,
                                                 int periodoInicial, int periodoFinal, int ilhaInicial, int ilhaFinal,
                                                 const QString& condicao,
                                                 const kvt::db::Params& params)
{
    // Values follow the order of the placeholders; those of the extra condition come last because
    // its text is appended after the fixed WHERE.
    kvt::db::Params p{empresa, dataInicial, dataFinal, periodoInicial, periodoFinal, ilhaInicial, ilhaFinal};
    p.insert(p.end(), params.begin(), params.end());
    // The extra condition must open with its own AND, since it is joined straight after the island
    // range.
    const auto rs = con.AbreRecordset(QStringLiteral("SELECT [Tipo de Combustivel], SUM([Preco de Custo] * %1) FROM %2"
                                                     " WHERE %2.Empresa = ? AND %2.Data BETWEEN ? AND ?"
                                                     " AND %2.Periodo BETWEEN ? AND ? AND %2.[Numero da Ilha] BETWEEN ? AND ? ")
                                              .arg(quantidade, tabela) +
                                          condicao + QStringLiteral(" GROUP BY [Tipo de Combustivel]"),
                                      p);
    QMap<QString, kvt::Currency> custos;
    // Adding instead of assigning keeps both sums when two groups' codes become equal after
    // trimming.
    for (int i = 0; i < rs.count(); ++i) custos[rs.at(i, 0).toString().trimmed()] += rs.at(i, 1).toCurrency();
    return custos;
}

}  // namespace kvt::records
