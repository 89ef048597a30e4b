/*
 * Keeps, corrects and totals the fuel pumps' movement, one row per company, day, shift, nozzle and
 * sub-cash with its opening, closing and litres. Most queries take the table the object names at
 * the time, so one method serves the cash set and its copies, and the table has to be chosen
 * before the call. encadeia rebuilds the readings so that each row opens where the nozzle's
 * previous one closed, and AcumulaPeriodos joins a day's shifts; each does its writes inside one
 * transaction. Litres are summed in SQL, while money is rounded per row or per price, depending on
 * the method.
 */
#include "records/cMovimentoBomba.h"

#include "records/copia_tabela.h"
#include "records/custo_combustivel.h"

#include <limits>
#include <vector>

// The index puts the nozzle before the date, which the key does not, so the last row of one nozzle
// before a given point can be found without passing over the other nozzles. The lookups that sort
// by Data, Periodo and SubCaixa for a fixed nozzle follow the same column order.
KVT_TABELA(cMovimentoBomba, "Movimento_Bomba", KVT_COLUNAS_cMovimentoBomba,
           .chave = {"Empresa", "Data", "Periodo", "Codigo da Bomba", "SubCaixa"},
           .indices = {{"id_bomba_data", {"Empresa", "Codigo da Bomba", "Data", "Periodo", "SubCaixa"}}},
           .copias = {"Movimento_Bomba_Cupom", "Movimento_Bomba_LMC", "Movimento_Bomba_Mec"})

using kvt::Currency;

namespace {

// Marks rows that have no sub-cash number of their own yet: BuscaProximoSubCaixa skips it,
// AlterarSubCaixa replaces it and AcumulaPeriodos writes it on the joined rows. It sorts after the
// ordinary numbers below it, so such a row counts as the last of its shift.
constexpr int kSemSubCaixa = 999;
const QString kTabelaCaixa = QStringLiteral("Movimento_Bomba");
const QString kTabelaLmc = QStringLiteral("Movimento_Bomba_LMC");

// Starts with a space so that it can follow any SELECT or DELETE text directly, and reads the
// table name at each call, so a query goes to whichever table the object names then.
QString de(const cMovimentoBomba& m) { return QStringLiteral(" FROM [") + m.Tabela() + u']'; }

// The optional conditions of the totals: fixed text, values bound.
void filtroCombustivel(QString& sql, kvt::db::Params& p, const QString& tipo)
{
    // A blank fuel means no filter, so the total covers every fuel. Otherwise the text is compared
    // as it was passed, not trimmed. The value is pushed together with its condition, so callers
    // must add any later condition and its value in the same order.
    if (tipo.trimmed().isEmpty()) return;
    sql += QStringLiteral(" AND [Tipo de Combustivel] = ?");
    p.push_back(tipo);
}

Currency soma(cMovimentoBomba& m, const QString& sql, const kvt::db::Params& p)
{
    // SUM over no rows gives null, not zero, so an empty range has to be turned into a zero total
    // here.
    const kvt::db::Field f = m.conexao().ExecutaEscalar(sql, p);
    return f.isNull() ? Currency{} : f.toCurrency();
}

}  // namespace

bool cMovimentoBomba::Alterar(int pEmpresa, const QDate& pData, int pPeriodo, int pCodigoBomba, int pSubCaixa)
{
    // The five values go in the order of .chave in the table definition; swapping two of the
    // integers would still compile but address another row.
    return alterarComChave({pEmpresa, pData, pPeriodo, pCodigoBomba, pSubCaixa});
}

bool cMovimentoBomba::ExcluirData(int pEmpresa, const QDate& pData)
{
    // ExecutaSQL answers with the number of rows touched, so a day without rows gives 0 and still
    // counts as success. AcumulaPeriodos relies on that for an empty day.
    return conexao().ExecutaSQL(QStringLiteral("DELETE") + de(*this) + QStringLiteral(" WHERE Empresa = ? AND Data = ?"),
                                {pEmpresa, pData}) >= 0;
}

bool cMovimentoBomba::LocalizarBomba(int pEmpresa, const QDate& pData, int pPeriodo, int pCodigoBomba)
{
    // Takes the nozzle's latest row up to and including the shift. For day 10, shift 2, a row of
    // shift 3 is passed over, the highest sub-cash of shift 2 comes first, and without one the
    // search falls back to shift 1 and then to earlier days.
    return localizarOnde(QStringLiteral("Empresa = ? AND [Codigo da Bomba] = ? AND (Data < ? OR (Data = ? AND Periodo <= ?))"),
                         {pEmpresa, pCodigoBomba, pData, pData, pPeriodo},
                         QStringLiteral("Data DESC, Periodo DESC, SubCaixa DESC"));
}

bool cMovimentoBomba::LocalizarCombustivel(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel)
{
    // The ordering makes the choice among several nozzles repeatable: the earliest shift comes
    // first, then the lowest nozzle. The fuel must match exactly here, unlike in
    // LocalizarDataCombustivel, which ignores surrounding spaces.
    return localizarOnde(QStringLiteral("Empresa = ? AND Data = ? AND [Tipo de Combustivel] = ?"),
                         {pEmpresa, pData, pTipoCombustivel}, QStringLiteral("Periodo, [Codigo da Bomba], SubCaixa"));
}

