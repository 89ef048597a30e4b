// The sales analyses from their screens to the first page drawn, against the bare grouped queries of
// the same rows: the sundry sales against fiscal coupons over a year of one station (400 000 coupon
// lines, 40 000 sundry lines, 200 products) and the staff sales analysis over a month of 11 stations
// of 30 employees each (39 600 sundry lines). Runs on SQLite and, when KAVETRA_PG_HOST is set, on
// PostgreSQL (database kvt_bench_analises, dropped and made anew). Screen and bare SQL run
// alternately in pairs; the medians (wall time, and this thread's processor time) and the
// statements each costs are printed. Sizes: KAVETRA_BENCH_ROWS (400000 coupon lines; the sundry
// lines a tenth), KAVETRA_BENCH_PAIRS (5). Goal: each within twice its bare SQL.

#include "bench_relatorios.h"
#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/schema.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/emissao_analise_vendas_funcionarios.h"
#include "stock/lstComparaCupomLubrif.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

using kvt::bench::Balconista;
using kvt::bench::executa;
using kvt::bench::falha;
using kvt::bench::tamanho;
using kvt::bench::Tempo;
using kvt::db::cConexao;

namespace {

// The year's sundry lines are a tenth of this, so 400000 gives 40000. The staff month keeps its
// own fixed size.
const int kCupons = tamanho("KAVETRA_BENCH_ROWS", 400000);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 5);
constexpr int kProdutos = 200;

// A series 0 .. n - 1 as x, and a date `dias` after `inicio` on either engine.
struct Serie {
    bool pg;
    // SQLite gets the series as a recursive CTE placed before the SELECT; PostgreSQL needs no
    // prefix. The CTE adds 1 while x < n - 1, so n = 11 gives 0 to 10. Its row 0 comes
    // unconditionally, so n must be at least 1 for both engines to agree.
    QString prefixo(int n) const
    {
        return pg ? QString() : QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < %1) ").arg(n - 1);
    }
    // Belongs in the same statement as prefixo() with the same n: on SQLite the n given here is
    // ignored, the CTE having set the length.
    QString de(int n) const { return pg ? QStringLiteral(" FROM generate_series(0, %1) AS n(x)").arg(n - 1) : QStringLiteral(" FROM n"); }
    // `dias` is an SQL expression over x and must come in parentheses, since it is joined with ||
    // or added to a date. A modulo in it needs the space after the percent sign, as in (x % 366):
    // the result goes through further arg() calls, which would take a percent sign followed by a
    // digit as a place marker.
    QString data(const char* inicio, const QString& dias) const
    {
        return pg ? QStringLiteral("(DATE '%1' + %2)").arg(QLatin1String(inicio), dias)
                  : QStringLiteral("date('%1', '+' || %2 || ' days')").arg(QLatin1String(inicio), dias);
    }
};

