/*
 * Totals credit customers' fuelling notes, finds their first and last dates and writes vehicle
 * data back to a note. The totals and dates come from aggregate queries over the lines the table
 * holds, without a test of Situacao, so a line counts for as long as it is stored. The methods for
 * a single customer return one value, and the grouped ones return a map by customer code that
 * spares a query per customer. Only AlterarKilometragem reads members of the record.
 */
#include "records/cMovimentoNotaAbastecimento.h"
#include "platform/db/conexao.h"

KVT_TABELA(cMovimentoNotaAbastecimento, "Movimento_Nota_Abastecimento", KVT_COLUNAS_cMovimentoNotaAbastecimento,
           .chave = {"Empresa", "Codigo do Cliente", "Data do Abastecimento", "Numero da Nota", "Ordem",
                     "Codigo do Produto2", "Periodo"},
           .indices = {{"id_nota_abastecimento_data", {"Empresa", "Data do Abastecimento", "Periodo"}},
                       {"id_nota_abastecimento_cliente", {"Codigo do Cliente", "Data do Abastecimento"}}})

kvt::Currency cMovimentoNotaAbastecimento::TotalizaCliente(int pEmpresa, int pCodigoCliente)
{
    // The sum has no date limit, and a customer without lines gives 0 through COALESCE.
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM [") + Tabela() +
                            QStringLiteral("] WHERE Empresa = ? AND [Codigo do Cliente] = ?"),
                        {pEmpresa, pCodigoCliente})
        .toCurrency();
}

// The filter leaves out Ordem and Codigo do Produto2, which belong to the key, so a note with
// three items has all three lines updated. The caller sets Placa, Referencia and Kilometragem
// first, because whatever they hold overwrites the stored values.
bool cMovimentoNotaAbastecimento::AlterarKilometragem(int pEmpresa, int pCodigoCliente, const QDate& pDataAbastecimento,
                                                      qint64 pNumeroNota, const QString& pPeriodo)
{
    return conexao().ExecutaSQL(
               QStringLiteral(R"(UPDATE Movimento_Nota_Abastecimento SET Placa = ?, Referencia = ?, Kilometragem = ?
 WHERE Empresa = ? AND [Codigo do Cliente] = ? AND [Data do Abastecimento] = ? AND [Numero da Nota] = ?
   AND Periodo = ?)"),
               {Placa, Referencia, Kilometragem, pEmpresa, pCodigoCliente, pDataAbastecimento, pNumeroNota, pPeriodo}) > 0;
}

kvt::Currency cMovimentoNotaAbastecimento::TotalizaTipoMovimento(int pEmpresa, const QDate& pDataAbastecimento,
                                                                 const QString& pPeriodo, const QString& pTipoMovimento)
{
    // Shift and cash type are text columns here, so both are trimmed and bound as text, not
    // converted to numbers: " 2 " is compared as "2".
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM [") + Tabela() +
                            QStringLiteral("] WHERE Empresa = ? AND [Data do Abastecimento] = ? AND Periodo = ?"
                                           " AND [Tipo do Movimento] = ?"),
                        {pEmpresa, pDataAbastecimento, pPeriodo.trimmed(), pTipoMovimento.trimmed()})
        .toCurrency();
}

kvt::Currency cMovimentoNotaAbastecimento::TotalizaValorCliente(int pEmpresa, int pCodigoCliente,
                                                               const QDate& pDataInicial, const QDate& pDataFinal,
                                                               bool pConferida)
{
    // A column name cannot be bound as a parameter, so it is chosen from two fixed literals. With
    // the conference date, lines where that date is null fail both comparisons and drop out of the
    // sum.
    const QString data = pConferida ? QStringLiteral("[Data da Conferencia]") : QStringLiteral("[Data do Abastecimento]");
    QString sql = QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Nota_Abastecimento"
                                 " WHERE [Codigo do Cliente] = ? AND ") +
                  data + QStringLiteral(" >= ? AND ") + data + QStringLiteral(" <= ?");
    kvt::db::Params p{pCodigoCliente, pDataInicial, pDataFinal};
    // The company condition comes last in the text, so its value can simply be pushed behind the
    // others and still meet its marker.
    if (pEmpresa > 0) {
        sql += QStringLiteral(" AND Empresa = ?");
        p.push_back(pEmpresa);
    }
    return conexao().ExecutaEscalar(sql, p).toCurrency();
}

std::map<qint64, kvt::Currency> cMovimentoNotaAbastecimento::TotalizaValorClientes(int pEmpresa, const QDate& pDataInicial,
                                                                                   const QDate& pDataFinal, bool pConferida)
{
    const QString data = pConferida ? QStringLiteral("[Data da Conferencia]") : QStringLiteral("[Data do Abastecimento]");
    QString sql = QStringLiteral("SELECT [Codigo do Cliente], SUM([Valor Total]) FROM Movimento_Nota_Abastecimento WHERE ") + data +
                  QStringLiteral(" >= ? AND ") + data + QStringLiteral(" <= ?");
    kvt::db::Params p{pDataInicial, pDataFinal};
    if (pEmpresa > 0) {
        sql += QStringLiteral(" AND Empresa = ?");
        p.push_back(pEmpresa);
    }
    std::map<qint64, kvt::Currency> totais;
    // GROUP BY is added after the optional company condition, since SQL wants it behind WHERE. It
    // yields one row per customer, so no map entry is written twice. Look customers up with find:
    // operator[] on an absent one would insert an entry.
    const auto rs = conexao().AbreRecordset(sql + QStringLiteral(" GROUP BY [Codigo do Cliente]"), p);
    for (int i = 0; i < rs.count(); ++i) totais[rs.at(i, 0).toInt64()] = rs.at(i, 1).toCurrency();
    return totais;
}

namespace {
// The function name goes into the SQL text, so it must stay a fixed literal such as the MIN and
// MAX passed below. An aggregate without GROUP BY returns one row even when no line matches, with
// a null in it.
QDate dataNota(kvt::db::cConexao& con, const char* funcao, int empresa)
{
    const QString sql = QStringLiteral("SELECT %1([Data do Abastecimento]) FROM Movimento_Nota_Abastecimento").arg(QLatin1String(funcao));
    return empresa > 0 ? con.ExecutaEscalar(sql + QStringLiteral(" WHERE Empresa = ?"), {empresa}).toDate()
                       : con.ExecutaEscalar(sql).toDate();
}
}  // namespace

QDate cMovimentoNotaAbastecimento::BuscaPrimeiraData(int pEmpresa) { return dataNota(conexao(), "MIN", pEmpresa); }
QDate cMovimentoNotaAbastecimento::BuscaUltimaData(int pEmpresa) { return dataNota(conexao(), "MAX", pEmpresa); }

std::map<qint64, QDate> cMovimentoNotaAbastecimento::BuscaPrimeiraDataClientes(int pEmpresa)
{
    // This query has no WHERE of its own, so the company condition brings the keyword along,
    // unlike in the totals above.
    QString sql = QStringLiteral("SELECT [Codigo do Cliente], MIN([Data do Abastecimento]) FROM Movimento_Nota_Abastecimento");
    kvt::db::Params p;
    if (pEmpresa > 0) {
        sql += QStringLiteral(" WHERE Empresa = ?");
        p.push_back(pEmpresa);
    }
    std::map<qint64, QDate> datas;
    const auto rs = conexao().AbreRecordset(sql + QStringLiteral(" GROUP BY [Codigo do Cliente]"), p);
    for (int i = 0; i < rs.count(); ++i) datas[rs.at(i, 0).toInt64()] = rs.at(i, 1).toDate();
    return datas;
}
