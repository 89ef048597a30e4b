// The shop's fiscal cover and sales report over a year of the shop: the complementary coupon's
// comparison of a month and of the whole year (the shop's grouped sums and the coupons' grouped
// sums) over 500 000 shop lines and 100 000 coupon lines, and the shop sales report's selection
// of a month and of the year (every line with product, justification and employee joined), each
// against the bare query of the same rows. Runs on SQLite and, when
// KAVETRA_PG_HOST is set, on PostgreSQL (database kvt_bench_loja_fiscal, dropped and made anew).
// Program and bare run alternately in pairs; the median ratio and the statements a run costs are
// printed. Sizes: KAVETRA_BENCH_ROWS (500000), KAVETRA_BENCH_PAIRS (5). Goal: at most 2x; 2 statements
// for the comparison, 1 for the report's selection.

#include "bench_motores.h"
#include "convenience/emissao_cupom_complementar_conv.h"
#include "convenience/lst_venda_conveniencia.h"
#include "platform/db/conexao.h"
#include "records/cFuncionario.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoJustificativa.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "records/cProduto.h"
#include "records/cSubGrupo.h"
#include "records/schema.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <vector>

using kvt::Currency;
using kvt::db::cConexao;
using kvt::bench::falha;
using kvt::bench::InsercaoEmLotes;
using kvt::bench::mediana;
using kvt::bench::tamanho;

namespace {

// Every loaded size follows from this one: a fifth as many coupon lines (100 000) and a fiftieth
// as many justification numbers (10 000). The dates multiply a line index by 366 in int, which
// holds up to some 5.8 million lines.
const int kLinhas = tamanho("KAVETRA_BENCH_ROWS", 500000);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 5);
constexpr int kProdutos = 500;
// Fewer than the employee codes the justifications name, 1 to 45, so that some of them find no
// employee.
constexpr int kFuncionarios = 40;
// 2024 is a leap year: the 366 in the load's date spreads and the 31 December that closes the
// year's range both hang on it.
const QDate kInicio(2024, 1, 1);

