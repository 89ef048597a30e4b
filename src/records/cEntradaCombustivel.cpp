/*
 * Stores fuel deliveries and answers what was bought, at what cost and into which tank. One table
 * also holds inventory counts, so the totals and the copy to the LMC set share CondicaoCompra to
 * leave those out. Most statements take their table from Tabela(), and so follow the set the
 * record is working on. Costs go through TotalizaPorDia, which sums exactly, and then CustoMedio,
 * which rounds once at the end. New lines get their order number in Incluir, which LocalizarNota
 * later uses to find them.
 */
#include "records/cEntradaCombustivel.h"

#include "records/copia_tabela.h"

// The key includes the supplier and the order, so one invoice can hold several lines of the same
// fuel on the same date. The copy table is named here as well as the main one.
KVT_TABELA(cEntradaCombustivel, "Entrada_Combustivel", KVT_COLUNAS_cEntradaCombustivel,
           .chave = {"Empresa", "Data", "Tipo de Combustivel", "Numero da Nota", "Codigo do Fornecedor", "Ordem"},
           .indices = {{"id_entrada_combustivel", {"Empresa", "Tipo de Combustivel", "Data"}}},
           .copias = {"Entrada_Combustivel_LMC"})

using kvt::Currency;

QString cEntradaCombustivel::CondicaoCompra(const QString& alias)
{
    // With the alias "o" the column becomes o.[Numero da Nota], for queries that join tables
    // sharing this column name.
    const QString coluna = (alias.isEmpty() ? QString() : alias + u'.') + QStringLiteral("[Numero da Nota]");
    // A null invoice number must count as a purchase: without COALESCE the comparison would give
    // null and the row would drop out. TRIM makes " 1 " an inventory row too, while "10" stays a
    // purchase.
    return QStringLiteral("COALESCE(TRIM(") + coluna + QStringLiteral("), '') <> '1'");
}

bool cEntradaCombustivel::LocalizarDataCombustivel(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel)
{
    // Newest first, and on the same date the highest order, so the row loaded is the last one
    // entered. Inventory rows can be found here, unlike in LocalizarCompraCombustivel.
    return localizarOnde(QStringLiteral("Empresa = ? AND [Tipo de Combustivel] = ? AND Data <= ?"),
                         {pEmpresa, pTipoCombustivel, pData}, QStringLiteral("Data DESC, Ordem DESC"));
}

bool cEntradaCombustivel::LocalizarCompraCombustivel(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel)
{
    return localizarOnde(QStringLiteral("Empresa = ? AND [Tipo de Combustivel] = ? AND Data <= ? AND ") + CondicaoCompra(),
                         {pEmpresa, pTipoCombustivel, pData}, QStringLiteral("Data DESC, Ordem DESC"));
}

QMap<QString, QMap<QDate, cEntradaCombustivel::EntradaDia>> cEntradaCombustivel::TotalizaPorDia(
    int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal)
{
    const auto rs = conexao().AbreRecordset(QStringLiteral("SELECT [Tipo de Combustivel], Data, Quantidade, [Valor do Litro] FROM [") +
                                                Tabela() + QStringLiteral("] WHERE Empresa = ? AND Data >= ? AND Data <= ? AND ") +
                                                CondicaoCompra(),
                                            {pEmpresa, pDataInicial, pDataFinal});
    QMap<QString, QMap<QDate, EntradaDia>> dias;
    for (int i = 0; i < rs.count(); ++i) {
        const Currency litros = rs.at(i, 2).toCurrency();
        // The map creates a zero entry the first time a fuel and date appear, and later rows add
        // to it. Trimming the code brings together rows that differ in blanks around it.
        EntradaDia& e = dias[rs.at(i, 0).toString().trimmed()][rs.at(i, 1).toDate()];
        e.litros = e.litros + litros;
        // Both raw values carry four decimal places, so their product carries eight and nothing is
        // rounded yet. 1000 litres at 5.00 and 500 at 5.30 add up to 7650.
        e.valor += kvt::Int128(litros.raw()) * rs.at(i, 3).toCurrency().raw();
    }
    return dias;
}