bool cMovimentoBomba::LocalizarAbertura(int pEmpresa, const QDate& pData, int pCodigoBomba, int pSubCaixa)
{
    // Zero stands for any sub-cash, and the day's first row is then chosen by shift and sub-cash.
    // With a number given, only the shift is left to sort by, since the key allows one row per
    // shift for that sub-cash.
    if (pSubCaixa == 0)
        return localizarOnde(QStringLiteral("Empresa = ? AND [Codigo da Bomba] = ? AND Data = ?"),
                             {pEmpresa, pCodigoBomba, pData}, QStringLiteral("Periodo, SubCaixa"));
    return localizarOnde(QStringLiteral("Empresa = ? AND [Codigo da Bomba] = ? AND Data = ? AND SubCaixa = ?"),
                         {pEmpresa, pCodigoBomba, pData, pSubCaixa}, QStringLiteral("Periodo"));
}

bool cMovimentoBomba::LocalizarEncerramento(int pEmpresa, const QDate& pData, int pCodigoBomba, int pSubCaixa)
{
    // Same cases as LocalizarAbertura with the order reversed, so the row found is the last of the
    // day and holds its final closing reading.
    if (pSubCaixa == 0)
        return localizarOnde(QStringLiteral("Empresa = ? AND [Codigo da Bomba] = ? AND Data = ?"),
                             {pEmpresa, pCodigoBomba, pData}, QStringLiteral("Periodo DESC, SubCaixa DESC"));
    return localizarOnde(QStringLiteral("Empresa = ? AND [Codigo da Bomba] = ? AND Data = ? AND SubCaixa = ?"),
                         {pEmpresa, pCodigoBomba, pData, pSubCaixa}, QStringLiteral("Periodo DESC"));
}

// Each nozzle's closing reading in its last row before a point of the movement: before the day
// (period and sub-cash at their lowest), before a shift of it (sub-cash at its lowest), before or at
// a shift (sub-cash at its highest), or before a sub-cash of a shift; rows ranked in key order.
std::map<int, Currency> cMovimentoBomba::encerrantesAntes(int pEmpresa, const QDate& pData, int pPeriodo, int pSubCaixa,
                                                         int pCodigoBomba)
{
    // The nested OR compares day, shift and sub-cash as one position. For day 10, shift 2,
    // sub-cash 3 it accepts all of day 9, shift 1 of day 10, and sub-cash 1 and 2 of shift 2, but
    // not sub-cash 3 itself.
    const QString antes =
        QStringLiteral(" WHERE Empresa = ? AND (Data < ? OR (Data = ? AND (Periodo < ? OR (Periodo = ? AND SubCaixa < ?))))");
    const QString ordem = QStringLiteral("Data DESC, Periodo DESC, SubCaixa DESC");
    // The day and the shift are each bound twice, because the condition tests them once for "less
    // than" and once for "equal".
    kvt::db::Params p{pEmpresa, pData, pData, pPeriodo, pPeriodo, pSubCaixa};
    QString sql;
    if (pCodigoBomba != 0) {
        // One nozzle: its index walked back from the point.
        sql = QStringLiteral("SELECT [Codigo da Bomba], Encerrante") + de(*this) + antes +
              QStringLiteral(" AND [Codigo da Bomba] = ? ORDER BY ") + ordem + QStringLiteral(" LIMIT 1");
        // Pushed last because the nozzle's question mark comes after the six of the position;
        // LIMIT 1 then keeps just its latest row.
        p.push_back(pCodigoBomba);
    } else {
        // Rows are numbered from the latest back within each nozzle, so Ordem = 1 is that nozzle's
        // last row before the point. A plain MAX of the reading would go wrong wherever a later
        // row closes lower than an earlier one.
        sql = QStringLiteral("SELECT Bomba, Encerrante FROM (SELECT [Codigo da Bomba] AS Bomba, Encerrante, ROW_NUMBER() OVER"
                             " (PARTITION BY [Codigo da Bomba] ORDER BY ") +
              ordem + QStringLiteral(") AS Ordem") + de(*this) + antes + QStringLiteral(") x WHERE Ordem = 1");
    }
    const auto rs = conexao().AbreRecordset(sql, p);
    std::map<int, Currency> m;
    // Nozzles with no row before the point get no entry, which lets callers tell "no earlier
    // reading" from a reading of zero.
    for (int i = 0; i < rs.count(); ++i) m[rs.at(i, 0).toInt()] = rs.at(i, 1).toCurrency();
    return m;
}

namespace {
// The lowest and highest integers serve as open ends for encerrantesAntes. Nothing is below the
// minimum, so as sub-cash it shuts out the whole shift, and as shift and sub-cash together it
// shuts out the whole day. The maximum as sub-cash lets in every sub-cash of the shift, 999
// included.
constexpr int kAntesDeTodos = std::numeric_limits<int>::min();
constexpr int kDepoisDeTodos = std::numeric_limits<int>::max();
}  // namespace

Currency cMovimentoBomba::BuscaUltimoEncerrante(int pEmpresa, const QDate& pData, int pCodigoBomba, int pPeriodo,
                                                int pSubCaixa)
{
    // Zero would make encerrantesAntes answer for every nozzle, and the first entry of the map
    // would then be some other nozzle's reading.
    if (pCodigoBomba == 0) return {};
    const auto m = encerrantesAntes(pEmpresa, pData, pPeriodo, pSubCaixa, pCodigoBomba);
    // A nozzle without an earlier row gives zero, the same as a meter that stood at zero; callers
    // that must tell them apart need the map, as encadeia does.
    return m.empty() ? Currency{} : m.begin()->second;
}

