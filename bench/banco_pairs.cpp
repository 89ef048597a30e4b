// The bank statement and the bank movement lookup over 1 000 000 movements each: a year's statement
// of one account of one company from its screen as the clerk runs it (printer choice, audit row,
// the statement's query, the previous balance, every line of the script, the preview opened on
// it), and the lookup's search of every company's movements from a date on, its grid filled,
// each against the bare SQL of the same rows (through the program's connection, and on the driver
// alone). The movements spread over four years, two companies
// and five accounts; a twentieth of them name a history missing from the register. Runs on SQLite
// and, when KAVETRA_PG_HOST is set, on PostgreSQL (database kvt_bench_banco, dropped and made
// anew). Screen and bare SQL run alternately in pairs; the medians (wall time, and this thread's
// processor time) and the statements each costs are printed. Sizes: KAVETRA_BENCH_ROWS (1000000),
// KAVETRA_BENCH_PAIRS (5). Goal: each within twice its bare SQL.

#include "bench_relatorios.h"
#include "payables/consulta_pagar.h"
#include "payables/relatorio_banco.h"
#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/schema.h"
#include "shell/frm_preview.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

using kvt::db::cConexao;
using kvt::bench::executa;
using kvt::bench::Balconista;
using kvt::bench::falha;
using kvt::bench::mediana;
using kvt::bench::tamanho;
using kvt::bench::Tempo;

namespace {

// Rows in each of the two movement tables, so the default loads two million in all.
const int kLinhas = tamanho("KAVETRA_BENCH_ROWS", 1000000);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 5);
// Three years of 365 days and the 366 of 2024; it must agree with the start date used in the fill.
constexpr int kDias = 1461;   // 2021 to 2024

// Both tables filled by the server from a number series x: company 1 + x % 2, account
// 1 + (x / 2) % 5, the date from x over the four years, history 1 + x % 20 (20 is missing).
void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros))
        falha(QStringLiteral("schema"), erros.join(u'\n'));
    const bool pg = con.isPostgres();
    // `serie` and `prefixo` are two halves of one number series, x from 0 to kLinhas - 1, and each
    // insert must use both: without the prefix SQLite would not know n.
    const QString serie = pg ? QStringLiteral(" FROM generate_series(0, %1) AS n(x)").arg(kLinhas - 1) : QStringLiteral(" FROM n");
    const QString prefixo =
        pg ? QString()
           : QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < %1) ").arg(kLinhas - 1);
    // Integer division spreads the rows evenly in date order: with 1000000 rows, x = 750000 gives
    // day 1095, which is 2024-01-01. The product x * 1461 has to fit PostgreSQL's 32-bit integer,
    // which limits the series to about 1.47 million rows.
    const QString dia = QStringLiteral("(x * %1 / %2)").arg(kDias).arg(kLinhas);
    const QString data = pg ? QStringLiteral("(DATE '2021-01-01' + %1)").arg(dia)
                            : QStringLiteral("date('2021-01-01', '+' || %1 || ' days')").arg(dia);
    // Amounts run from 10 to 1009. On PostgreSQL the division by 1.0 and the cast make them
    // numeric with four decimals.
    const QString valor = pg ? QStringLiteral("((10 + x % 1000) / 1.0)::numeric(19,4)") : QStringLiteral("(10 + x % 1000)");
    // This arg() fills markers 1 and 2, the lowest, and leaves marker 3 for the account, which
    // each insert supplies in its own type. The modulo signs are followed by a space so that they
    // are not taken for markers. One x in three is a credit.
    const QString campos = QStringLiteral("1 + x % 2, %3, %1, x + 1, %2, CASE WHEN x % 3 = 0 THEN 'C' ELSE 'D' END, 'DOC' || x,"
                                          " 1 + x % 20, 'COMPLEMENTO DO MOVIMENTO ' || (x % 997)")
                               .arg(data, valor);
    con.IniciaTransacao();
    // The account is text in this table, hence the cast here and the string "1" bound by the
    // statement's queries.
    executa(con, QStringLiteral("INSERT INTO MovimentoBancario (Empresa, [Codigo do Portador], Data, [Numero do Movimento], Valor,"
                                " [Debito ou Credito], [Numero do Documento], [Codigo do Historico], Complemento) ") +
                     prefixo + QStringLiteral("SELECT ") + campos.arg(QStringLiteral("CAST(1 + (x / 2) % 5 AS TEXT)")) + serie);
    // Same rows with the account as a number; this is the table the lookup reads.
    executa(con, QStringLiteral("INSERT INTO Movimento_Bancario (Empresa, [Codigo da Conta], Data, [Numero do Movimento], Valor,"
                                " [Debito ou Credito], [Numero do Documento], [Codigo do Historico], Complemento) ") +
                     prefixo + QStringLiteral("SELECT ") + campos.arg(QStringLiteral("1 + (x / 2) % 5")) + serie);
    // Stops at 19, leaving history 20 unregistered. That history needs x % 20 = 19, an odd x, so
    // it falls to company 2: the lookup over all companies meets it, the statement of company 1
    // does not.
    for (int h = 1; h < 20; ++h) {
        executa(con, QStringLiteral("INSERT INTO HistoricoPadrao (Codigo, Nome) VALUES (?, ?)"),
                {h, QStringLiteral("HISTORICO PADRAO %1").arg(h)});
        // Historico is kept by company and its join in kConsulta matches both columns, so each
        // name is written for companies 1 and 2.
        for (int e = 1; e <= 2; ++e)
            executa(con, QStringLiteral("INSERT INTO Historico (Empresa, Codigo, Nome) VALUES (?, ?, ?)"),
                    {e, h, QStringLiteral("HISTORICO %1").arg(h)});
    }
    // The accounts are registered under company 0, and extrato() stops if the screen's list does
    // not offer account 1.
    for (int c = 1; c <= 5; ++c)
        executa(con, QStringLiteral("INSERT INTO PortadorFinanceiro (Empresa, Codigo, Nome) VALUES (0, ?, ?)"),
                {c, QStringLiteral("BANCO %1").arg(c)});
    if (!con.ConfirmaTransacao()) falha(QStringLiteral("fill"), con.lastError());
    executa(con, QStringLiteral("ANALYZE"));
}

