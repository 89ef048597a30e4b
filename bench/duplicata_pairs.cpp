// A trade bill's move of its notes: a 5 000-line month of one customer (two companies) settled
// under the bill (GeraBaixaNotaAbastecimento, under the notes' lock, in one transaction) and
// brought back by its deletion (EstornaBaixaNotaAbastecimento), against the bare deletes and
// inserts of the same rows through the same connection (one DELETE and one INSERT a line each
// way). Runs on SQLite and, when KAVETRA_PG_HOST is set, on PostgreSQL (database
// kvt_bench_duplicata). The move and the bare statements run alternately in pairs; the medians
// and the statements each costs are printed. Sizes: KAVETRA_BENCH_ROWS (5000), KAVETRA_BENCH_PAIRS
// (5). Goal: the move within twice the bare statements.

#include "bench_motores.h"
#include "receivables/lancamentos_receber.h"
#include "records/schema.h"
#include "shell/kvt_variaveis_globais.h"

#include <QElapsedTimer>
#include <cstdio>

using kvt::bench::falha;
using kvt::bench::InsercaoEmLotes;
using kvt::bench::tamanho;
using kvt::db::cConexao;

namespace {

// Both sizes are read during static initialisation, before main, so the environment must be set
// before the process starts.
const int kLinhas = tamanho("KAVETRA_BENCH_ROWS", 5000);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 5);
// These thirty days match the i % 30 of the load: offsets 0 to 29 end on 30 June, so no loaded
// line falls outside the range that both timed functions are given.
const QDate kInicio(2024, 6, 1);
const QDate kFim(2024, 6, 30);

// Settled column ← open column, for the bare inserts.
const std::pair<const char*, const char*> kColunas[] = {
    {"Empresa", "Empresa"}, {"Codigo do Cliente", "Codigo do Cliente"}, {"Data do Abastecimento", "Data do Abastecimento"},
    {"Numero da Nota", "Numero da Nota"}, {"Codigo do Produto2", "Codigo do Produto2"}, {"Periodo", "Periodo"},
    {"Quantidade", "Quantidade"}, {"Valor Unitario", "Valor Unitario"}, {"Valor Total", "Valor Total"},
    {"Ordem", "Ordem"}, {"Situacao", "Situacao"}, {"Tipo do Movimento", "Tipo do Movimento"}};

// Brings the schema up to date first, then writes all lines in one transaction. One load serves
// every pair, because each timed function takes the lines out and brings them back before it
// returns.
void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros)) falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    InsercaoEmLotes notas(con,
                          QStringLiteral("INSERT INTO Movimento_Nota_Abastecimento (Empresa, [Codigo do Cliente], [Data do Abastecimento],"
                                         " [Numero da Nota], [Codigo do Produto2], Periodo, Quantidade, [Valor Unitario],"
                                         " [Valor Total], Ordem, Situacao, [Tipo do Movimento]) VALUES "),
                          300);
    for (int i = 0; i < kLinhas; ++i)
        notas.linha({1 + i % 2, 1, kInicio.addDays(i % 30), 200000000 + i, 1, QStringLiteral("1"), kvt::Currency(10),
                     *kvt::Currency::parse(QStringLiteral("5.89")), *kvt::Currency::parse(QStringLiteral("58.90")), 1, 0,
                     QStringLiteral("1")});
    notas.fim();
    // Another customer's month, which the move must pass over.
    for (int i = 0; i < kLinhas; ++i)
        notas.linha({1, 2, kInicio.addDays(i % 30), 300000000 + i, 1, QStringLiteral("1"), kvt::Currency(10),
                     *kvt::Currency::parse(QStringLiteral("5.89")), *kvt::Currency::parse(QStringLiteral("58.90")), 1, 0,
                     QStringLiteral("1")});
    notas.fim();
    con.ConfirmaTransacao();
}

// Times one round trip, settlement and then reversal, commits included, and leaves the statement
// count in comandos. The receivables calls take no connection argument, so gConexao has to be set
// before this runs.
double programa(cConexao& con, int& comandos)
{
    QElapsedTimer t;
    t.start();
    con.resetStatementCount();
    kvt::receivables::Avisos avisos;
    const kvt::receivables::NotasDuplicata d{1, kInicio, kFim, kFim, 9};
    // Each direction has its own transaction object, scoped to the loop body, so the settlement is
    // committed before the reversal starts.
    for (bool ida : {true, false}) {
        kvt::db::Transacao tr(con);
        const bool ok = ida ? kvt::receivables::GeraBaixaNotaAbastecimento(d, avisos)
                            : kvt::receivables::EstornaBaixaNotaAbastecimento(d, avisos);
        // The short circuit means that a commit is tried only after the move itself has succeeded.
        if (!ok || !tr.Confirma()) falha(QStringLiteral("move"), con.lastError());
    }
    comandos = con.statementCount();
    return double(t.nsecsElapsed()) / 1e6;
}