Currency cMovimentoBomba::BuscaEncerranteInicial(int pEmpresa, const QDate& pData, int pCodigoBomba, int pPeriodo)
{
    // With the sub-cash at its lowest, the reading is the one before the shift began: for shift 2
    // it is the last close of shift 1, or of an earlier day if there is none.
    return BuscaUltimoEncerrante(pEmpresa, pData, pCodigoBomba, pPeriodo, kAntesDeTodos);
}

std::map<int, Currency> cMovimentoBomba::BuscaEncerrantes(int pEmpresa, const QDate& pData, int pPeriodo, bool pInclusive)
{
    // For shift 2, the inclusive form gives the readings after all of its sub-cashes, and the
    // other form those before its first one.
    return encerrantesAntes(pEmpresa, pData, pPeriodo, pInclusive ? kDepoisDeTodos : kAntesDeTodos, 0);
}

bool cMovimentoBomba::ExisteSubCaixa(int pEmpresa, const QDate& pData, int pPeriodo, int pSubCaixa)
{
    const kvt::db::Field f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT COUNT(*)") + de(*this) +
            QStringLiteral(" WHERE Empresa = ? AND Data = ? AND Periodo = ? AND SubCaixa = ?"),
        {pEmpresa, pData, pPeriodo, pSubCaixa});
    return f.toInt() > 0;
}

int cMovimentoBomba::BuscaProximoSubCaixa(int pEmpresa, const QDate& pData, int pPeriodo)
{
    // Rows still at 999 are left out, or they would push the next number to 1000. With sub-cashes
    // 1, 2 and 999 in the shift the answer is 3, and with only 999, or no rows at all, it is 1.
    const kvt::db::Field f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT COALESCE(MAX(SubCaixa), 0) + 1") + de(*this) +
            QStringLiteral(" WHERE Empresa = ? AND Data = ? AND Periodo = ? AND SubCaixa < ?"),
        {pEmpresa, pData, pPeriodo, kSemSubCaixa});
    return f.isNull() ? 1 : f.toInt();
}

bool cMovimentoBomba::AlterarSubCaixa(int pEmpresa, const QDate& pData, int pPeriodo, int pNovoSubCaixa)
{
    // Moves just the rows waiting at 999, for every nozzle of the shift at once. The sub-cash is
    // part of the key, so the new number must not already be in use there by one of those nozzles;
    // BuscaProximoSubCaixa gives a free one. No waiting rows still counts as success.
    return conexao().ExecutaSQL(QStringLiteral("UPDATE [") + Tabela() +
                                    QStringLiteral("] SET SubCaixa = ? WHERE Empresa = ? AND Data = ? AND Periodo = ? "
                                                   "AND SubCaixa = ?"),
                                {pNovoSubCaixa, pEmpresa, pData, pPeriodo, kSemSubCaixa}) >= 0;
}

Currency cMovimentoBomba::TotalizaQuantidade(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                             const QString& pTipoCombustivel, int pNumeroTanque)
{
    QString sql = QStringLiteral("SELECT SUM([Quantidade da Saida])") + de(*this) +
                  QStringLiteral(" WHERE Empresa = ? AND Data >= ? AND Data <= ?");
    kvt::db::Params p{pEmpresa, pDataInicial, pDataFinal};
    filtroCombustivel(sql, p, pTipoCombustivel);
    if (pNumeroTanque != 0) {
        sql += QStringLiteral(" AND [Numero do Tanque] = ?");
        p.push_back(pNumeroTanque);
    }
    return soma(*this, sql, p);
}

Currency cMovimentoBomba::TotalizaQuantidadeTabela(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                   const QString& pTipoCombustivel, const QString& pTabela)
{
    // A table name cannot be bound as a parameter and goes into the SQL text itself, so it has to
    // pass this check first. A name that fails it gives a zero total, the same as an empty range.
    if (!kvt::records::TabelaDaClasse(*this, pTabela)) return {};
    QString sql = QStringLiteral("SELECT SUM([Quantidade da Saida]) FROM [") + pTabela +
                  QStringLiteral("] WHERE Empresa = ? AND Data >= ? AND Data <= ?");
    kvt::db::Params p{pEmpresa, pDataInicial, pDataFinal};
    filtroCombustivel(sql, p, pTipoCombustivel);
    return soma(*this, sql, p);
}

Currency cMovimentoBomba::TotalizaQuantidadeSaida(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                  int pCodigoBomba, int pPeriodoInicial, int pPeriodoFinal,
                                                  const QString& pTipoCombustivel)
{
    // The shift limits apply to every day of the range rather than marking its two ends: shifts 2
    // to 3 from day 1 to day 3 leave out shift 1 of days 2 and 3 as well.
    QString sql = QStringLiteral("SELECT SUM([Quantidade da Saida])") + de(*this) +
                  QStringLiteral(" WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Periodo >= ? AND Periodo <= ?");
    kvt::db::Params p{pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal};
    if (pCodigoBomba != 0) {
        sql += QStringLiteral(" AND [Codigo da Bomba] = ?");
        p.push_back(pCodigoBomba);
    }
    filtroCombustivel(sql, p, pTipoCombustivel);
    return soma(*this, sql, p);
}

Currency cMovimentoBomba::TotalizaCombustivel(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                              const QString& pTipoCombustivel, int pPeriodoInicial, int pPeriodoFinal)
{
    // Nozzle 0 switches off the nozzle condition, so the litres of all nozzles selling the fuel
    // are added up.
    return TotalizaQuantidadeSaida(pEmpresa, pDataInicial, pDataFinal, 0, pPeriodoInicial, pPeriodoFinal,
                                   pTipoCombustivel);
}

