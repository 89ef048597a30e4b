// The fuel cost processing (Custo Real) over a year of a station of 6 fuels x 16 nozzles x 3
// periods (a tank measurement on the first day, a delivery of each fuel every fifth day, a
// calibration of each fuel a day), against the bare SQL of the same writes: the chain's range
// deleted, the day's litres read grouped, and per fuel and day an insert and the updates of the
// pump movement and the calibrations, in one transaction. Prints the medians, the statements a
// run costs and two years against one. Runs on SQLite and, when KAVETRA_PG_HOST is set, on
// PostgreSQL (database kvt_bench_custo, dropped and made anew). Sizes: KAVETRA_BENCH_PAIRS (3),
// KAVETRA_BENCH_DAYS (365, the year; twice as many for the comparison).
// Goals: within twice the bare SQL; 730 days within 2.2 times 365.

#include "bench_motores.h"
#include "fuel/custo_combustivel.h"
#include "platform/db/conexao.h"
#include "records/schema.h"
#include "shell/kvt_variaveis_globais.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

using kvt::Currency;
using kvt::bench::falha;
using kvt::bench::InsercaoEmLotes;
using kvt::bench::tamanho;
using kvt::db::cConexao;

namespace {

const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 3);
// The load covers twice this many days, because the last comparison processes the double range.
const int kDias = tamanho("KAVETRA_BENCH_DAYS", 365);
const QDate kInicio(2023, 1, 1);
// Codes are two characters wide, the one-letter ones padded with a space. The bare updates trim
// both the column and the bound value, so "G " is matched as "G".
const char* const kCombustiveis[] = {"G ", "GA", "A ", "AA", "D ", "DA"};

void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros)) falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    InsercaoEmLotes bombas(con,
                           QStringLiteral("INSERT INTO Movimento_Bomba (Empresa, Data, Periodo, [Codigo da Bomba], SubCaixa,"
                                          " Abertura, Encerrante, [Quantidade da Saida], [Preco de Venda], [Tipo de Combustivel],"
                                          " [Numero do Tanque]) VALUES "),
                           200);
    InsercaoEmLotes afericoes(con,
                              QStringLiteral("INSERT INTO Movimento_Afericao (Empresa, Data, Periodo, [Codigo da Bomba], Transferencia,"
                                             " Quantidade, [Valor Total], [Tipo de Combustivel]) VALUES "),
                              300);
    InsercaoEmLotes entradas(con,
                             QStringLiteral("INSERT INTO Entrada_Combustivel (Empresa, Data, [Tipo de Combustivel], [Numero da Nota],"
                                            " [Codigo do Fornecedor], Ordem, Quantidade, [Valor do Litro], [Numero do Tanque]) VALUES "),
                             300);
    for (int c = 0; c < 6; ++c) {
        const QString fuel = QString::fromLatin1(kCombustiveis[c]);
        kvt::bench::executa(con, QStringLiteral("INSERT INTO Combustivel (Empresa, Codigo, Nome) VALUES (1, ?, ?)"),
                            {fuel, QStringLiteral("COMBUSTIVEL ") + fuel});
        // Gives each fuel 20000 litres on the first day, the stock its cost chain starts from.
        // Fuel c sits in tank c + 1 here, in the deliveries and in the pump rows alike.
        kvt::bench::executa(con, QStringLiteral("INSERT INTO MedicaoCombustivel (Empresa, Data, [Numero do Tanque], [Tipo de Combustivel],"
                                                " Quantidade) VALUES (1, ?, ?, ?, 20000)"),
                            {kInicio, c + 1, fuel});
    }
    // Day 0 to day 730 at the default size, one day past the end of the longest run: 210528 pump
    // rows, 4386 calibrations and 882 deliveries.
    for (int dia = 0; dia <= 2 * kDias; ++dia) {
        const QDate d = kInicio.addDays(dia);
        // A fuel sells 16 nozzles x 3 periods x 60 litres = 2880 a day. Five days take 14400
        // against the 15000 delivered every fifth day, so the stock does not run out. The delivery
        // price rises with the day, which keeps the cost changing along the chain.
        for (int c = 0; c < 6; ++c) {
            const QString fuel = QString::fromLatin1(kCombustiveis[c]);
            if (dia % 5 == 0)
                entradas.linha({1, d, fuel, QString::number(1000 + dia), 1, 1, Currency(15000), Currency::fromRaw(30000 + dia * 7), c + 1});
            afericoes.linha({1, d, 1, c * 16 + 1, 0, Currency(20), Currency(120), fuel});
            for (int p = 1; p <= 3; ++p)
                for (int b = 1; b <= 16; ++b) {
                    const Currency abertura(100000 + dia * 300);
                    bombas.linha({1, d, p, c * 16 + b, 999, abertura, abertura + Currency(60), Currency(60), Currency::fromRaw(59900),
                                  fuel, c + 1});
                }
        }
    }
    // The three batches are closed before the commit, so that rows still held in them go into the
    // same transaction.
    for (auto* l : {&bombas, &afericoes, &entradas}) l->fim();
    con.ConfirmaTransacao();
}

