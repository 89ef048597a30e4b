// The stock processing over a year of a station: 500 products, 400 000 coupon lines, 100 000 shop
// lines, 40 000 sundry lines and every other source (entries by CFOP, inventories, the archive of
// the first day, invoice items, transfers out and between sub-stocks). The full ordinary run (every
// step, the sub-stock transfers ticked) and the full fiscal run, against the bare SQL of the same
// sums and updates (the grouped queries and one update per summed row, in one transaction), in
// alternated pairs, for 3, 6 and 12 months. Prints the ratio of the medians (goal 1.5x at most),
// the statements per product and month, and the time per 1 000 lines read (goal: flat as the
// months grow; the year far under the 10 s SQLite busy timeout). Runs on SQLite and, when
// KAVETRA_PG_HOST is set, on PostgreSQL (database kvt_bench_estoque). Sizes: KAVETRA_BENCH_ESCALA
// (percent of the year's lines, 100), KAVETRA_BENCH_PAIRS (3).

#include "bench_motores.h"
#include "records/schema.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/processamento_estoque_motor.h"

#include <QDate>
#include <QElapsedTimer>
#include <cstdio>

using kvt::bench::executa;
using kvt::bench::falha;
using kvt::bench::InsercaoEmLotes;
using kvt::bench::tamanho;
using kvt::db::cConexao;
using kvt::stock::PassoEstoque;

namespace {

const int kEscala = tamanho("KAVETRA_BENCH_ESCALA", 100);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 3);
const int kProdutos = 500;
const QDate kAno(2024, 1, 1);

// Scales a yearly count by the percentage, rounding down: 5000 at 10 percent gives 500. The floor
// of 1 keeps the divisor in dia from being zero. The product is an int, so with 400 000 lines the
// scale has to stay at or below 5368.
int linhas(int ano) { return std::max(1, ano * kEscala / 100); }