QMap<QString, Currency> cMovimentoBomba::TotalizaPorCombustivel(int pEmpresa, const QDate& pDataInicial,
                                                                const QDate& pDataFinal, int pPeriodoInicial,
                                                                int pPeriodoFinal)
{
    // Groups by the fuel text as stored, so the map's keys keep any surrounding spaces, whereas
    // TotalizaPorDia groups by the trimmed text. Fuels that sold nothing in the range have no row
    // and no entry.
    const auto rs = conexao().AbreRecordset(
        QStringLiteral("SELECT [Tipo de Combustivel], SUM([Quantidade da Saida])") + de(*this) +
            QStringLiteral(" WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Periodo >= ? AND Periodo <= ?"
                           " GROUP BY [Tipo de Combustivel]"),
        {pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal});
    QMap<QString, Currency> totais;
    for (int i = 0; i < rs.count(); ++i) totais.insert(rs.at(i, 0).toString(), rs.at(i, 1).toCurrency());
    return totais;
}

bool cMovimentoBomba::AlterarPrecoCusto(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel, Currency pPrecoCusto)
{
    return AlterarPrecoCustoPeriodo(pEmpresa, pData, pData, pTipoCombustivel, pPrecoCusto);
}

bool cMovimentoBomba::AlterarPrecoCustoPeriodo(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                               const QString& pTipoCombustivel, Currency pPrecoCusto)
{
    // Both sides are trimmed, so rows whose fuel was stored with padding get the cost as well. A
    // range without matching rows returns true; only a failed statement returns false.
    return conexao().ExecutaSQL(QStringLiteral("UPDATE [") + Tabela() +
                                    QStringLiteral("] SET [Preco de Custo] = ? WHERE Empresa = ? AND Data >= ? AND Data <= ?"
                                                   " AND TRIM([Tipo de Combustivel]) = ?"),
                                {pPrecoCusto, pEmpresa, pDataInicial, pDataFinal, pTipoCombustivel.trimmed()}) >= 0;
}

bool cMovimentoBomba::LocalizarDataCombustivel(int pEmpresa, const QDate& pData, const QString& pTipoCombustivel)
{
    // Among the fuel's rows of the day, the one with the highest selling price comes first; shift,
    // nozzle and sub-cash only settle ties.
    return localizarOnde(QStringLiteral("Empresa = ? AND Data = ? AND TRIM([Tipo de Combustivel]) = ?"),
                         {pEmpresa, pData, pTipoCombustivel.trimmed()},
                         QStringLiteral("[Preco de Venda] DESC, Periodo, [Codigo da Bomba], SubCaixa"));
}

QMap<QString, QMap<QDate, Currency>> cMovimentoBomba::TotalizaPorDia(int pEmpresa, const QDate& pDataInicial,
                                                                     const QDate& pDataFinal)
{
    // The trimming has to be in the GROUP BY too: if two spellings of a fuel came back as separate
    // rows for a day, the insert below would keep the second sum and lose the first.
    const auto rs = conexao().AbreRecordset(
        QStringLiteral("SELECT TRIM([Tipo de Combustivel]), Data, SUM([Quantidade da Saida])") + de(*this) +
            QStringLiteral(" WHERE Empresa = ? AND Data >= ? AND Data <= ? GROUP BY TRIM([Tipo de Combustivel]), Data"),
        {pEmpresa, pDataInicial, pDataFinal});
    QMap<QString, QMap<QDate, Currency>> dias;
    for (int i = 0; i < rs.count(); ++i) dias[rs.at(i, 0).toString()].insert(rs.at(i, 1).toDate(), rs.at(i, 2).toCurrency());
    return dias;
}

bool cMovimentoBomba::CalculaEncerrantes(int pEmpresa, const QDate& pData, int pCodigoBomba)
{
    // The invalid end date means no upper limit, so a correction on one day is carried through
    // every later row. Nozzle 0 rebuilds all nozzles, each starting from its own last close before
    // the day.
    return encadeia(pEmpresa, pData, QDate(), pCodigoBomba, nullptr, 0);
}

bool cMovimentoBomba::CalculaEncerrantesPeriodo(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                int pCodigoBomba, Currency pEncerranteInicial)
{
    // One starting reading can only belong to one nozzle, so nozzle 0 is refused here, and both
    // dates are required.
    if (!pDataInicial.isValid() || !pDataFinal.isValid() || pCodigoBomba == 0) return false;
    return encadeia(pEmpresa, pDataInicial, pDataFinal, pCodigoBomba, &pEncerranteInicial, 0);
}

bool cMovimentoBomba::AjustaVendas(int pEmpresa, const QString& pSinal, const QDate& pDataInicial,
                                   const QDate& pDataFinal, int pCodigoBomba, Currency pEncerranteInicial,
                                   std::vector<VendaAjustada>* pAjustadas)
{
    // Only "+" and "-" are accepted: "+" may raise the litres up to what the meter shows, "-" may
    // lower them. Any other sign returns false before anything is read.
    const int ajuste = pSinal == u"+" ? 1 : pSinal == u"-" ? -1 : 0;
    if (ajuste == 0 || !pDataInicial.isValid() || !pDataFinal.isValid() || pCodigoBomba == 0) return false;
    return encadeia(pEmpresa, pDataInicial, pDataFinal, pCodigoBomba, &pEncerranteInicial, ajuste, pAjustadas);
}