// The screen is set against two baselines: the difference between them is what the program's own
// connection layer adds to the driver.
void relata(const char* nome, int linhas, int comandos, const Tempo& bare, const Tempo& cru, const Tempo& tela)
{
    std::printf("  %s: %d rows, %d statements\n", nome, linhas, comandos);
    std::printf("    bare SQL             %s\n", qPrintable(bare.texto()));
    std::printf("    on the driver alone  %s\n", qPrintable(cru.texto()));
    std::printf("    from the screen      %s\n", qPrintable(tela.texto()));
    std::printf("      against the bare SQL         %s\n", qPrintable(tela.razao(bare)));
    std::printf("      against the driver alone     %s\n", qPrintable(tela.razao(cru)));
    std::fflush(stdout);
}

// The left join keeps a movement whose history has no name. Date and then movement number give the
// lines a fixed order.
const QString kExtrato = QStringLiteral(
    "SELECT m.Data, m.[Numero do Movimento], m.Valor, m.[Debito ou Credito], m.[Numero do Documento],"
    " m.[Codigo do Historico], m.Complemento, h.Nome FROM MovimentoBancario m LEFT JOIN HistoricoPadrao h"
    " ON h.Codigo = m.[Codigo do Historico] WHERE m.Empresa = ? AND m.[Codigo do Portador] = ? AND m.Data >= ?"
    " AND m.Data <= ? ORDER BY m.Data, m.[Numero do Movimento]");
// Strictly before the first day, so it meets the statement's Data >= ? with no movement counted
// twice or left out. COALESCE turns an account without earlier movements into 0, which leaves a
// null result to mean that the query failed.
const QString kSaldo = QStringLiteral(
    "SELECT COALESCE(SUM(CASE WHEN [Debito ou Credito] = 'C' THEN Valor ELSE -Valor END), 0) FROM MovimentoBancario"
    " WHERE Empresa = ? AND [Codigo do Portador] = ? AND Data < ?");

void extrato(cConexao& con)
{
    Tempo bareT, cruT, telaT;
    int comandos = 0, linhas = 0;
    // Prepared once, before any clock starts, so the driver's runs pay for binding, executing and
    // reading but not for preparing.
    QSqlQuery movimentos = kvt::bench::preparada(con, kExtrato), saldo = kvt::bench::preparada(con, kSaldo);
    for (int n = 0; n < kPares; ++n) {
        bool semSaldo = false;
        bareT.corre([&] {
            // Company 1 and account 1 need x % 10 = 0, so with 1000000 rows the year 2024 gives
            // 25051 lines.
            const auto rs = con.AbreRecordset(kExtrato, {1, QStringLiteral("1"), QDate(2024, 1, 1), QDate(2024, 12, 31)});
            if (rs.failed()) falha(QStringLiteral("bare"), rs.error());
            semSaldo = con.ExecutaEscalar(kSaldo, {1, QStringLiteral("1"), QDate(2024, 1, 1)}).isNull();
            linhas = rs.count();
        });
        // Checked after the clock has stopped; the flag carries the result out of the timed
        // lambda.
        if (semSaldo) falha(QStringLiteral("bare"), con.lastError());
        cruT.corre([&] {
            qint64 soma = 0;
            // Dates are bound as ISO text, the form SQLite's date() stored them in, where text
            // order is also date order.
            for (const auto& [q, valores] : {std::pair{&movimentos, QVariantList{1, QStringLiteral("1"), QStringLiteral("2024-01-01"),
                                                                                QStringLiteral("2024-12-31")}},
                                             std::pair{&saldo, QVariantList{1, QStringLiteral("1"), QStringLiteral("2024-01-01")}}}) {
                for (int i = 0; i < int(valores.size()); ++i) q->bindValue(i, valores[i]);
                if (!q->exec()) falha(QStringLiteral("bare"), q->lastError().text());
                // Taken once for each query: eight fields for the statement, one for the balance.
                const int campos = q->record().count();
                // Each value is fetched and tested, and the count is used afterwards, so the
                // reading cannot be dropped as unused work.
                while (q->next())
                    for (int c = 0; c < campos; ++c) soma += q->value(c).isNull() ? 0 : 1;
            }
            if (soma <= 0) falha(QStringLiteral("bare"), QStringLiteral("no rows"));
        });

        Balconista balconista;
        kvt::ui::install(&balconista);
        {
            // The inner block destroys the screen while `balconista` is still installed.
            kvt::payables::lst_extrato_bancario tela;
            tela.show();
            QApplication::processEvents();
            // findData() gives -1 when the account is not in the list, which the next line turns
            // into a stop instead of timing a screen with no account chosen.
            tela.dtcbo_conta->setCurrentIndex(tela.dtcbo_conta->findData(QStringLiteral("1")));
            if (tela.dtcbo_conta->currentIndex() < 0) falha(QStringLiteral("statement"), QStringLiteral("no account 1"));
            tela.msk_data->setText(QStringLiteral("31/12/2024"));
            // First and last day must equal the dates bound in the bare queries above.
            tela.msk_data_i->setText(QStringLiteral("01/01/2024"));
            tela.msk_data_f->setText(QStringLiteral("31/12/2024"));
            // Leaves out what the screen asked while opening, such as the filling of its account
            // list.
            con.resetStatementCount();
            telaT.corre([&] { tela.cmd_visualizar->click(); });
            comandos = con.statementCount();
        }
        kvt::ui::install(nullptr);
        // Done after the timing and in every round, so previews do not pile up on the disk.
        balconista.apagaPrevia(QStringLiteral("statement"));
    }
    relata("a year's statement of one account", linhas, comandos, bareT, cruT, telaT);
}