// Fills the tables in one transaction, committed at the end. All values come from the loop index,
// so both engines and every run get the same rows.
void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, {&cMovimentoVendaConveniencia::declaracao(), &cProduto::declaracao(),
                                              &cSubGrupo::declaracao(), &cMovimentoCupomFiscal::declaracao(),
                                              &cMovimentoJustificativa::declaracao(), &cFuncionario::declaracao()},
                                       &erros))
        falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    // Products take subgroup p % 20 + 1, so each of these 20 rows gets 25 of the 500 products and
    // the LEFT JOIN on the subgroup finds a name for each product.
    for (int g = 1; g <= 20; ++g)
        kvt::bench::executa(con, QStringLiteral("INSERT INTO Sub_Grupo (Codigo, Nome) VALUES (?, ?)"),
                            {g, g == 20 ? QStringLiteral("TABACARIA...") : QStringLiteral("SUBGRUPO %1").arg(g)});
    for (int p = 1; p <= kProdutos; ++p)
        kvt::bench::executa(con, QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, [Codigo da Aliquota], [Codigo do SubGrupo])"
                                                " VALUES (?, ?, ?, ?, ?)"),
                            {p, QStringLiteral("PRODUTO DA LOJA %1").arg(p), QStringLiteral("UN"), p % 3 + 1, p % 20 + 1});
    for (int f = 1; f <= kFuncionarios; ++f)
        kvt::bench::executa(con, QStringLiteral("INSERT INTO Funcionario (Empresa, Codigo, Nome) VALUES (?, ?, ?)"),
                            {1, f, QStringLiteral("FUNCIONARIO DA LOJA %1").arg(f)});
    constexpr int kLote = 400;
    InsercaoEmLotes loja(con, QStringLiteral("INSERT INTO Movimento_Venda_Conveniencia (Empresa, [Numero do Cupom], Data, Ordem, Hora,"
                                             " Periodo, [Codigo do Produto], Quantidade, [Valor Unitario], [Valor Total],"
                                             " [Item Cancelado], [Cupom Cancelado], [Origem da Venda], Ilha, Operador,"
                                             " [Valor do Desconto], [Numero da Justificativa]) VALUES "), kLote);
    // One line in 50 cancelled with its justification (one in 10 of those without a record).
    for (int i = 0; i < kLinhas; ++i) {
        const int produto = (i * 7) % kProdutos + 1;
        // Product and cancellation both repeat every 500 lines, so the cancelled lines fall on ten
        // products (1, 51, 101 ... 451) and take every line of those. The shop's sums, which leave
        // cancelled lines out, thus group 490 products, while the coupon lines reach all 500.
        const bool cancelada = i % 50 == 0;
        loja.linha({1, i / 3 + 1, kInicio.addDays(i * 366 / kLinhas), i % 3 + 1,
                    QTime(7, 0).addSecs((i / 3 * 37) % 57600), QString::number(i % 4 + 1), produto,
                    Currency(i % 4 + 1), Currency(5), Currency(5) * Currency(i % 4 + 1), cancelada ? 1 : 0, 0,
                    QStringLiteral("CON01"), i % 2 + 1, i % 7 + 1, Currency(), cancelada ? i / 50 + 1 : 0});
    }
    loja.fim();
    InsercaoEmLotes justificativa(con, QStringLiteral("INSERT INTO Movimento_Justificativa (Codigo, Data, Hora, Computador, Justificativa,"
                                                      " [Codigo do Funcionario]) VALUES "), kLote);
    // Runs over the numbers the cancelled lines were given, i / 50 + 1, so the two formulas must
    // change together.
    for (int j = 1; j <= kLinhas / 50; ++j) {
        // Leaves out numbers 10, 20, 30 and so on: their shop lines point to no record and come
        // through the report's LEFT JOIN with empty justification fields.
        if (j % 10 == 0) continue;
        // (j - 1) * 50 is the index of the cancelled line that carries number j, so the record
        // gets that line's date. The employee is j % 45 + 1: j = 44 gives 45, beyond the 40
        // loaded, and the join on the employee comes back empty.
        justificativa.linha({j, kInicio.addDays((j - 1) * 50 * 366 / kLinhas), QTime(9, 0), QStringLiteral("CAIXA-LOJA"),
                             QStringLiteral("CLIENTE DESISTIU DO ITEM %1").arg(j), j % (kFuncionarios + 5) + 1});
    }
    justificativa.fim();
    InsercaoEmLotes cupom(con, QStringLiteral("INSERT INTO Movimento_Cupom_Fiscal (Empresa, [Codigo da Ecf], [Numero do Cupom], Data, Ordem,"
                                              " [Codigo do Produto], Quantidade, [Valor Total], [Cupom Cancelado], [Item Cancelado])"
                                              " VALUES "), kLote);
    // One line a coupon, quantity 1, none cancelled, spread over the same 366 days. 11 shares no
    // factor with 500 either, so every product gets coupon lines.
    for (int i = 0; i < kLinhas / 5; ++i)
        cupom.linha({1, 1, i + 1, kInicio.addDays(i * 366 / (kLinhas / 5)), 1, (i * 11) % kProdutos + 1, Currency(1),
                     Currency(5), 0, 0});
    cupom.fim();
    if (!con.ConfirmaTransacao()) falha(QStringLiteral("commit"), con.lastError());
}

// Returns milliseconds. The apuration takes no connection, so gConexao must already point to con,
// or the statement count would be of another connection.
double programa(cConexao& con, const QDate& fim, int& instrucoes, qint64& soma)
{
    QElapsedTimer t;
    t.start();
    con.resetStatementCount();
    const auto lista = kvt::convenience::ApuraComplementarConveniencia(1, kInicio, fim);
    // Read before the list is walked and overwritten at each run: what mede prints is the count of
    // the last run.
    instrucoes = con.statementCount();
    for (const auto& l : lista) soma += (l.quantidadeLoja - l.quantidadeCupom).raw();
    return double(t.nsecsElapsed()) / 1e6;
}