bool cMovimentoBomba::encadeia(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal, int pCodigoBomba,
                               const Currency* pEncerranteInicial, int pAjuste, std::vector<VendaAjustada>* pAjustadas)
{
    kvt::db::cConexao& con = conexao();
    kvt::db::Transacao t(con);
    if (!t.aberta()) return false;
    QString sql = QStringLiteral("SELECT Empresa, Data, Periodo, [Codigo da Bomba], SubCaixa, Abertura, Encerrante, "
                                 "[Quantidade da Saida]") +
                  de(*this) + QStringLiteral(" WHERE Empresa = ? AND Data >= ?");
    kvt::db::Params p{pEmpresa, pDataInicial};
    if (pDataFinal.isValid()) {
        sql += QStringLiteral(" AND Data <= ?");
        p.push_back(pDataFinal);
    }
    if (pCodigoBomba != 0) {
        sql += QStringLiteral(" AND [Codigo da Bomba] = ?");
        p.push_back(pCodigoBomba);
    }
    // Nozzle first, then time: the loop carries one opening reading from row to row, so a nozzle's
    // rows have to come together and in the order they happened.
    sql += QStringLiteral(" ORDER BY [Codigo da Bomba], Data, Periodo, SubCaixa");
    const kvt::db::Recordset rs = con.AbreRecordset(sql, p);
    if (rs.failed()) return false;
    const QString grava = QStringLiteral("UPDATE [") + Tabela() +
                          QStringLiteral("] SET Abertura = ?, Encerrante = ?, [Quantidade da Saida] = ? WHERE Empresa = ?"
                                         " AND Data = ? AND Periodo = ? AND [Codigo da Bomba] = ? AND SubCaixa = ?");
    // No nozzle may have this code, or its first row would not be seen as a change of nozzle and
    // would open at zero.
    int bomba = -1;
    Currency abertura;
    for (int r = 0; r < rs.count(); ++r) {
        const int b = rs.at(r, 3).toInt();
        const Currency aberturaGravada = rs.at(r, 5).toCurrency(), encerranteGravado = rs.at(r, 6).toCurrency();
        Currency litros = rs.at(r, 7).toCurrency();
        if (b != bomba) {
            bomba = b;
            if (pEncerranteInicial) {
                abertura = *pEncerranteInicial;
            } else {
                // Both limits at their lowest give the nozzle's last close before the first day. A
                // nozzle with no history keeps the opening stored in its first row, so the chain
                // does not restart from zero.
                const auto antes = encerrantesAntes(pEmpresa, pDataInicial, kAntesDeTodos, kAntesDeTodos, b);
                abertura = antes.empty() ? aberturaGravada : antes.begin()->second;
            }
        }
        // Compares the litres with what the meter shows from the chained opening to the stored
        // close. Opening 1000 and close 1050 show 50: "+" raises 40 litres to 50 but leaves 60
        // alone, and "-" lowers 60 to 50 but leaves 40 alone. A close below the opening makes "-"
        // stop at zero, so the litres never turn negative through it.
        if (pAjuste != 0) {
            const Currency vendido = encerranteGravado - abertura;
            if (pAjuste > 0 && vendido > litros) litros = vendido;
            if (pAjuste < 0 && vendido < litros) litros = vendido < Currency{} ? Currency{} : vendido;
        }
        // The close always follows from opening plus litres, so when the litres are not adjusted
        // it is the stored close that gives way. With opening 1000 and 40 litres, a stored close
        // of 1050 becomes 1040.
        const Currency encerrante = abertura + litros;
        // Rows that already agree are not written, so running it again over a correct chain
        // changes nothing.
        if (abertura != aberturaGravada || encerrante != encerranteGravado || litros != rs.at(r, 7).toCurrency()) {
            // The full key must hit exactly one row; any other count ends the run before Confirma.
            if (con.ExecutaSQL(grava, {abertura, encerrante, litros, pEmpresa, rs.at(r, 1).toDate(), rs.at(r, 2).toInt(), b,
                                       rs.at(r, 4).toInt()}) != 1)
                return false;
            // Only changed litres are reported, with the values before and after; rows whose
            // readings alone moved are not. The list fills up before the commit, so it holds good
            // only if the method returns true.
            if (pAjustadas && litros != rs.at(r, 7).toCurrency())
                pAjustadas->push_back({rs.at(r, 1).toDate(), rs.at(r, 2).toInt(), rs.at(r, 4).toInt(), rs.at(r, 7).toCurrency(), litros});
        }
        // Carries the new close, not the stored one, so a change in one row shifts the openings of
        // all the nozzle's rows after it.
        abertura = encerrante;
    }
    return t.Confirma();
}

// The LMC set holds one row per nozzle and day once its periods are joined: a nozzle's day it holds
// is not new there, whatever its periods, or a day copied again would count its periods twice.
QStringList cMovimentoBomba::identidadeCopia() const
{
    if (Tabela().compare(kTabelaLmc, Qt::CaseInsensitive) != 0) return {};
    return {QStringLiteral("Empresa"), QStringLiteral("Data"), QStringLiteral("Codigo da Bomba")};
}

int cMovimentoBomba::ContaMovimentoNovo(int pEmpresa, const QDate& pDataInicial, const QString& pTabelaOrigem)
{
    // Passes the same identity as TransfereMovimento, so that the rows counted as new are the ones
    // the transfer would copy.
    return kvt::records::ContaLinhasNovas(*this, pTabelaOrigem, QStringLiteral("Data"), pEmpresa, pDataInicial,
                                          identidadeCopia());
}