// Nine fields, the number handed to bareCru() below; a field added here must be added there.
const QString kConsulta = QStringLiteral(
    "SELECT Movimento_Bancario.[Codigo da Conta], Movimento_Bancario.Data, Movimento_Bancario.[Numero do Movimento],"
    " Movimento_Bancario.Valor, Movimento_Bancario.[Codigo do Historico], Historico.Nome,"
    " Movimento_Bancario.[Debito ou Credito], Movimento_Bancario.Complemento, Movimento_Bancario.[Numero do Documento]"
    " FROM Movimento_Bancario LEFT JOIN Historico ON Historico.Empresa = Movimento_Bancario.Empresa"
    " AND Historico.Codigo = Movimento_Bancario.[Codigo do Historico] WHERE Movimento_Bancario.Data >= ?"
    " ORDER BY Movimento_Bancario.[Codigo da Conta], Movimento_Bancario.Data, Movimento_Bancario.[Numero do Movimento]");

void consulta(cConexao& con)
{
    Tempo bareT, cruT, telaT;
    int comandos = 0, linhas = 0;
    for (int n = 0; n < kPares; ++n) {
        // With 1000000 rows, December 2024 starts at x = 978782, so 21218 rows of both companies
        // are expected.
        linhas = kvt::bench::bare(bareT, con, kConsulta, {QDate(2024, 12, 1)});
        // Both baselines must see the same number of rows, or their times could not be compared.
        if (kvt::bench::bareCru(cruT, con, kConsulta, {QDate(2024, 12, 1)}, 9) != linhas)
            falha(QStringLiteral("bare"), QStringLiteral("lookup: row counts differ"));

        Balconista balconista;
        kvt::ui::install(&balconista);
        {
            kvt::payables::consulta_movimento_bancario tela;
            tela.show();
            QApplication::processEvents();
            // The same day as the bare query's, typed as the clerk would; the screen's other
            // choices stay as it opens.
            tela.txt_condicao->setText(QStringLiteral("01/12/2024"));
            con.resetStatementCount();
            telaT.corre([&] { tela.cmd_ok->click(); });
            comandos = con.statementCount();
            // Proves that the click really searched and that the grid holds every row: a list cut
            // short would look faster than it is.
            if (tela.grid_consulta->rowCount() != linhas)
                falha(QStringLiteral("lookup"), QStringLiteral("%1 rows in the grid").arg(tela.grid_consulta->rowCount()));
        }
        kvt::ui::install(nullptr);
    }
    relata("the lookup's search from a date on", linhas, comandos, bareT, cruT, telaT);
}

void mede(cConexao& con, const char* motor)
{
    gConexao = &con;
    gEmpresa = 1;
    // The day after the last movement loaded, so the program's date lies beyond all the data.
    gDataDef = QDate(2025, 1, 1);
    gNomeEmpresa = QStringLiteral("POSTO BENCH");
    QElapsedTimer c;
    c.start();
    carrega(con);
    // Chosen before the first screen opens, since the statement goes through a printer choice.
    DefineImpressoraAtual(QStringLiteral("HP LASER BENCH"));
    std::printf("\n%s: %d movements a table, loaded in %.1f s (medians of %d pairs)\n", motor, kLinhas,
                double(c.elapsed()) / 1000, kPares);
    extrato(con);
    consulta(con);
    std::fflush(stdout);
    // Cleared because the connection is the caller's and ends soon after, while the global lives
    // on into the next engine's run.
    gConexao = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_banco"), mede); }