// Writes a whole year for company 1 in one transaction. Products, stocks, sub-stocks, the archive
// and the inventory lines keep their fixed number; only the movement lines follow kEscala.
void carrega(cConexao& con)
{
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, &erros)) falha(QStringLiteral("schema"), erros.join(u'\n'));
    con.IniciaTransacao();
    // These signs are what the sinal lookup in bare reads: '+' adds, '-' subtracts and '=' leaves
    // the stock alone. Code 5929 has no row here, though some invoice items below carry it.
    for (auto [codigo, sinal] : {std::pair{"1102", "+"}, std::pair{"5202", "-"}, std::pair{"1949", "="}, std::pair{"5102", "-"},
                                 std::pair{"1202", "+"}})
        executa(con, QStringLiteral("INSERT INTO Cfop (Codigo, Descricao, [Sinal Estoque]) VALUES (?, ?, ?)"),
                {QString::fromLatin1(codigo), QString::fromLatin1(codigo), QString::fromLatin1(sinal)});
    InsercaoEmLotes produtos(con, QStringLiteral("INSERT INTO Produto (Codigo, Nome, [Codigo do Grupo]) VALUES "), 200);
    InsercaoEmLotes estoques(con, QStringLiteral("INSERT INTO Estoque (Empresa, [Codigo do Produto2], Quantidade, [Quantidade Temporaria],"
                                                 " [Grupo do Produto]) VALUES "),
                             200);
    InsercaoEmLotes subs(con, QStringLiteral("INSERT INTO SubEstoque (Empresa, [Codigo do Produto2], [Codigo do Tipo do SubEstoque], Quantidade)"
                                             " VALUES "),
                         200);
    InsercaoEmLotes arquivo(con, QStringLiteral("INSERT INTO Estoque2 (Empresa, Data, [Codigo do Produto2], [Grupo do Produto], Quantidade)"
                                                " VALUES "),
                            200);
    // The group is 1 + p % 5, so product 4 is in group 5 and product 5 in group 1. The sales lines
    // below repeat this formula to carry the group of their product.
    for (int p = 1; p <= kProdutos; ++p) {
        produtos.linha({p, QStringLiteral("PRODUTO %1").arg(p), 1 + p % 5});
        estoques.linha({1, p, kvt::Currency(100), kvt::Currency(100), 1 + p % 5});
        // Both sub-stocks must exist for every product: the bare side only updates, and an UPDATE
        // that matches no row changes nothing.
        for (int s : {1, 2}) subs.linha({1, p, s, kvt::Currency(50)});
        arquivo.linha({1, kAno, p, 1 + p % 5, kvt::Currency(20)});
    }
    for (InsercaoEmLotes* i : {&produtos, &estoques, &subs, &arquivo}) i->fim();
    const auto dia = [](int i, int n) { return kAno.addDays(int(qint64(i) * 365 / n)); };
    {
        const int n = linhas(400000);
        InsercaoEmLotes c(con, QStringLiteral("INSERT INTO Movimento_Cupom_Fiscal (Empresa, [Codigo da Ecf], [Numero do Cupom], Data, Ordem,"
                                              " Periodo, [Codigo do Produto], [Codigo do Grupo], Quantidade, [Cupom Cancelado], [Item Cancelado],"
                                              " [Tipo do SubEstoque]) VALUES "),
                          200);
        // Three lines make a coupon: i / 3 is its number and i % 3 the order within it. Every 50th
        // line is a cancelled item. As 500 is a multiple of 50, these always fall on the same ten
        // products (1, 51, up to 451), whose coupon lines are thus all cancelled and add nothing
        // to the bare sum.
        for (int i = 0; i < n; ++i) c.linha({1, 1, i / 3, dia(i, n), i % 3, QStringLiteral("1"), 1 + i % kProdutos, 1 + (1 + i % kProdutos) % 5,
                                             kvt::Currency(1), 0, i % 50 == 0 ? 1 : 0, 1});
        c.fim();
    }
    {
        const int n = linhas(100000);
        InsercaoEmLotes v(con, QStringLiteral("INSERT INTO Movimento_Venda_Conveniencia (Empresa, [Numero do Cupom], Data, Ilha,"
                                              " [Origem da Venda], Ordem, Periodo, [Codigo do Produto], [Codigo do Grupo], Quantidade,"
                                              " [Cupom Cancelado], [Item Cancelado]) VALUES "),
                          200);
        // Two lines share each coupon number, told apart by Ordem 0 and 1. None is cancelled, so
        // all of them count in the ordinary run.
        for (int i = 0; i < n; ++i)
            v.linha({1, i / 2, dia(i, n), 1, QStringLiteral("CON"), i % 2, QStringLiteral("1"), 1 + i % kProdutos, 1 + (1 + i % kProdutos) % 5,
                     kvt::Currency(1), 0, 0});
        v.fim();
    }
    {
        const int n = linhas(40000);
        InsercaoEmLotes l(con, QStringLiteral("INSERT INTO Movimento_Lubrificante (Empresa, Data, Periodo, [Numero da Ilha], [Tipo do Movimento],"
                                              " [Codigo do Tipo do SubEstoque], [Codigo do Produto2], [Codigo do Funcionario], Quantidade)"
                                              " VALUES "),
                          200);
        // The employee number is i / kProdutos, which goes up each time the products start over,
        // so no two lines share both product and employee. All lines draw on sub-stock 2.
        for (int i = 0; i < n; ++i) l.linha({1, dia(i, n), 1 + i % 4, 1, 2, 2, 1 + i % kProdutos, i / kProdutos, kvt::Currency(1)});
        l.fim();
    }
    {
        const int n = linhas(12000);
        const char* cfops[] = {"1102", "1102", "5202", "1949", ""};
        InsercaoEmLotes e(con, QStringLiteral("INSERT INTO Entrada_Produto (Empresa, [Data da Entrada], [Codigo do Produto], [Numero do Documento],"
                                              " [Tipo da Entrada], Quantidade, SubEstoque, CFOP) VALUES "),
                          200);
        // CFOP and sub-stock both follow i, and 500 is a multiple of 5 and of 2, so a product
        // keeps the same CFOP and sub-stock all year. Product 3 (i = 2, 502, ...) has only 5202
        // entries in sub-stock 1. Type 4 falls on every tenth line, always with 1102.
        for (int i = 0; i < n; ++i)
            e.linha({1, dia(i, n), 1 + i % kProdutos, QStringLiteral("NF%1").arg(i), i % 10 == 0 ? 4 : 1, kvt::Currency(3), 1 + i % 2,
                     QString::fromLatin1(cfops[i % 5])});
        // One inventory line of type 3 per product, dated the first day, so it lies inside every
        // measured range. Together with the archive row of 20, each product opens with 30.
        for (int p = 1; p <= kProdutos; ++p)
            e.linha({1, kAno, p, QStringLiteral("INV"), 3, kvt::Currency(10), 1, QString()});
        e.fim();
    }
    {
        const int n = linhas(5000);
        InsercaoEmLotes nf(con, QStringLiteral("INSERT INTO MovimentoNotaFiscalSaidaItem (Empresa, [Numero da Nota], Serie, Ordem, Data,"
                                               " [Codigo de Produto], Quantidade, [Tipo de Combustivel], CFOP, SubEstoque, Cancelado) VALUES "),
                           200);
        // Every seventh item, starting with the first, carries 5929, which the bare invoice query
        // filters out; the others carry 5102.
        for (int i = 0; i < n; ++i)
            nf.linha({1, i, QStringLiteral("1"), 1, dia(i, n), 1 + i % kProdutos, kvt::Currency(1), QString(), i % 7 ? QStringLiteral("5102") :
                      QStringLiteral("5929"), 1, 0});
        nf.fim();
        InsercaoEmLotes t(con, QStringLiteral("INSERT INTO Saida_Transferencia_Produto (Empresa, [Data da Transferencia], [Codigo do Produto2],"
                                              " [Numero do Documento], Quantidade) VALUES "),
                          200);
        // The divisor is n / 2 as well, so the halved number of lines still spans the whole year.
        // If n is 1 the loop does not run, and dia never divides by zero.
        for (int i = 0; i < n / 2; ++i) t.linha({1, dia(i, n / 2), 1 + i % kProdutos, i, kvt::Currency(1)});
        t.fim();
        InsercaoEmLotes ti(con, QStringLiteral("INSERT INTO TransferenciaInternaEstoque (Empresa, Data, Periodo, [Numero da Ilha],"
                                               " [Codigo do SubEstoque Entrada], [Codigo do Produto], [Codigo do Funcionario],"
                                               " [Codigo do SubEstoque Saida], Quantidade, Transferido) VALUES "),
                           200);
        // Each line moves one unit from sub-stock 1 to sub-stock 2. The column order puts the
        // entry side before the exit side, hence the 2 ahead of the product and the 1 after the
        // employee.
        for (int i = 0; i < n; ++i) ti.linha({1, dia(i, n), 1 + i % 4, 1, 2, 1 + i % kProdutos, i / kProdutos, 1, kvt::Currency(1), 1});
        ti.fim();
    }
    if (!con.ConfirmaTransacao()) falha(QStringLiteral("load"), con.lastError());
}