bool cMovimentoBomba::TransfereMovimento(int pEmpresa, const QDate& pDataInicial, const QString& pTabelaOrigem)
{
    kvt::db::Transacao t(conexao());
    if (!t.aberta()) return false;
    const int copiadas = kvt::records::CopiaLinhasNovas(*this, pTabelaOrigem, QStringLiteral("Data"), pEmpresa, pDataInicial,
                                                        identidadeCopia());
    // Nothing copied is reported as false, just like an error, whereas TransfereLmc takes zero
    // rows as success.
    if (copiadas <= 0) return false;
    return t.Confirma();
}

bool cMovimentoBomba::TransfereLmc(int pEmpresa, bool pSomenteVerifica)
{
    const QDate desde = BuscaDataInicialLmc(pEmpresa);
    if (pSomenteVerifica) {
        // A day whose periods were joined here no longer holds the cash set's other periods: new
        // is a nozzle's day not here at all (a later period of the last day comes along with the
        // next day, the copy bringing the whole start day again).
        if (!kvt::records::TabelaDaClasse(*this, kTabelaCaixa) || Tabela().compare(kTabelaCaixa, Qt::CaseInsensitive) == 0)
            return false;
        // In the query, o is a row of the cash set and d its match in this object's table. Shift
        // and sub-cash are left out of the match because AcumulaPeriodos renumbers both.
        const kvt::db::Field f = conexao().ExecutaEscalar(
            QStringLiteral("SELECT COUNT(*) FROM [") + kTabelaCaixa +
                QStringLiteral("] o WHERE o.Empresa = ? AND o.Data >= ? AND NOT EXISTS (SELECT 1") + de(*this) +
                QStringLiteral(" d WHERE d.Empresa = o.Empresa AND d.Data = o.Data AND d.[Codigo da Bomba] = o.[Codigo da Bomba])"),
            {pEmpresa, desde});
        return f.toInt() > 0;
    }
    // No identity is passed here, unlike in TransfereMovimento, so nozzle and day alone do not
    // keep a row out and later shifts of the start day can still come in. The days that receive
    // rows then have to be joined again.
    return kvt::records::CopiaLinhasNovas(*this, kTabelaCaixa, QStringLiteral("Data"), pEmpresa, desde) >= 0;
}

QDate cMovimentoBomba::BuscaDataInicialLmc(int pEmpresa)
{
    return kvt::records::UltimaDataOuInicio(*this, QStringLiteral("Data"), pEmpresa);
}

// Gives the earliest day that AcumulaPeriodos still has to join, or an invalid date when none is
// left. A nozzle priced 5, 5, 6 through the day makes the day count; 5, 6, 5 does not. The
// nozzle's first row has no row before it, so its null never equals a price.
QDate cMovimentoBomba::BuscaUltimaData(int pEmpresa)
{
    // Joined, a nozzle keeps one row per run of one price in the day: two rows in a row at one
    // price are still to be joined (a price that comes back later in the day keeps its own row).
    const kvt::db::Field f = conexao().ExecutaEscalar(
        QStringLiteral("SELECT MIN(Data) FROM (SELECT Data, [Preco de Venda] AS Preco, LAG([Preco de Venda]) OVER"
                       " (PARTITION BY Data, [Codigo da Bomba] ORDER BY Periodo, SubCaixa) AS Antes") +
            de(*this) + QStringLiteral(" WHERE Empresa = ?) v WHERE Preco = Antes"),
        {pEmpresa});
    return f.isNull() ? QDate() : f.toDate();
}

// Can be repeated on the same day: rows already joined have no equal prices next to each other, so
// they come out as they went in and no litres are counted twice.
bool cMovimentoBomba::AcumulaPeriodos(int pEmpresa, const QDate& pData)
{
    kvt::db::cConexao& con = conexao();
    kvt::db::Transacao t(con);
    if (!t.aberta()) return false;
    // All columns are read, since the rows are deleted further down and rebuilt from these objects
    // alone.
    kvt::db::Recordset rs =
        con.AbreRecordset(QStringLiteral("SELECT ") + listaColunas() + de(*this) +
                              QStringLiteral(" WHERE Empresa = ? AND Data = ? ORDER BY [Codigo da Bomba], Periodo, SubCaixa"),
                          {pEmpresa, pData});
    if (rs.failed()) return false;
    // One row per nozzle and run of shifts at one price, numbered in the day's order: the litres
    // sold at a price keep that price, so the day's value is the one the pumps charged, and each
    // row opens where the one before it closed, the last closing at the pump's reading.
    std::vector<cMovimentoBomba> juntos;
    int primeiroDoBico = 0;
    for (int r = 0; r < rs.count(); ++r) {
        cMovimentoBomba linha(&con);
        // Each new object has to be pointed at this one's table, or the later Incluir could write
        // the joined rows to another set.
        linha.setTabela(Tabela());
        rs.setPosition(r);
        linha.carregar(rs);
        const bool mesmoBico = !juntos.empty() && juntos.back().CodigoBomba == linha.CodigoBomba;
        // Has to be noted before the row is added, while the size of the list is still the
        // position the nozzle's first row will take.
        if (!mesmoBico) primeiroDoBico = int(juntos.size());
        if (mesmoBico && juntos.back().PrecoVenda == linha.PrecoVenda) {
            // The joined row keeps the opening of the run's first shift and takes the close of its
            // last. Shifts 1000 to 1040 and 1040 to 1100 become one row from 1000 to 1100 with 100
            // litres. Cost, fuel, tank and island come from the latest shift.
            cMovimentoBomba* j = &juntos.back();
            j->Encerrante = linha.Encerrante;
            j->QuantidadeSaida += linha.QuantidadeSaida;
            j->PrecoCusto = linha.PrecoCusto;
            j->TipoCombustivel = linha.TipoCombustivel;
            j->NumeroTanque = linha.NumeroTanque;
            j->NumeroIlha = linha.NumeroIlha;
        } else {
            // Numbers restart at 1 for each nozzle. If the first nozzle left three rows, the
            // second starts at position 3, so its first row gets 3 - 3 + 1 = 1 and its next 2. As
            // all joined rows share sub-cash 999, this number is what keeps their keys apart.
            linha.Periodo = int(juntos.size()) - primeiroDoBico + 1;
            linha.SubCaixa = kSemSubCaixa;
            juntos.push_back(linha);
        }
    }
    // The old rows must go before the new ones are added: a joined row may carry the same key as
    // an old one, and rows left behind would count their litres again.
    if (!ExcluirData(pEmpresa, pData)) return false;
    for (cMovimentoBomba& j : juntos)
        if (!j.Incluir()) return false;
    return t.Confirma();
}