// Bare: the same two queries prepared once, every field read.
double bare(QSqlQuery& loja, QSqlQuery& cupons, const QDate& fim, qint64& soma)
{
    QElapsedTimer t;
    t.start();
    // One loop serves both queries because their placeholders stand in the same order: company,
    // first day, last day.
    for (QSqlQuery* q : {&loja, &cupons}) {
        q->bindValue(0, 1);
        q->bindValue(1, kInicio);
        q->bindValue(2, fim);
        if (!q->exec()) falha(QStringLiteral("bare"), q->lastError().text());
        // The column counts of the two SELECTs in mede; a column added there must be counted here,
        // or it goes unread and the bare side does less work.
        const int campos = q == &loja ? 7 : 3;
        while (q->next())
            for (int c = 0; c < campos; ++c) soma += q->value(c).toString().size();
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// The report's selection of every line of the range: both sale types, periods 1 to 5, both cash boxes.
kvt::convenience::SelecaoVendas selecaoRelatorio(const QDate& fim)
{
    // The load writes periods 1 to 4 and islands 1 and 2, so these limits drop no line and the
    // date range alone decides the size: 42 350 lines for January at the default size.
    kvt::convenience::SelecaoVendas s;
    s.inicial = kInicio;
    s.final = fim;
    s.periodoInicial = QStringLiteral("1");
    s.periodoFinal = QStringLiteral("5");
    s.caixaInicial = 1;
    s.caixaFinal = 2;
    s.notaFiscal = s.cupomFiscal = true;
    return s;
}

// Timed like programa, with the walk over the list inside the clock. The line count goes back to
// the caller so that the printout shows how many rows the time was spent on.
double programaRelatorio(cConexao& con, const QDate& fim, int& instrucoes, int& linhas, qint64& soma)
{
    QElapsedTimer t;
    t.start();
    con.resetStatementCount();
    const auto lista = kvt::convenience::SelecionaVendasConveniencia(selecaoRelatorio(fim));
    instrucoes = con.statementCount();
    linhas = int(lista.size());
    for (const auto& l : lista) soma += l.total.raw() + l.textoJustificativa.size() + l.funcionario.size();
    return double(t.nsecsElapsed()) / 1e6;
}

// Bare: the same selection prepared once, every field read.
double bareRelatorio(QSqlQuery& q, const QDate& fim, qint64& soma)
{
    QElapsedTimer t;
    t.start();
    const auto s = selecaoRelatorio(fim);
    // In the order of the placeholders in the text: the first 1 is the company in the join on the
    // employee, the second the company of the sales line. The cash box limits are bound to Ilha.
    const QVariantList v{1, 1, s.inicial, s.final, s.periodoInicial, s.periodoFinal, s.caixaInicial, s.caixaFinal};
    for (int i = 0; i < v.size(); ++i) q.bindValue(i, v[i]);
    // 18 is the number of columns in the report's SELECT in mede and has to follow it.
    kvt::bench::leTudo(q, 18, soma);
    return double(t.nsecsElapsed()) / 1e6;
}

// Runs the whole benchmark on one engine. The globals are set before anything else because the
// measured functions take their connection from there; the load is timed apart and stays out of
// the ratios.
void mede(cConexao& con, const char* motor)
{
    gConexao = &con;
    gEmpresa = 1;
    QElapsedTimer c;
    c.start();
    carrega(con);
    std::printf("\n%s: %d shop lines and %d coupon lines loaded in %.1f s\n", motor, kLinhas, kLinhas / 5,
                double(c.elapsed()) / 1000);
    // Prepared once, after the load, so the bare runs pay only for binding, executing and reading.
    // The inner join needs the product to exist; the subgroup may be missing.
    QSqlQuery loja = kvt::bench::preparada(con, QStringLiteral(
        "SELECT v.[Codigo do Produto], p.Nome, p.Unidade, p.[Codigo da Aliquota], s.Nome, SUM(v.Quantidade), SUM(v.[Valor Total])"
        " FROM Movimento_Venda_Conveniencia v JOIN Produto p ON p.Codigo = v.[Codigo do Produto]"
        " LEFT JOIN Sub_Grupo s ON s.Codigo = p.[Codigo do SubGrupo]"
        " WHERE v.Empresa = ? AND v.Data >= ? AND v.Data <= ? AND v.[Item Cancelado] = 0 AND v.[Cupom Cancelado] = 0"
        " GROUP BY v.[Codigo do Produto], p.Nome, p.Unidade, p.[Codigo da Aliquota], p.[Codigo do SubGrupo], s.Nome"));
    QSqlQuery cupons = kvt::bench::preparada(con, QStringLiteral(
        "SELECT [Codigo do Produto], SUM(Quantidade), SUM([Valor Total]) FROM Movimento_Cupom_Fiscal"
        " WHERE Empresa = ? AND Data >= ? AND Data <= ? AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0"
        " GROUP BY [Codigo do Produto]"));
    // The month ends a day before the first of the next, 31 January.
    for (const auto& [nome, fim] : {std::pair{"a month", kInicio.addMonths(1).addDays(-1)}, std::pair{"the year", QDate(2024, 12, 31)}}) {
        int instrucoes = 0;
        qint64 soma = 0;
        // Before C++20 a lambda cannot capture a structured binding, so the two lambdas below take
        // this plain copy of fim.
        const QDate ate = fim;
        const auto r = kvt::bench::alterna(
            kPares, [&] { return programa(con, ate, instrucoes, soma); }, [&] { return bare(loja, cupons, ate, soma); });
        std::printf("  comparison of %-9s %6.2fx   program %9.3f ms  bare %9.3f ms   %d statements\n", nome, r.razao,
                    r.programa, r.bare, instrucoes);
    }
    // The employee's company is tested in the ON clause: in the WHERE it would throw out each line
    // without an employee, which is nearly all of them, since only cancelled lines have a
    // justification.
    QSqlQuery relatorio = kvt::bench::preparada(con, QStringLiteral(
        "SELECT v.Data, v.Hora, v.[Codigo do Produto], p.Nome, p.Unidade, v.Quantidade, v.[Valor Unitario],"
        " v.[Valor Total] - COALESCE(v.[Valor do Desconto], 0), v.[Item Cancelado], v.[Cupom Cancelado],"
        " v.[Numero da Justificativa], j.Codigo, j.Justificativa, j.Data, j.Hora, j.Computador, f.Nome, f.Codigo"
        " FROM Movimento_Venda_Conveniencia v JOIN Produto p ON p.Codigo = v.[Codigo do Produto]"
        " LEFT JOIN Movimento_Justificativa j ON j.Codigo = v.[Numero da Justificativa]"
        " LEFT JOIN Funcionario f ON f.Empresa = ? AND f.Codigo = j.[Codigo do Funcionario]"
        " WHERE v.Empresa = ? AND v.Data >= ? AND v.Data <= ? AND v.Periodo >= ? AND v.Periodo <= ?"
        " AND v.Ilha >= ? AND v.Ilha <= ? ORDER BY v.Data, v.Hora, p.Nome, v.Periodo, v.Operador"));
    // The same two ranges as the comparison, so the two sets of figures can be read side by side.
    for (const auto& [nome, fim] : {std::pair{"a month", kInicio.addMonths(1).addDays(-1)}, std::pair{"the year", QDate(2024, 12, 31)}}) {
        int instrucoes = 0, linhas = 0;
        qint64 soma = 0;
        const QDate ate = fim;
        const auto r = kvt::bench::alterna(
            kPares, [&] { return programaRelatorio(con, ate, instrucoes, linhas, soma); },
            [&] { return bareRelatorio(relatorio, ate, soma); });
        std::printf("  report selection of %-9s %6.2fx   program %9.3f ms  bare %9.3f ms   %d statements, %d lines\n", nome,
                    r.razao, r.programa, r.bare, instrucoes, linhas);
    }
    std::fflush(stdout);
    // The connection belongs to the caller; the global must not outlive this call pointing to it.
    gConexao = nullptr;
}

}  // namespace

// mede is handed over as the callback that receives the connection and the engine's name for the
// printout.
int main(int argc, char** argv) { return kvt::bench::semTelas(argc, argv, QStringLiteral("kvt_bench_loja_fiscal"), mede); }