Currency cEntradaCombustivel::CustoMedio(const EntradaDia& e)
{
    // Guards the division; a day whose litres sum to zero or less has no unit cost.
    if (e.litros.raw() <= 0) return {};
    // Dividing eight places by four leaves the four of Currency. 7650 over 1500 litres gives
    // 5.1000, where a plain average of 5.00 and 5.30 would give 5.15.
    return Currency::fromRaw(kvt::roundScaled(e.valor, e.litros.raw(), kvt::Rounding::HalfAwayFromZero));
}

QString cEntradaCombustivel::BuscaEntradaDia(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel)
{
    const auto dias = TotalizaPorDia(pEmpresa, pData, pData);
    // The lookup uses the trimmed code because TotalizaPorDia trims its keys. A missing fuel or
    // day yields an empty entry, hence the zeros in the text.
    const EntradaDia e = dias.value(pTipoCombustivel.trimmed()).value(pData);
    return e.litros.toPlainString() + QStringLiteral("|@|") + CustoMedio(e).toPlainString() + QStringLiteral("|@|");
}

namespace {
// The lines that are not a purchase of fuel for resale.
const QString kOutrasEntradas = QStringLiteral("COALESCE(CFOP, '') NOT IN ('1652', '2652')");
}  // namespace

Currency cEntradaCombustivel::TotalizaQuantidadeTanque(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                       const QString& pTipoCombustivel, int pNumeroTanque)
{
    // An inventory row is a count of the tank, already in the measurements: no delivery.
    QString sql = QStringLiteral("SELECT SUM(Quantidade) FROM [") + Tabela() +
                  QStringLiteral("] WHERE Empresa = ? AND Data >= ? AND Data <= ? AND ") + CondicaoCompra();
    kvt::db::Params p{pEmpresa, pDataInicial, pDataFinal};
    // A blank fuel code means every fuel. Each optional condition adds its placeholder and its
    // parameter together, keeping the two lists in step.
    if (!pTipoCombustivel.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND [Tipo de Combustivel] = ?");
        p.push_back(pTipoCombustivel);
    }
    if (pNumeroTanque != 0) {
        sql += QStringLiteral(" AND [Numero do Tanque] = ?");
        p.push_back(pNumeroTanque);
    }
    const kvt::db::Field f = conexao().ExecutaEscalar(sql, p);
    // No matching delivery makes the sum null, which is returned as zero.
    return f.isNull() ? Currency{} : f.toCurrency();
}

Currency cEntradaCombustivel::TotalizaOutrasEntradas(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                     const QString& pTipoCombustivel)
{
    // A line with a null CFOP counts among the other entries, because the condition replaces null
    // before NOT IN compares it.
    const kvt::db::Field f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT SUM(Quantidade) FROM [") + Tabela() +
            QStringLiteral("] WHERE Empresa = ? AND Data >= ? AND Data <= ? AND [Tipo de Combustivel] = ? AND ") +
            kOutrasEntradas + QStringLiteral(" AND ") + CondicaoCompra(),
        {pEmpresa, pDataInicial, pDataFinal, pTipoCombustivel});
    return f.isNull() ? Currency{} : f.toCurrency();
}

QMap<QString, cEntradaCombustivel::EntradasCombustivel> cEntradaCombustivel::TotalizaPorCombustivel(
    int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal)
{
    // One pass gives both totals: the CASE yields null for resale purchases and SUM skips nulls.
    // 1000 litres under 1652 and 200 under another CFOP give 1200 in all and 200 as other entries.
    const auto rs = conexao().AbreRecordset(
        QStringLiteral("SELECT [Tipo de Combustivel], SUM(Quantidade), SUM(CASE WHEN ") + kOutrasEntradas +
            QStringLiteral(" THEN Quantidade END) FROM [") + Tabela() +
            QStringLiteral("] WHERE Empresa = ? AND Data >= ? AND Data <= ? AND ") + CondicaoCompra() +
            QStringLiteral(" GROUP BY [Tipo de Combustivel]"),
        {pEmpresa, pDataInicial, pDataFinal});
    QMap<QString, EntradasCombustivel> totais;
    // Keys keep the code exactly as stored, without the trimming done in TotalizaPorDia, so look
    // them up with the stored text.
    for (int i = 0; i < rs.count(); ++i) totais.insert(rs.at(i, 0).toString(), {rs.at(i, 1).toCurrency(), rs.at(i, 2).toCurrency()});
    return totais;
}