// Processes the first dias days and returns the milliseconds taken. It works through the global
// connection, which mede must have set.
double programa(int dias)
{
    kvt::fuel::PedidoCusto p;
    p.metodo = kvt::fuel::MetodoCusto::Real;
    p.empresa = 1;
    p.nomeEmpresa = QStringLiteral("POSTO");
    p.inicial = kInicio;
    // Both ends of the range count, hence the minus one: 365 days from 1 January 2023 end on 31
    // December.
    p.final = kInicio.addDays(dias - 1);
    QElapsedTimer t;
    t.start();
    if (!kvt::fuel::ProcessaCustoCombustivel(p).concluido) falha(QStringLiteral("program"), gConexao->lastError());
    return double(t.nsecsElapsed()) / 1e6;
}

// The same writes as bare prepared statements, the same reads grouped.
double bare(cConexao& con, int dias)
{
    // The clock starts before the transaction opens and is read after the commit, so the cost of
    // making the writes durable is part of the bare time.
    QElapsedTimer t;
    t.start();
    const QDate fim = kInicio.addDays(dias - 1);
    con.IniciaTransacao();
    // Starts one day before the range because each fuel also gets an opening row on that day. The
    // program's run just before has filled these same days, and the inserts below would add to its
    // rows if they stayed.
    kvt::bench::executa(con, QStringLiteral("DELETE FROM Preco_Custo_Combustivel WHERE Empresa = 1 AND Data >= ? AND Data <= ?"),
                        {kInicio.addDays(-1), fim});
    qint64 soma = 0;
    for (const char* sql : {"SELECT [Tipo de Combustivel], Data, SUM([Quantidade da Saida]) FROM Movimento_Bomba WHERE Empresa = 1 AND Data >= ? AND Data <= ? GROUP BY [Tipo de Combustivel], Data",
                            "SELECT [Tipo de Combustivel], Data, SUM(Quantidade) FROM Movimento_Afericao WHERE Empresa = 1 AND Data >= ? AND Data <= ? GROUP BY [Tipo de Combustivel], Data",
                            "SELECT [Tipo de Combustivel], Data, Quantidade, [Valor do Litro] FROM Entrada_Combustivel WHERE Empresa = 1 AND Data >= ? AND Data <= ?"})
        soma += con.AbreRecordset(QString::fromLatin1(sql), {kInicio, fim}).count();
    // The three writes are prepared once and then run with new values, 6576 times for a year: an
    // opening row for each of 6 fuels, then an insert and two updates for each fuel and day.
    QSqlQuery insere = kvt::bench::preparada(
        con, QStringLiteral("INSERT INTO Preco_Custo_Combustivel (Empresa, [Tipo de Combustivel], Data, Periodo, [Estoque Inicial],"
                            " [Preco de Custo], [Quantidade de Entrada], [Preco de Entrada], [Quantidade de Saida], [Custo de Saida],"
                            " [Saldo de Estoque]) VALUES (1, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery bombas = kvt::bench::preparada(
        con, QStringLiteral("UPDATE Movimento_Bomba SET [Preco de Custo] = ? WHERE Empresa = 1 AND Data >= ? AND Data <= ? AND "
                            "TRIM([Tipo de Combustivel]) = ?"));
    QSqlQuery afericoes = kvt::bench::preparada(
        con, QStringLiteral("UPDATE Movimento_Afericao SET [Preco de Custo] = ? WHERE Empresa = 1 AND Data >= ? AND Data <= ? AND "
                            "TRIM([Tipo de Combustivel]) = ?"));
    // Binds by position, so the values must come in the order of the statement's question marks;
    // each run replaces the whole set from the one before.
    const auto roda = [](QSqlQuery& q, const QVariantList& v) {
        for (int i = 0; i < v.size(); ++i) q.bindValue(i, v[i]);
        if (!q.exec()) falha(QStringLiteral("bare"), q.lastError().text());
    };
    for (const char* f : kCombustiveis) {
        const QString fuel = QString::fromLatin1(f);
        // The opening row, dated the day before the range: stock and cost, with no entry and no
        // sale.
        roda(insere, {fuel, kInicio.addDays(-1).toString(Qt::ISODate), 20000.0, 3.0, 0.0, 0.0, 0.0, 3.0, 0.0});
        for (int dia = 0; dia < dias; ++dia) {
            const QString d = kInicio.addDays(dia).toString(Qt::ISODate);
            // Fixed figures stand in for the computed chain, since this side measures reads and
            // writes and not the arithmetic: 20000 litres less the 2880 sold leave 17120.
            roda(insere, {fuel, d, 20000.0, 3.0, 0.0, 0.0, 2880.0, 3.0, 17120.0});
            // The same day bounds both ends, so one call reaches the 48 pump rows of that fuel and
            // day, and the next one its single calibration.
            roda(bombas, {3.0, d, d, fuel.trimmed()});
            roda(afericoes, {3.0, d, d, fuel.trimmed()});
        }
    }
    con.ConfirmaTransacao();
    // The counts of the three reads are never negative, so this yields the elapsed time while
    // still making use of what was read.
    return soma >= 0 ? double(t.nsecsElapsed()) / 1e6 : 0;
}

void mede(cConexao& con, const char* motor)
{
    gConexao = &con;
    gEmpresa = 1;
    carrega(con);
    con.resetStatementCount();
    // An untimed run by itself, before the pairs, so that its count holds the program's statements
    // without the bare ones.
    programa(kDias);
    const int statements = con.statementCount();
    const auto r = kvt::bench::alterna(kPares, [&] { return programa(kDias); }, [&] { return bare(con, kDias); });
    std::vector<double> dois;
    // The double range runs after the pairs because it writes cost rows beyond the first year. The
    // bare side's delete stops at the year's end, so those rows would stay in the table during any
    // later one-year run.
    for (int i = 0; i < kPares; ++i) dois.push_back(programa(2 * kDias));
    const double d730 = kvt::bench::mediana(dois);
    // The last ratio divides the double run's median by the program's median from the pairs: 2.00
    // is time exactly in line with the days, and the goal allows 2.2.
    std::printf("%s: %d days %.1f ms, bare %.1f ms, ratio %.2f; %d statements a run; %d days %.1f ms (%.2f x %d)\n", motor,
                kDias, r.programa, r.bare, r.razao, statements, 2 * kDias, d730, d730 / r.programa, kDias);
    gConexao = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return kvt::bench::semTelas(argc, argv, QStringLiteral("kvt_bench_custo"), mede); }
