/*
 * Moves through the forecast sheets and supplies the figures they start from. A sheet is the rows
 * sharing company, date and fuel, so the finds order by Hora last to land on its first line. The
 * sales figures come from the fuelling notes through somaNotas, while the carried balance is read
 * from the forecast table itself.
 */
#include "records/cPrevisaoVendaPrazo.h"

KVT_TABELA(cPrevisaoVendaPrazo, "Previsao_Venda_Prazo", KVT_COLUNAS_cPrevisaoVendaPrazo,
           .chave = {"Empresa", "Data", "Tipo de Combustivel", "Hora"})

namespace {

// The quantity of the notes, open and settled, of a fuel type's products in a company and a
// period of fuelling dates: one query over both tables.
const QString kSomaNotas = QStringLiteral(R"(SELECT COALESCE(SUM(n.Quantidade), 0) AS Total
  FROM (SELECT Quantidade, [Codigo do Produto2] FROM Movimento_Nota_Abastecimento
         WHERE Empresa = ? AND [Data do Abastecimento] BETWEEN ? AND ?
        UNION ALL
        SELECT Quantidade, [Codigo do Produto2] FROM Baixa_Nota_Abastecimento
         WHERE Empresa = ? AND [Data do Abastecimento] BETWEEN ? AND ?) n
 WHERE n.[Codigo do Produto2] IN (SELECT Codigo FROM Produto WHERE [Tipo de Combustivel] = ?))");

// Both dates are included. A failed query returns zero, just as a period without notes does.
kvt::Currency somaNotas(kvt::db::cConexao& con, int empresa, const QString& tipo, const QDate& de, const QDate& ate)
{
    // Values bind by position: company and dates once for each of the two note tables, then the
    // fuel.
    const auto rs = con.AbreRecordset(kSomaNotas, {empresa, de, ate, empresa, de, ate, tipo});
    if (rs.failed() || rs.eof()) return {};
    return rs.at(0, 0).toCurrency();
}

}  // namespace

bool cPrevisaoVendaPrazo::LocalizarCodigo(int empresa, const QString& tipoCombustivel, const QDate& data)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND [Tipo de Combustivel] = ? AND Data = ?"),
                         {empresa, tipoCombustivel, data}, QStringLiteral("Hora"));
}

bool cPrevisaoVendaPrazo::LocalizarPrimeiro(int empresa)
{
    return localizarOnde(QStringLiteral("Empresa = ?"), {empresa},
                         QStringLiteral("Data, [Tipo de Combustivel], Hora"));
}

bool cPrevisaoVendaPrazo::LocalizarUltimo(int empresa)
{
    // Date and fuel run backwards to reach the last sheet, but Hora stays ascending so that its
    // first line is loaded, not its last.
    return localizarOnde(QStringLiteral("Empresa = ?"), {empresa},
                         QStringLiteral("Data DESC, [Tipo de Combustivel] DESC, Hora"));
}

bool cPrevisaoVendaPrazo::LocalizarProximo()
{
    // Starts from the Empresa, Data and TipoCombustivel held in the record, so a sheet must be
    // loaded first. Hora is left out of the condition, otherwise the move would stop at the next
    // line of the same sheet. From 10 May fuel A it goes to 10 May fuel D if there is one, else to
    // the first fuel of the next date held.
    return localizarOnde(
        QStringLiteral("Empresa = ? AND (Data > ? OR (Data = ? AND [Tipo de Combustivel] > ?))"),
        {Empresa, Data, Data, TipoCombustivel}, QStringLiteral("Data, [Tipo de Combustivel], Hora"));
}

bool cPrevisaoVendaPrazo::LocalizarAnterior()
{
    // Mirrors LocalizarProximo: the nearest earlier sheet, still entered at its earliest hour.
    return localizarOnde(
        QStringLiteral("Empresa = ? AND (Data < ? OR (Data = ? AND [Tipo de Combustivel] < ?))"),
        {Empresa, Data, Data, TipoCombustivel}, QStringLiteral("Data DESC, [Tipo de Combustivel] DESC, Hora"));
}

bool cPrevisaoVendaPrazo::Excluir(int empresa, const QString& tipoCombustivel, const QDate& data)
{
    // Deleting a sheet that has no lines also returns true.
    return conexao().ExecutaSQL(
               QStringLiteral("DELETE FROM Previsao_Venda_Prazo WHERE Empresa = ? AND [Tipo de Combustivel] = ? AND Data = ?"),
               {empresa, tipoCombustivel, data}) >= 0;
}

kvt::Currency cPrevisaoVendaPrazo::TotalizaVendaPrazo(int empresa, const QString& tipoCombustivel, const QDate& data)
{
    return somaNotas(conexao(), empresa, tipoCombustivel, data, data);
}

kvt::Currency cPrevisaoVendaPrazo::BuscaSaldoAnterior(int empresa, const QString& tipoCombustivel, const QDate& data,
                                                      const QTime& hora)
{
    // The hour counts only on the same date. With lines at 08:00 and 09:00 that day, asking for
    // 09:00 gives the 08:00 balance; asking for 08:00 gives the last line of the latest earlier
    // date.
    const auto rs = conexao().AbreRecordset(QStringLiteral(R"(SELECT Saldo FROM Previsao_Venda_Prazo
 WHERE Empresa = ? AND [Tipo de Combustivel] = ? AND (Data < ? OR (Data = ? AND Hora < ?))
 ORDER BY Data DESC, Hora DESC LIMIT 1)"),
                                            {empresa, tipoCombustivel, data, data, hora});
    if (rs.failed() || rs.eof()) return {};
    return rs.at(0, 0).toCurrency();
}

kvt::Currency cPrevisaoVendaPrazo::BuscaMediaVendaDiaria(int empresa, const QString& tipoCombustivel, const QDate& data,
                                                         const QTime&)
{
    // The day itself is left out: for 31 March the range is 1 to 30 March, 30 days with both ends
    // included.
    const kvt::Currency total = somaNotas(conexao(), empresa, tipoCombustivel, data.addDays(-30), data.addDays(-1));
    // The divisor is fixed, so days without notes lower the mean: 100 litres in the period give
    // 3.3333.
    return (total / kvt::Currency(30)).round(4);
}