// The steps here and in kFiscais must cover the same sources as the list in bare, or the ratio
// compares unequal work. A step added to either list needs its query there.
const std::vector<PassoEstoque> kOrdinarios{PassoEstoque::ZeraEstoque,          PassoEstoque::SomaEntradasInventario,
                                            PassoEstoque::MoveInventarioContabil, PassoEstoque::CalculaEntradas,
                                            PassoEstoque::CalculaSaidasInternas, PassoEstoque::CalculaSaidasCupom,
                                            PassoEstoque::CalculaSaidasNfe,      PassoEstoque::CalculaSaidasConveniencia,
                                            PassoEstoque::CalculaTransferenciaSubEstoque};
// Leaves out the internal exits, the shop sales and the sub-stock transfers, just as bare adds
// those sources only when fiscal is false.
const std::vector<PassoEstoque> kFiscais{PassoEstoque::ZeraEstoque,    PassoEstoque::SomaEntradasInventario,
                                         PassoEstoque::MoveInventarioContabil, PassoEstoque::CalculaEntradas,
                                         PassoEstoque::CalculaSaidasCupom, PassoEstoque::CalculaSaidasNfe};

// The same sums and updates as bare SQL: each grouped query, then one update per summed row
// (stock, then sub-stock), in one transaction.
struct Fonte {
    QString sql;       // product, sub-stock (or 1), sign (-1, 0, 1), quantity; params: company, dates
    // Tell which tables a summed row updates: the product's stock, its sub-stock or both.
    bool estoque, sub;
};