Currency cMovimentoBomba::TotalizaValorCombustivel(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                   const QString& pTipoCombustivel, int pPeriodoInicial,
                                                   int pPeriodoFinal)
{
    // Litres and price per price of the range, one grouped query; each value is rounded here, so
    // that no engine rounds money.
    const auto rs = conexao().AbreRecordset(
        QStringLiteral("SELECT [Preco de Venda], SUM([Quantidade da Saida])") + de(*this) +
            QStringLiteral(" WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Periodo >= ? AND Periodo <= ?"
                           " AND TRIM([Tipo de Combustivel]) = ? GROUP BY [Preco de Venda]"),
        {pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pTipoCombustivel.trimmed()});
    Currency total;
    // The litres of a price are added up before the one rounding, so the result can differ by
    // cents from TotalizaQuantidadeCombustivel, which rounds each row.
    for (int i = 0; i < rs.count(); ++i)
        total += ValorLinha(rs.at(i, 0).toCurrency(), rs.at(i, 1).toCurrency());
    return total;
}

Currency cMovimentoBomba::TotalizaQuantidadeCombustivel(int pEmpresa, const QDate& pDataInicial,
                                                        const QDate& pDataFinal, const QString& pTipoCombustivel,
                                                        int pPeriodoInicial, int pPeriodoFinal)
{
    // What comes back is money, not litres: the value of each row, rounded by itself and then
    // added. Rows alike in price and litres arrive as one group with their count, so one rounded
    // value times the count equals rounding them one by one. The IN pair accepts the fuel as
    // passed or trimmed.
    const auto rs = conexao().AbreRecordset(
        QStringLiteral("SELECT [Preco de Venda], [Quantidade da Saida], COUNT(*)") + de(*this) +
            QStringLiteral(" WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Periodo >= ? AND Periodo <= ?"
                           " AND [Tipo de Combustivel] IN (?, ?) GROUP BY [Preco de Venda], [Quantidade da Saida]"),
        {pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pTipoCombustivel,
         pTipoCombustivel.trimmed()});
    Currency total;
    for (int i = 0; i < rs.count(); ++i)
        total += ValorLinha(rs.at(i, 0).toCurrency(), rs.at(i, 1).toCurrency()) * Currency(rs.at(i, 2).toInt());
    return total;
}

int cMovimentoBomba::ContaBicos(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal, int pPeriodoInicial,
                                int pPeriodoFinal)
{
    // The result is the highest nozzle code with movement in the range, not the number of nozzles:
    // codes 1, 2 and 7 give 7. That suits a loop or table running from 1 up to the last code.
    return conexao()
        .ExecutaEscalar(QStringLiteral("SELECT MAX([Codigo da Bomba])") + de(*this) +
                            QStringLiteral(" WHERE Empresa = ? AND Data BETWEEN ? AND ? AND Periodo BETWEEN ? AND ?"),
                        {pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal})
        .toInt();
}

bool cMovimentoBomba::ExisteMovimento(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                      int pPeriodoInicial, int pPeriodoFinal)
{
    // Asks for a single constant and stops at the first matching row, so null can only mean that
    // no row matched; this is cheaper than counting a long range.
    return !conexao()
                .ExecutaEscalar(QStringLiteral("SELECT 1") + de(*this) +
                                    QStringLiteral(" WHERE Empresa = ? AND Data BETWEEN ? AND ? AND Periodo BETWEEN ? AND ?"
                                                   " LIMIT 1"),
                                {pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal})
                .isNull();
}