// An inventory row is a count of the cash set's stock, never a delivery of the book.
bool cEntradaCombustivel::TransfereLmc(int pEmpresa, bool pSomenteVerifica)
{
    // The condition is qualified with "o", so the helper's query must use that alias for the rows
    // it tests.
    return kvt::records::TransfereNovas(*this, QStringLiteral("Data"), pEmpresa, pSomenteVerifica,
                                        CondicaoCompra(QStringLiteral("o")));
}

QDate cEntradaCombustivel::BuscaDataInicialLmc(int pEmpresa)
{
    // Must use the same condition as TransfereLmc, or the date reported could belong to a row that
    // the transfer leaves behind.
    return kvt::records::DataTransferencia(*this, QStringLiteral("Data"), pEmpresa, CondicaoCompra(QStringLiteral("o")));
}

bool cEntradaCombustivel::Incluir(bool pMantemOrdem)
{
    // Keeps the order already set in the record, which must then be free within the key.
    if (pMantemOrdem) return Registro::Incluir();
    // The supplier is left out of the numbering group although it is part of the key. Two
    // suppliers using the same invoice number for a fuel and date thus share one sequence, which
    // lets LocalizarNota find a line without knowing the supplier.
    return incluirNumerado(Ordem, QStringLiteral("Ordem"),
                           {QStringLiteral("Empresa"), QStringLiteral("Data"), QStringLiteral("Tipo de Combustivel"),
                            QStringLiteral("Numero da Nota")});
}

bool cEntradaCombustivel::LocalizarNota(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel,
                                        const QString& pNumeroNota, int pOrdem)
{
    return localizarOnde(
        QStringLiteral("Empresa = ? AND Data = ? AND [Tipo de Combustivel] = ? AND [Numero da Nota] = ? AND Ordem = ?"),
        {pEmpresa, pData, pTipoCombustivel, pNumeroNota, pOrdem});
}

bool cEntradaCombustivel::ExcluirMes(int pEmpresa, const QDate& pData)
{
    // The day of the date passed is ignored: any day of February in a leap year deletes from the
    // 1st to the 29th.
    const QDate inicio(pData.year(), pData.month(), 1);
    // The result is read from the connection's last error, so an earlier failure must be cleared
    // first or it would be taken for this one. Deleting no rows still returns true.
    conexao().clearError();
    conexao().ExecutaSQL(QStringLiteral("DELETE FROM [") + Tabela() + QStringLiteral("] WHERE Empresa = ? AND Data >= ? AND Data <= ?"),
                         {pEmpresa, inicio, inicio.addMonths(1).addDays(-1)});
    return conexao().lastError().isEmpty();
}

int cEntradaCombustivel::BuscaUltimoFornecedor(int pEmpresa)
{
    const auto rs = conexao().AbreRecordset(QStringLiteral("SELECT [Codigo do Fornecedor] FROM [") + Tabela() +
                                                QStringLiteral("] WHERE Empresa = ? ORDER BY Data DESC, Ordem DESC LIMIT 1"),
                                            {pEmpresa});
    // The order number settles ties between deliveries on the latest date.
    return rs.count() > 0 ? rs.at(0, 0).toInt() : 0;
}

int cEntradaCombustivel::TotalizaLinhasNota(int pEmpresa, const QDate& pData, const QString& pNumeroNota,
                                            int pCodigoFornecedor)
{
    // The fuel is not in the condition, so an invoice with two fuels counts the lines of both.
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM [") + Tabela() +
                            QStringLiteral("] WHERE Empresa = ? AND Data = ? AND [Numero da Nota] = ? AND [Codigo do Fornecedor] = ?"),
                        {pEmpresa, pData, pNumeroNota, pCodigoFornecedor})
        .toInt();
}