// The server makes the large tables itself from the series, so few statements are sent and every
// run gets the same rows. Divisions and remainders of x give each column its value.
void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros)) falha(QStringLiteral("schema"), erros.join(u'\n'));
    const Serie s{con.isPostgres()};
    const int diversos = kCupons / 10;
    // Stations x employees x days x shifts: 39600 lines, one for each combination.
    const int equipe = 11 * 30 * 30 * 4;
    // One transaction spares a commit for each insert; a failed insert ends the program in
    // executa() before anything is committed.
    con.IniciaTransacao();
    // Codes run from 1 to 200 and groups 1, 2, 3 in turn; the loop over g below must register the
    // same three groups.
    executa(con, QStringLiteral("INSERT INTO Produto (Codigo, Nome, [Codigo do Grupo], Unidade, [Exclusivo Posto], [Exclusivo Loja], Inativo) ") +
                     s.prefixo(kProdutos) + QStringLiteral("SELECT x + 1, 'PRODUTO ' || (1000 + x), 1 + x % 3, 'UN', 1, 0, 0") +
                     s.de(kProdutos));
    // One stock row a product, for station 1, so the inner join in compara() returns all 200
    // products.
    executa(con, QStringLiteral("INSERT INTO Estoque (Empresa, [Codigo do Produto2], Quantidade, [Preco de Venda]) ") + s.prefixo(kProdutos) +
                     QStringLiteral("SELECT 1, x + 1, 100 + x, 10 + x % 7") + s.de(kProdutos));
    for (int g = 1; g <= 3; ++g) executa(con, QStringLiteral("INSERT INTO Grupo (Codigo, Nome) VALUES (?, ?)"), {g, QStringLiteral("GRUPO %1").arg(g)});
    executa(con, QStringLiteral("INSERT INTO TipoSubEstoque (Codigo, Nome) VALUES (1, 'DEPOSITO')"));
    // A year of coupons of station 1: one line each, products in turn over the days and shifts.
    executa(con, QStringLiteral("INSERT INTO Movimento_Cupom_Fiscal (Empresa, [Codigo da Ecf], [Numero do Cupom], Data, Ordem, Periodo,"
                                " [Codigo do Produto], Quantidade, [Valor Total], [Cupom Cancelado], [Item Cancelado]) ") +
                     s.prefixo(kCupons) +
                     QStringLiteral("SELECT 1, 1, x + 1, %1, 1, CAST(1 + x % 4 AS TEXT), 1 + x % %2, 1, 10, 0, 0")
                         .arg(s.data("2024-01-01", QStringLiteral("(x % 366)")))
                         .arg(kProdutos) +
                     s.de(kCupons));
    // The year's sundry lines of station 1, a key each (day, shift, product).
    executa(con, QStringLiteral("INSERT INTO Movimento_Lubrificante (Empresa, Data, Periodo, [Numero da Ilha], [Tipo do Movimento],"
                                " [Codigo do Tipo do SubEstoque], [Codigo do Produto2], [Codigo do Funcionario], Quantidade,"
                                " [Valor Venda], [Valor Total], [Valor Custo], [Ordem da Digitacao]) ") +
                     s.prefixo(diversos) +
                     QStringLiteral("SELECT 1, %1, 1 + (x / 366) % 4, 1, 2, 2, 1 + x / 1464, 1, 2, 10, 20, 6, 1")
                         .arg(s.data("2024-01-01", QStringLiteral("(x % 366)"))) +
                     s.de(diversos));
    // A month of 11 stations of 30 employees, every day and shift.
    executa(con, QStringLiteral("INSERT INTO Empresas (Codigo, Nome) ") + s.prefixo(11) +
                     QStringLiteral("SELECT x + 1, 'POSTO ' || (x + 1)") + s.de(11));
    // x % 11 picks the station and x / 11 the employee: x = 25 gives station 4, employee 3. Codes
    // 1 to 30 repeat in every station, so an employee is identified by station and code together.
    executa(con, QStringLiteral("INSERT INTO Funcionario (Empresa, Codigo, Nome, Situacao) ") + s.prefixo(330) +
                     QStringLiteral("SELECT 1 + x % 11, 1 + x / 11, 'FUNCIONARIO ' || (1000 + x), 'A'") + s.de(330));
    // For x = 10000: station 2, employee 10, 1 June, shift 2, product 31. The divisors 11, 330 and
    // 9900 are running products of the sizes (11, x 30, x 30), so changing one size means changing
    // those after it. The dates of 2025 keep these lines out of the 2024 range that compara()
    // reads.
    executa(con, QStringLiteral("INSERT INTO Movimento_Lubrificante (Empresa, Data, Periodo, [Numero da Ilha], [Tipo do Movimento],"
                                " [Codigo do Tipo do SubEstoque], [Codigo do Produto2], [Codigo do Funcionario], Quantidade,"
                                " [Valor Venda], [Valor Total], [Valor Custo], [Ordem da Digitacao]) ") +
                     s.prefixo(equipe) +
                     QStringLiteral("SELECT 1 + x % 11, %1, 1 + (x / 9900) % 4, 1, 2, 2, 1 + (x / 330) % %2, 1 + (x / 11) % 30, 1, 10,"
                                    " 10, 6, 1")
                         .arg(s.data("2025-06-01", QStringLiteral("((x / 330) % 30)")))
                         .arg(kProdutos) +
                     s.de(equipe));
    // Registered for station 1 alone, from the first day of the month measured. Each employee
    // sells 120 lines of 10, so 1200 against the 1000 of [Meta Venda].
    executa(con, QStringLiteral("INSERT INTO Tabela_Premiacao (Empresa, Data, [Meta Venda], [Indice Faixa1], [Percentual Faixa1],"
                                " [Indice Faixa2], [Percentual Faixa2], [Indice Faixa3], [Percentual Faixa3])"
                                " VALUES (1, ?, 1000, 120, 5, 100, 3, 50, 1)"),
            {QDate(2025, 6, 1)});
    if (!con.ConfirmaTransacao()) falha(QStringLiteral("fill"), con.lastError());
    // Gives the planner its statistics before the first timed query, for the screen and the bare
    // SQL alike.
    executa(con, QStringLiteral("ANALYZE"));
}