// The condition must bring its own WHERE and use the alias m. For 10.5 litres at 5.999, Q4 is
// 105000 and P4 59990, R4 becomes 629895 and the row is worth 6299 cents. On an exact half, R4 =
// 12250 gives 123 less one, 122 cents, while 12350 gives 124. Rounding works on the absolute value
// and the sign is put back afterwards, so a negative sale cancels an equal positive one exactly.
QString cMovimentoBomba::SqlSaidaBicos(const QString& tabela, const QString& condicao, bool postgres)
{
    // Whole numbers from the inside out: litres and price in ten-thousandths, the product's sign
    // and size, the product rounded half-even to ten-thousandths of a real (R4), then to cents.
    // Half-even of a/d for a >= 0 is (a + d/2) / d, less one on an exact half below an even quotient.
    return QStringLiteral(
               "SELECT Bico, Combustivel, SUM(Q4) AS Litros,"
               " SUM(Sinal * ((R4 + 50) / 100 - CASE WHEN R4 % 100 = 50 AND (R4 / 100) % 2 = 0 THEN 1 ELSE 0 END)) AS Centavos"
               " FROM (SELECT Bico, Combustivel, Q4, Sinal,"
               " (A + 5000) / 10000 - CASE WHEN A % 10000 = 5000 AND (A / 10000) % 2 = 0 THEN 1 ELSE 0 END AS R4"
               " FROM (SELECT Bico, Combustivel, Q4, CASE WHEN P4 * Q4 < 0 THEN -1 ELSE 1 END AS Sinal, ABS(P4 * Q4) AS A"
               " FROM (SELECT m.[Codigo da Bomba] AS Bico, m.[Tipo de Combustivel] AS Combustivel,"
               " CAST(ROUND(m.[Quantidade da Saida] * 10000) AS BIGINT) AS Q4,"
               " CAST(ROUND(m.[Preco de Venda] * 10000) AS BIGINT) AS P4 FROM [") +
           tabela + QStringLiteral("] m ") + condicao +
           // Either engine would fold the inner query into the outer ones, working the decimal
           // conversions again at every use of their results; an empty LIMIT/OFFSET keeps it apart
           // (each engine's own form of it).
           (postgres ? QStringLiteral(" OFFSET 0") : QStringLiteral(" LIMIT -1 OFFSET 0")) + QStringLiteral(") l1) l2) l3 GROUP BY Bico, Combustivel");
}

cMovimentoBomba::SaidaBico cMovimentoBomba::LeSaidaBico(const kvt::db::Recordset& rs, int linha)
{
    SaidaBico s;
    s.bico = rs.at(linha, 0).toInt();
    s.combustivel = rs.at(linha, 1).toString();
    // The columns are read by position, so they must stay in the order SqlSaidaBicos selects them.
    // Litres arrive in Currency's own raw units, while the value arrives in cents and has to be
    // scaled up: with a Scale of 10000, 6299 cents become raw 629900, or 62.99.
    s.litros = Currency::fromRaw(rs.at(linha, 2).toInt64());
    s.valor = Currency::fromRaw(kvt::detail::checkedMul(rs.at(linha, 3).toInt64(), Currency::Scale / 100));
    return s;
}

std::vector<cMovimentoBomba::SaidaBico> cMovimentoBomba::TotalizaSaidaBicos(const QString& pCondicao,
                                                                         const kvt::db::Params& pParams)
{
    // Gives one entry per nozzle and fuel text, so a nozzle that changed fuel within the range
    // appears twice. The query has no ORDER BY, so callers must not count on the order.
    const auto rs = conexao().AbreRecordset(SqlSaidaBicos(Tabela(), pCondicao, conexao().isPostgres()), pParams);
    std::vector<SaidaBico> saidas;
    saidas.reserve(size_t(rs.count()));
    for (int i = 0; i < rs.count(); ++i) saidas.push_back(LeSaidaBico(rs, i));
    return saidas;
}

Currency cMovimentoBomba::TotalizaValorSaida(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                             int pCodigoBomba, int pPeriodoInicial, int pPeriodoFinal,
                                             const QString& pTipoCombustivel)
{
    // Every column carries the alias m that SqlSaidaBicos gives the table, and each optional
    // condition adds its value right away to keep the bound order.
    QString condicao =
        QStringLiteral("WHERE m.Empresa = ? AND m.Data >= ? AND m.Data <= ? AND m.Periodo >= ? AND m.Periodo <= ?");
    kvt::db::Params p{pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal};
    if (pCodigoBomba != 0) {
        condicao += QStringLiteral(" AND m.[Codigo da Bomba] = ?");
        p.push_back(pCodigoBomba);
    }
    if (!pTipoCombustivel.trimmed().isEmpty()) {
        condicao += QStringLiteral(" AND m.[Tipo de Combustivel] = ?");
        p.push_back(pTipoCombustivel);
    }
    Currency total;
    // The rows were already rounded to cents in the query, so adding the entries brings in no
    // further rounding, and the total agrees with the per-nozzle figures.
    for (const SaidaBico& s : TotalizaSaidaBicos(condicao, p)) total += s.valor;
    return total;
}

QMap<QString, Currency> cMovimentoBomba::TotalizaCustoPorCombustivel(int pEmpresa, const QDate& pDataInicial,
                                                                     const QDate& pDataFinal, int pPeriodoInicial,
                                                                     int pPeriodoFinal, int pIlhaInicial, int pIlhaFinal,
                                                                     const QString& pCondicao,
                                                                     const kvt::db::Params& pParams)
{
    return kvt::records::CustoPorCombustivel(conexao(), Tabela(), QStringLiteral("[Quantidade da Saida]"), pEmpresa,
                                             pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, pIlhaInicial, pIlhaFinal, pCondicao, pParams);
}

Currency cMovimentoBomba::TotalizaCustoCombustivel(int pEmpresa, const QDate& pDataInicial, const QDate& pDataFinal,
                                                   const QString& pTipoCombustivel, int pPeriodoInicial,
                                                   int pPeriodoFinal, const QString& pCondicao,
                                                   const kvt::db::Params& pParams)
{
    // Works out the cost of every fuel, for islands from 0 up, and picks one. The name is trimmed
    // for the lookup, and a fuel missing from the map gives a zero cost.
    return TotalizaCustoPorCombustivel(pEmpresa, pDataInicial, pDataFinal, pPeriodoInicial, pPeriodoFinal, 0,
                                       std::numeric_limits<int>::max(), pCondicao, pParams)
        .value(pTipoCombustivel.trimmed());
}
