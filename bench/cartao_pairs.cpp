// The card receivables of a year of four stations (500 000 cards): a month of one station settled
// and reversed (BaixarPeriodo, EstornarPeriodo), the month's open and settled totals with their fees
// (TotalizaValorPeriodo, TotalizaTaxaPeriodo) and the month's summary by day (TotalizaDiasPeriodo),
// against the bare SQL of the same rows: the same updates, the sums and the rows read to be summed
// in code. Runs on SQLite and, when KAVETRA_PG_HOST is set, on PostgreSQL (database
// kvt_bench_cartao). Each pair runs the program and then the bare SQL; the medians and the
// statements each costs are printed. Sizes: KAVETRA_BENCH_ROWS (500000), KAVETRA_BENCH_PAIRS (5).
// Goal: within twice the bare SQL.

#include "bench_motores.h"
#include "records/cMovimentoCartaoCredito.h"
#include "records/schema.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QVariant>
#include <functional>
#include <cstdio>

using kvt::Currency;
using kvt::bench::falha;
using kvt::bench::InsercaoEmLotes;
using kvt::bench::tamanho;
using kvt::db::cConexao;

namespace {

// The load divides this by the 5840 shifts of four stations over 365 days and drops the remainder:
// 500000 gives 85 cards a shift, 496400 rows. A size below 5840 still loads one card a shift.
const int kLinhas = tamanho("KAVETRA_BENCH_ROWS", 500000);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 5);
const QDate kAno(2024, 1, 1);
// June lies wholly inside the loaded days, so each pair works on 30 days x 4 shifts x 85 cards,
// 10200 cards of station 2 at the default size.
const QDate kInicio(2024, 6, 1);
const QDate kFim(2024, 6, 30);

void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros)) falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    InsercaoEmLotes cartoes(con,
                            QStringLiteral("INSERT INTO Movimento_Cartao_Credito (Empresa, [Data de Emissao], Periodo,"
                                           " [Tipo do Movimento], [Numero do Lancamento], [Codigo do Cartao], [Data do Vencimento],"
                                           " Valor, [Numero do Cartao], [Taxa de Administracao], Ilha, Baixado) VALUES "),
                            250);
    // Stations 1 to 4, each day of the year, four shifts: the entries of a shift numbered on.
    const int porTurno = std::max(1, kLinhas / (4 * 365 * 4));
    for (int e = 1; e <= 4; ++e)
        for (int dia = 0; dia < 365; ++dia)
            for (int p = 1; p <= 4; ++p)
                for (int l = 1; l <= porTurno; ++l) {
                    // A number that runs on through the year, from which the other columns are
                    // derived, so the rows are the same on each run and each engine. The first
                    // card of the year has n = (0 * 4 + 1) * 85 + 1 = 86: movement type 3, card
                    // code 3, due in 30 days, island 3. Cards with n % 7 == 1, which are those of
                    // code 2, fall due the next day.
                    const int n = (dia * 4 + p) * porTurno + l;
                    const QDate emissao = kAno.addDays(dia);
                    cartoes.linha({e, emissao, QString::number(p), QString::number(1 + n % 3), l, 1 + n % 7,
                                   emissao.addDays(n % 7 == 1 ? 1 : 30), Currency(20 + n % 300) + Currency::fromRaw(2500 * (n % 4)),
                                   1, Currency::fromRaw(30000 + 1000 * (n % 7)), 1 + n % 4, 0});
                }
    // The row count need not be a multiple of 250, so the batch is closed before the commit for
    // its last rows to belong to this transaction.
    cartoes.fim();
    con.ConfirmaTransacao();
}

// One run of one side: its time, the statements it cost and the amount it computed, which main
// compares between the two sides.
struct Medida {
    double ms = 0;
    int comandos = 0;
    Currency soma;
};

// Times one call of f. The statement counter belongs to the connection and runs on from earlier
// work, so it is set to zero before the call and read straight after it.
template <class F>
Medida mede(cConexao& con, F f)
{
    QElapsedTimer t;
    t.start();
    con.resetStatementCount();
    Medida m;
    m.soma = f();
    m.comandos = con.statementCount();
    m.ms = double(t.nsecsElapsed()) / 1e6;
    return m;
}

// Shared by the bare statements. Its three marks stand for station, first day and last day, in
// that order, and bind after those of a SET clause placed before it.
const QString kSelecao = QStringLiteral(" WHERE Empresa = ? AND [Data de Emissao] >= ? AND [Data de Emissao] <= ?");

// Settles the month and then reverses it, so the cards are open again for the next run. Without
// the reversal the bare update that follows, restricted to Baixado = 0, would find nothing to
// settle. The sum returned is zero on both sides: this case compares time and statements, not
// amounts.
Currency baixaPrograma()
{
    cMovimentoCartaoCredito m;
    if (!m.BaixarPeriodo(2, 7, true, kInicio, kFim, 0, QDate(), Currency()) || !m.EstornarPeriodo(2, true, kInicio, kFim, 0))
        falha(QStringLiteral("settlement"), m.conexao().lastError());
    return {};
}