void relata(const char* nome, int comandos, const Tempo& bare, const Tempo& tela)
{
    std::printf("  %s: %d statements\n", nome, comandos);
    std::printf("    bare grouped queries %s\n", qPrintable(bare.texto()));
    std::printf("    from the screen      %s\n", qPrintable(tela.texto()));
    std::printf("      against the bare SQL         %s\n", qPrintable(tela.razao(bare)));
    std::fflush(stdout);
}

// The screen's run by its button, the preview accepted; the spool files removed.
template <class Tela, class Prepara>
int corre(cConexao& con, Tempo& tempo, Prepara prepara)
{
    // Declared outside the inner block so that it outlives the screen, which may call on it until
    // it is destroyed.
    Balconista balconista;
    kvt::ui::install(&balconista);
    int comandos = 0;
    {
        Tela tela;
        tela.show();
        // Lets the showing and first painting finish before the clock starts.
        QApplication::processEvents();
        prepara(tela);
        // Reset after the fields are filled, so that statements run while opening or preparing the
        // screen are not counted.
        con.resetStatementCount();
        // click() calls directly connected slots before it returns, so their work falls inside the
        // timed lambda.
        tempo.corre([&] { tela.cmd_visualizar->click(); });
        comandos = con.statementCount();
    }
    // Uninstalled before `balconista` goes out of scope, so no pointer to a dead object stays
    // behind.
    kvt::ui::install(nullptr);
    balconista.apagaPrevia(QStringLiteral("report"));
    return comandos;
}

// All the queries of one analysis are timed as a single run, because one click of the screen has
// to do the work of them all.
void bareDe(cConexao& con, Tempo& tempo, const std::vector<std::pair<QString, kvt::db::Params>>& consultas)
{
    tempo.corre([&] {
        for (const auto& [sql, p] : consultas) {
            const auto rs = con.AbreRecordset(sql, p);
            // An empty result stops the run as a failure does: a query that finds nothing would
            // make the bare side look fast and the ratio meaningless.
            if (rs.failed() || rs.count() == 0) falha(QStringLiteral("bare"), sql.left(80) + rs.error());
        }
    });
}