// Makes the same round trip with plain SQL: it selects the customer's lines from one table, then
// deletes and inserts them one by one. With 5000 lines that is 10 000 row statements a direction,
// besides the select.
double bare(cConexao& con, int& comandos)
{
    QElapsedTimer t;
    t.start();
    con.resetStatementCount();
    QStringList destino, origem, marcas;
    for (const auto& [d, o] : kColunas) {
        destino << u'[' + QString::fromLatin1(d) + u']';
        origem << u'[' + QString::fromLatin1(o) + u']';
        marcas << QStringLiteral("?");
    }
    // The seven values bound to this key must follow its order, not the order of kColunas: Ordem
    // is column 9 there but is bound fifth, before the product (4) and the period (5).
    const QString chave = QStringLiteral(" WHERE Empresa = ? AND [Codigo do Cliente] = ? AND [Data do Abastecimento] = ?"
                                         " AND [Numero da Nota] = ? AND Ordem = ? AND [Codigo do Produto2] = ? AND Periodo = ?");
    // The second pass swaps source and target, so the lines end in the open table again, ready for
    // the next run.
    for (const auto& [de, para] : {std::pair{"Movimento_Nota_Abastecimento", "Baixa_Nota_Abastecimento"},
                                   std::pair{"Baixa_Nota_Abastecimento", "Movimento_Nota_Abastecimento"}}) {
        con.IniciaTransacao();
        // Empresa >= 1 takes in both companies, while the customer filter leaves customer 2's
        // lines alone.
        const kvt::db::Recordset rs = con.AbreRecordset(
            QStringLiteral("SELECT ") + origem.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + QLatin1String(de) +
                QStringLiteral(" WHERE Empresa >= 1 AND [Codigo do Cliente] = ? AND [Data do Abastecimento] >= ?"
                               " AND [Data do Abastecimento] <= ?"),
            {1, kInicio, kFim});
        for (int r = 0; r < rs.count(); ++r) {
            kvt::db::Params valores;
            for (int c = 0; c < int(std::size(kColunas)); ++c) {
                const kvt::db::Field f = rs.at(r, c);
                // The types go by position in kColunas: 2 is a date, 5 and 11 are text, 6 to 8 are
                // amounts and the rest are integers. Moving or adding a column there means
                // changing these tests and the indices of the delete below.
                if (c == 2) valores.push_back(f.toDate());
                else if (c == 5 || c == 11) valores.push_back(f.toString());
                else if (c >= 6 && c <= 8) valores.push_back(f.toCurrency());
                else valores.push_back(f.toInt());
            }
            kvt::bench::executa(con, QStringLiteral("DELETE FROM ") + QLatin1String(de) + chave,
                                {valores[0], valores[1], valores[2], valores[3], valores[9], valores[4], valores[5]});
            kvt::bench::executa(con, QStringLiteral("INSERT INTO ") + QLatin1String(para) + QStringLiteral(" (") +
                                         destino.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                         marcas.join(QStringLiteral(", ")) + u')',
                                valores);
        }
        con.ConfirmaTransacao();
    }
    comandos = con.statementCount();
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    return kvt::bench::semTelas(argc, argv, QStringLiteral("kvt_bench_duplicata"), [](cConexao& con, const char* motor) {
        // The globals come before the load and the runs, since the timed move is not handed the
        // connection.
        gConexao = &con;
        gEmpresa = 1;
        carrega(con);
        // The lambdas overwrite these counts on each run, so the figures printed are those of the
        // last run of each side, not sums or medians.
        int cp = 0, cb = 0;
        const kvt::bench::Pares p = kvt::bench::alterna(
            kPares, [&] { return programa(con, cp); }, [&] { return bare(con, cb); });
        std::printf("%s: %d lines there and back: move %.1f ms (%d statements), bare %.1f ms (%d statements), ratio %.2f\n",
                    motor, kLinhas, p.programa, cp, p.bare, cb, p.razao);
    });
}