Currency baixaBare(cConexao& con)
{
    // Binds the settlement date and the user first, for the SET clause, then the station and the
    // two dates of kSelecao.
    kvt::bench::executa(con, QStringLiteral("UPDATE Movimento_Cartao_Credito SET Baixado = 1, [Data da Baixa] = ?,"
                                            " [Usuario da Baixa] = ?") + kSelecao + QStringLiteral(" AND Baixado = 0"),
                        {kFim, 7, 2, kInicio, kFim});
    kvt::bench::executa(con, QStringLiteral("UPDATE Movimento_Cartao_Credito SET Baixado = 0, [Data da Baixa] = NULL,"
                                            " [Usuario da Baixa] = 0") + kSelecao + QStringLiteral(" AND Baixado <> 0"),
                        {2, kInicio, kFim});
    return {};
}

Currency totaisPrograma()
{
    cMovimentoCartaoCredito m;
    Currency s;
    // Adds amounts and fees of the open cards and then of the settled ones into one figure. The
    // cards are loaded open and the first case reverses what it settles, so the settled half adds
    // zero.
    for (bool aberto : {true, false})
        s += m.TotalizaValorPeriodo(2, true, aberto, kInicio, kFim, 0) + m.TotalizaTaxaPeriodo(2, true, aberto, kInicio, kFim, 0);
    return s;
}

// The bare side reads each row's amount and percentage and sums the fees in code.
Currency totaisBare(cConexao& con)
{
    Currency s;
    for (const char* aberto : {" AND Baixado = 0", " AND Baixado <> 0"}) {
        // SUM over no rows is NULL, which is what the settled pass meets here; COALESCE turns it
        // into 0 before the conversion to Currency.
        s += con.ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Cartao_Credito") + kSelecao +
                                    QLatin1String(aberto),
                                {2, kInicio, kFim})
                 .toCurrency();
        // The percentage varies from card to card (n % 7 gives seven values), so the fee cannot be
        // taken once on the summed amount and each row is read.
        QSqlQuery q = kvt::bench::preparada(con, QStringLiteral("SELECT Valor, [Taxa de Administracao] FROM Movimento_Cartao_Credito") +
                                                     kSelecao + QLatin1String(aberto));
        for (const auto& v : {QVariant(2), QVariant(kInicio), QVariant(kFim)}) q.addBindValue(v);
        if (!q.exec()) falha(QStringLiteral("bare"), q.lastError().text());
        // Dereferencing the parsed values relies on both columns holding a number, as the load
        // writes them on each row.
        while (q.next())
            s += cMovimentoCartaoCredito::TaxaDoValor(*Currency::parse(q.value(0).toString()), *Currency::parse(q.value(1).toString()));
    }
    return s;
}

Currency resumoPrograma()
{
    cMovimentoCartaoCredito m;
    Currency s;
    // Folds the days into one net figure, amount less fee, which must equal the sum over single
    // cards that resumoBare makes without grouping.
    for (const auto& [dia, soma] : m.TotalizaDiasPeriodo(2, true, kInicio, kFim, 0)) s += soma.valor - soma.taxa;
    return s;
}

Currency resumoBare(cConexao& con)
{
    QSqlQuery q = kvt::bench::preparada(
        con, QStringLiteral("SELECT [Data de Emissao], Valor, [Taxa de Administracao] FROM Movimento_Cartao_Credito") + kSelecao);
    for (const auto& v : {QVariant(2), QVariant(kInicio), QVariant(kFim)}) q.addBindValue(v);
    if (!q.exec()) falha(QStringLiteral("bare"), q.lastError().text());
    Currency s;
    while (q.next()) {
        const Currency v = *Currency::parse(q.value(1).toString());
        s += v - cMovimentoCartaoCredito::TaxaDoValor(v, *Currency::parse(q.value(2).toString()));
    }
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    return kvt::bench::semTelas(argc, argv, QStringLiteral("kvt_bench_cartao"), [](cConexao& con, const char* motor) {
        // The program side's functions take no connection, so the global one is set before the
        // load and the cases.
        gConexao = &con;
        carrega(con);
        struct Caso {
            const char* nome;
            std::function<Currency()> programa;
            std::function<Currency()> bare;
        };
        // The settlement case comes first and leaves the month open, the state the two reading
        // cases then start from.
        const Caso casos[] = {
            {"settle and reverse a month", baixaPrograma, [&] { return baixaBare(con); }},
            {"month's totals and fees", totaisPrograma, [&] { return totaisBare(con); }},
            {"month's summary by day", resumoPrograma, [&] { return resumoBare(con); }},
        };
        for (const Caso& c : casos) {
            Medida mp, mb;
            // The times given to alterna become the medians, while mp and mb keep just the last
            // run of each side; the statement counts printed and the sums compared below are
            // therefore those of the last pair.
            const kvt::bench::Pares p = kvt::bench::alterna(
                kPares, [&] { mp = mede(con, c.programa); return mp.ms; }, [&] { mb = mede(con, c.bare); return mb.ms; });
            if (mp.soma != mb.soma) falha(QString::fromLatin1(c.nome), QStringLiteral("program and bare SQL disagree"));
            std::printf("%s: %d cards, %s: program %.1f ms (%d statements), bare %.1f ms (%d statements), ratio %.2f\n", motor,
                        kLinhas, c.nome, p.programa, mp.comandos, p.bare, mb.comandos, p.razao);
        }
    });
}