void compara(cConexao& con)
{
    Tempo bareT, telaT;
    int comandos = 0;
    // 2024 has 366 days, the same 366 that the fill spreads x over, so this range takes in every
    // coupon and sundry line of that year.
    const QDate de(2024, 1, 1), ate(2024, 12, 31);
    // Each round runs the bare queries and then the screen, so a slow spell of the machine tends
    // to touch both sides.
    for (int n = 0; n < kPares; ++n) {
        bareDe(con, bareT,
               {{QStringLiteral("SELECT p.Codigo, p.Nome, p.[Codigo do Grupo], p.Unidade, e.Quantidade, e.[Preco de Venda] FROM Produto p"
                                " INNER JOIN Estoque e ON e.[Codigo do Produto2] = p.Codigo WHERE e.Empresa = ? ORDER BY p.[Codigo do Grupo], p.Nome"),
                 {1}},
                {QStringLiteral("SELECT [Codigo do Produto], SUM(Quantidade) FROM Movimento_Cupom_Fiscal WHERE Empresa = ? AND Data >= ?"
                                " AND Data <= ? AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 GROUP BY [Codigo do Produto]"),
                 {1, de, ate}},
                {QStringLiteral("SELECT [Codigo do Produto2], SUM(Quantidade) FROM Movimento_Lubrificante WHERE Empresa = ? AND Data >= ?"
                                " AND Data <= ? GROUP BY [Codigo do Produto2]"),
                 {1, de, ate}}});
        // The dates must be those of `de` and `ate`, or the two sides would read different rows.
        // `comandos` is overwritten each round, so the last one is printed.
        comandos = corre<kvt::stock::lstComparaCupomLubrif>(con, telaT, [](kvt::stock::lstComparaCupomLubrif& t) {
            t.msk_data_i->setText(QStringLiteral("01/01/2024"));
            t.msk_data_f->setText(QStringLiteral("31/12/2024"));
            t.cboTipoEstoque->setCurrentIndex(0);
        });
    }
    relata("sundry sales against a year of coupons", comandos, bareT, telaT);
}

void funcionarios(cConexao& con)
{
    Tempo bareT, telaT;
    int comandos = 0;
    for (int n = 0; n < kPares; ++n) {
        // The bounds take in all 11 stations and 4 shifts. Each employee has 40 lines in each of
        // the three groups, so the first query returns 330 x 3 = 990 rows of 400 each.
        bareDe(con, bareT,
               {{QStringLiteral("SELECT m.Empresa, m.[Codigo do Funcionario], p.[Codigo do Grupo], SUM(m.[Valor Total])"
                                " FROM Movimento_Lubrificante m INNER JOIN Produto p ON p.Codigo = m.[Codigo do Produto2]"
                                " WHERE m.Empresa <= ? AND m.Data >= ? AND m.Data <= ? AND m.Periodo >= ? AND m.Periodo <= ?"
                                " GROUP BY m.Empresa, m.[Codigo do Funcionario], p.[Codigo do Grupo]"),
                 {11, QDate(2025, 6, 1), QDate(2025, 6, 30), 1, 4}},
                {QStringLiteral("SELECT Empresa, Codigo, Nome FROM Funcionario WHERE Empresa <= ? ORDER BY Empresa, Nome"), {11}}});
        // Just the dates are entered; the other filters stay as the screen opens with them.
        comandos = corre<kvt::stock::emissao_analise_vendas_funcionarios>(con, telaT, [](kvt::stock::emissao_analise_vendas_funcionarios& t) {
            t.msk_data_i->setText(QStringLiteral("01/06/2025"));
            t.msk_data_f->setText(QStringLiteral("30/06/2025"));
        });
    }
    relata("a month of 11 stations x 30 employees", comandos, bareT, telaT);
}

void mede(cConexao& con, const char* motor)
{
    // Set before any screen is made, as the program's globals stand in for a logged-in station.
    gConexao = &con;
    gEmpresa = 1;
    gDataDef = QDate(2025, 7, 1);
    gNomeEmpresa = QStringLiteral("POSTO BENCH");
    gCidadeEmpresa = QStringLiteral("GOIANIA");
    QElapsedTimer c;
    c.start();
    carrega(con);
    DefineImpressoraAtual(QStringLiteral("HP LASER BENCH"));
    std::printf("\n%s: %d coupon lines, loaded in %.1f s (medians of %d pairs)\n", motor, kCupons, double(c.elapsed()) / 1000, kPares);
    compara(con);
    funcionarios(con);
    // The connection belongs to the caller and ends after this returns, so the global must not
    // keep pointing to it.
    gConexao = nullptr;
}

}  // namespace

// The name given here is a database that gets dropped, so it must not be that of one in use.
int main(int argc, char** argv) { return kvt::bench::comTelas(argc, argv, QStringLiteral("kvt_bench_analises"), mede); }