// Rebuilds the balances from nothing: it sets them to zero, then runs each source query and
// applies its rows one update at a time. It keeps no state between calls, so it can be repeated
// over the same range.
void bare(cConexao& con, const QDate& de, const QDate& ate, bool fiscal)
{
    // The fiscal run works on its own column, so the ordinary quantity stays as it was.
    const QString coluna = fiscal ? QStringLiteral("[Quantidade Temporaria]") : QStringLiteral("Quantidade");
    // A CFOP without a row in Cfop yields NULL from the sub-select, and COALESCE turns that into
    // 1. The argument is the column qualified by its table, which ties the lookup to the row of
    // the outer query.
    const QString sinal = QStringLiteral("COALESCE((SELECT CASE c.[Sinal Estoque] WHEN '-' THEN -1 WHEN '=' THEN 0 ELSE 1 END FROM Cfop c"
                                         " WHERE c.Codigo = %1), 1)");
    // Every query returns the same four columns by position, which lets one loop apply them all.
    // The entries are grouped by CFOP too, because the sign depends on it, so a product may come
    // back in several rows with different signs. The archive query is the odd one out: it reads a
    // single day and sums nothing.
    std::vector<Fonte> fontes{
        {QStringLiteral("SELECT [Codigo do Produto], COALESCE(SubEstoque, 1), 1, SUM(Quantidade) FROM Entrada_Produto WHERE Empresa = ?"
                        " AND [Data da Entrada] >= ? AND [Data da Entrada] <= ? AND [Tipo da Entrada] = 3 GROUP BY 1, 2"),
         true, !fiscal},
        {QStringLiteral("SELECT [Codigo do Produto2], 1, 1, Quantidade FROM Estoque2 WHERE Empresa = ? AND Data = ?"), true, !fiscal},
        {QStringLiteral("SELECT [Codigo do Produto], COALESCE(SubEstoque, 1), ") + sinal.arg(QStringLiteral("Entrada_Produto.CFOP")) +
             QStringLiteral(", SUM(Quantidade) FROM Entrada_Produto WHERE Empresa = ? AND [Data da Entrada] >= ? AND [Data da Entrada] <= ?"
                            " AND [Tipo da Entrada] IN (1, 4) GROUP BY [Codigo do Produto], COALESCE(SubEstoque, 1), CFOP"),
         true, !fiscal},
        {QStringLiteral("SELECT [Codigo do Produto], 1, -1, SUM(Quantidade) FROM Movimento_Cupom_Fiscal WHERE Empresa = ? AND Data >= ?"
                        " AND Data <= ? AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 GROUP BY 1"),
         true, !fiscal},
        {QStringLiteral("SELECT [Codigo de Produto], 1, -") + sinal.arg(QStringLiteral("MovimentoNotaFiscalSaidaItem.CFOP")) +
             QStringLiteral(", SUM(Quantidade) FROM MovimentoNotaFiscalSaidaItem WHERE Empresa = ? AND Data >= ? AND Data <= ?"
                            " AND COALESCE([Tipo de Combustivel], '') = '' AND Cancelado = 0 AND CFOP NOT IN ('5929', '6929')"
                            " GROUP BY [Codigo de Produto], CFOP"),
         true, !fiscal},
    };
    if (!fiscal) {
        fontes.push_back({QStringLiteral("SELECT [Codigo do Produto2], 1, -1, SUM(Quantidade) FROM Movimento_Lubrificante WHERE Empresa = ?"
                                         " AND Data >= ? AND Data <= ? GROUP BY 1"),
                          true, true});
        // Reads the same lines again by their own sub-stock. The stock flag is false because the
        // query before it has already lowered the product's stock.
        fontes.push_back({QStringLiteral("SELECT [Codigo do Produto2], [Codigo do Tipo do SubEstoque], -1, SUM(Quantidade)"
                                         " FROM Movimento_Lubrificante WHERE Empresa = ? AND Data >= ? AND Data <= ? GROUP BY 1, 2"),
                          false, true});
        // These transfers touch the stock alone; no sub-stock is updated for them.
        fontes.push_back({QStringLiteral("SELECT [Codigo do Produto2], 1, -1, SUM(Quantidade) FROM Saida_Transferencia_Produto"
                                         " WHERE Empresa = ? AND [Data da Transferencia] >= ? AND [Data da Transferencia] <= ? GROUP BY 1"),
                          true, false});
        fontes.push_back({QStringLiteral("SELECT [Codigo do Produto], 1, -1, SUM(Quantidade) FROM Movimento_Venda_Conveniencia WHERE Empresa = ?"
                                         " AND Data >= ? AND Data <= ? AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 GROUP BY 1"),
                          true, true});
        // A transfer between sub-stocks leaves the product's stock unchanged: this query takes the
        // sum from the exit side, and the next one adds the same sum to the entry side.
        fontes.push_back({QStringLiteral("SELECT [Codigo do Produto], [Codigo do SubEstoque Saida], -1, SUM(Quantidade)"
                                         " FROM TransferenciaInternaEstoque WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Transferido = 1"
                                         " GROUP BY 1, 2"),
                          false, true});
        fontes.push_back({QStringLiteral("SELECT [Codigo do Produto], [Codigo do SubEstoque Entrada], 1, SUM(Quantidade)"
                                         " FROM TransferenciaInternaEstoque WHERE Empresa = ? AND Data >= ? AND Data <= ? AND Transferido = 1"
                                         " GROUP BY 1, 2"),
                          false, true});
    }
    con.IniciaTransacao();
    // Both calls come inside the transaction and before the first update, the stock first and the
    // sub-stock second.
    con.TravaEscritas(QStringLiteral("Estoque"));
    con.TravaEscritas(QStringLiteral("SubEstoque"));
    // The updates below add to what is there, so without this reset each run would pile its sums
    // on those of the run before.
    executa(con, QStringLiteral("UPDATE Estoque SET %1 = 0 WHERE Empresa = 1").arg(coluna));
    if (!fiscal) executa(con, QStringLiteral("UPDATE SubEstoque SET Quantidade = 0 WHERE Empresa = 1"));
    for (const Fonte& f : fontes) {
        // The archive query has two placeholders, company and day, and the others have three. The
        // test goes by the table name in the text, so a new source that mentions Estoque2 would be
        // bound the same way.
        const bool arquivo = f.sql.contains(QStringLiteral("Estoque2"));
        const auto rs = arquivo ? con.AbreRecordset(f.sql, {1, de}) : con.AbreRecordset(f.sql, {1, de, ate});
        if (rs.failed()) falha(QStringLiteral("bare"), rs.error());
        for (int r = 0; r < rs.count(); ++r) {
            const int s = rs.at(r, 2).toInt();
            // Sign 0 comes from CFOPs marked '=', such as 1949: the row is read but costs no
            // update.
            if (s == 0) continue;
            // For product 3 over the full year at 100 percent, 24 entries of 3 under 5202 sum to
            // 72 with sign -1, so q is -72 for its stock and, in the ordinary run, for sub-stock
            // 1.
            const kvt::Currency q = s > 0 ? rs.at(r, 3).toCurrency() : -rs.at(r, 3).toCurrency();
            if (f.estoque)
                executa(con, QStringLiteral("UPDATE Estoque SET %1 = %1 + ? WHERE Empresa = 1 AND [Codigo do Produto2] = ?").arg(coluna),
                        {q, rs.at(r, 0).toInt()});
            if (f.sub)
                executa(con, QStringLiteral("UPDATE SubEstoque SET Quantidade = Quantidade + ? WHERE Empresa = 1 AND [Codigo do Produto2] = ?"
                                            " AND [Codigo do Tipo do SubEstoque] = ?"),
                        {q, rs.at(r, 0).toInt(), rs.at(r, 1).toInt()});
        }
    }
    if (!con.ConfirmaTransacao()) falha(QStringLiteral("bare commit"), con.lastError());
}

// Counts the source lines dated within the range, as the base of the time per 1 000 lines. It
// includes cancelled items and excluded invoice codes, but not the archive or the transfers out.
// The full year at 100 percent gives 562 500.
int lidas(cConexao& con, const QDate& de, const QDate& ate)
{
    int n = 0;
    for (const char* t : {"Movimento_Cupom_Fiscal", "Movimento_Venda_Conveniencia", "Movimento_Lubrificante", "MovimentoNotaFiscalSaidaItem",
                          "TransferenciaInternaEstoque"})
        n += con.ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Data >= ? AND Data <= ?").arg(QString::fromLatin1(t)), {de, ate})
                 .toInt();
    // Entries are counted apart because their date column has another name. The 500 inventory
    // lines are among them.
    return n + con.ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Entrada_Produto WHERE [Data da Entrada] >= ? AND [Data da Entrada] <= ?"),
                                  {de, ate})
                   .toInt();
}

// Runs once for each engine it is called with: loads the year, then measures six cases, three
// lengths for each kind of run, on the same data.
void mede(cConexao& con, const char* motor)
{
    // The globals are set before anything runs, since ProcessaEstoque receives only the request
    // and not the connection.
    gConexao = &con;
    gEmpresa = 1;
    gNomeEmpresa = QStringLiteral("POSTO DE BANCADA");
    gUsuario = 1;
    QElapsedTimer carga;
    carga.start();
    carrega(con);
    std::printf("\n%s: %d products, the year's lines loaded in %.1f s\n", motor, kProdutos, double(carga.elapsed()) / 1000.0);
    for (const bool fiscal : {false, true}) {
        for (int meses : {3, 6, 12}) {
            // The last day of the period: 3 months end on 31 March, 6 on 30 June and 12 on 31
            // December.
            const QDate ate = kAno.addMonths(meses).addDays(-1);
            // The start is kAno in every case, the one date that has archive rows. Designated
            // initialisers must keep the order in which the fields are declared.
            kvt::stock::PedidoEstoque p{.tela = QStringLiteral("processamento_estoque"),
                                        .fiscal = fiscal,
                                        .empresa = 1,
                                        .nomeEmpresa = gNomeEmpresa,
                                        .inicial = kAno,
                                        .final = ate,
                                        .passos = fiscal ? kFiscais : kOrdinarios};
            // Holds the count of the last timed run only, since each run resets the connection's
            // counter first.
            int instrucoes = 0;
            const auto r = kvt::bench::alterna(
                kPares,
                [&] {
                    QElapsedTimer t;
                    t.start();
                    con.resetStatementCount();
                    if (!kvt::stock::ProcessaEstoque(p).confirmado) falha(QStringLiteral("run"), con.lastError());
                    instrucoes = con.statementCount();
                    return double(t.nsecsElapsed()) / 1e6;
                },
                [&] {
                    QElapsedTimer t;
                    t.start();
                    bare(con, kAno, ate, fiscal);
                    return double(t.nsecsElapsed()) / 1e6;
                });
            // Counted after the pairs, so these queries enter neither the times nor the statement
            // count.
            const int n = lidas(con, kAno, ate);
            // Statements are divided by products times months: 3000 over 12 months is 3000 / 6000,
            // or 0.50. A median of 5625 ms over 562 500 lines would print 10.00 ms per 1 000. The
            // floor of 1 avoids dividing by zero when no line is in range.
            std::printf("  %-8s %2d months: %8.1f ms against bare %8.1f ms: %.2fx; %5.2f statements per product-month;"
                        " %6.2f ms per 1 000 lines (%d lines)\n",
                        fiscal ? "fiscal" : "ordinary", meses, r.programa, r.bare, r.razao, double(instrucoes) / (kProdutos * meses),
                        r.programa * 1000.0 / std::max(1, n), n);
        }
    }
}

}  // namespace

int main(int argc, char** argv) { return kvt::bench::semTelas(argc, argv, QStringLiteral("kvt_bench_estoque"), mede); }
