// The record engine against bare QtSql on the same rows, as a user of the engine would write it:
// walks of 1 000 coupon lines over a large Movimento_Cupom_Fiscal, one transaction of wide coupon
// line inserts, and the Mapa Resumo day sheet's reads over a year. Each runs on SQLite and, when
// KAVETRA_PG_HOST is set, on PostgreSQL (database kvt_bench, dropped and made anew). Program and
// bare run alternately in pairs, their results are checked equal, and the median ratio of the
// pairs and the program's statement counts are printed.
//
// Sizes (environment): KAVETRA_BENCH_ROWS (1000000 lines and as many items), KAVETRA_BENCH_WALK
// (1000), KAVETRA_BENCH_INSERTS (100000), KAVETRA_BENCH_DAYS (365), KAVETRA_BENCH_PAIRS (7).
// Goals: walks <= 1.2x, inserts <= 1.05x, a day sheet <= 3 statements per printed day.

#include "bench_motores.h"
#include "platform/db/conexao.h"
#include "records/cAliquota.h"
#include "records/cMapaResumo.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using kvt::Currency;
using kvt::db::cConexao;
using kvt::bench::executa;
using kvt::bench::falha;
using kvt::bench::mediana;
using kvt::bench::tamanho;

namespace {

// These sizes are read during static initialisation, before main runs, so the environment has to
// be set before the program starts.
const int kLinhas = tamanho("KAVETRA_BENCH_ROWS", 1000000);
const int kPasseio = tamanho("KAVETRA_BENCH_WALK", 1000);
const int kInclusoes = tamanho("KAVETRA_BENCH_INSERTS", 100000);
const int kDias = tamanho("KAVETRA_BENCH_DAYS", 365);
const int kPares = tamanho("KAVETRA_BENCH_PAIRS", 7);
// Must equal the literal 2024-01-01 in the SQL of preenche. chaveDe counts its days from this
// constant while the rows get theirs from the literal.
const QDate kInicio(2024, 1, 1);

// The select list of the coupon line in declaration order, in the engine's quoted form.
QString colunas(cConexao& con, const kvt::records::Tabela& t)
{
    // Names are written in brackets and translate turns them into the connection's form. Callers
    // put the result into SQL that prepara translates again, so already translated names have to
    // pass through unchanged.
    QStringList out;
    for (const auto& c : t.colunas) out << u'[' + c.nome + u']';
    return con.translate(out.join(QStringLiteral(", ")));
}

// Lines and items spread over the year from kInicio; key (ECF, coupon, date, order) one-to-one
// with the row number x. Filled by the server from a number series.
void preenche(cConexao& con)
{
    const bool pg = con.isPostgres();
    // generate_series includes its upper end, so the series stops at kLinhas - 1 to give kLinhas
    // rows starting at 0.
    const QString serie = pg ? QStringLiteral("FROM generate_series(0, %1) AS n(x)").arg(kLinhas - 1)
                             : QStringLiteral("FROM n");
    // SQLite gets the same series from a recursive query. The test x < kLinhas - 1 is made before
    // adding one, so the last x is again kLinhas - 1. The text has to stand between the INSERT's
    // column list and its SELECT.
    const QString prefixo = pg ? QString()
                               : QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < %1) ")
                                     .arg(kLinhas - 1);
    // Integer division spreads the rows evenly over the days. With the default sizes x = 2739
    // gives day 0, x = 2740 gives day 1 and the last row gives day 364. PostgreSQL computes the
    // product in 32 bits, so kLinhas * kDias must stay below 2^31; the defaults reach 365 million.
    const QString dia = QStringLiteral("(x * %1 / %2)").arg(kDias).arg(kLinhas);
    const QString data = pg ? QStringLiteral("(DATE '2024-01-01' + %1)").arg(dia)
                            : QStringLiteral("date('2024-01-01', '+' || %1 || ' days')").arg(dia);
    // Amounts run from 0.00 to 999.99 and then repeat: x = 12345 gives 123.45.
    const QString valor = pg ? QStringLiteral("((x % 100000) / 100.0)::numeric(19,4)") : QStringLiteral("((x % 100000) / 100.0)");
    // Every fifth row is in group 4 and the others fall in 5 to 7. The day sheet's sums split on
    // group 4, so both kinds must be present.
    const QString grupo = QStringLiteral("(CASE WHEN x % 5 = 0 THEN 4 ELSE 5 + x % 3 END)");
    // Paired with the group above: x = 10 is group 4 with '01', x = 7 is group 6 with 'GLP', and x
    // = 8 is group 7 with no type. The gas sum takes rows outside group 4 that have a type.
    const QString comb = QStringLiteral("(CASE WHEN x % 5 = 0 THEN '01' WHEN x % 7 = 0 THEN 'GLP' ELSE '' END)");
    con.IniciaTransacao();
    // Eight consecutive rows share a coupon number and differ in ECF (x % 4) and order ((x / 4) %
    // 2), which keeps the key unique. The texts go in through a single arg call. The modulo signs
    // need the space after them, since "%5" would be read as a placeholder.
    executa(con, QStringLiteral("INSERT INTO Movimento_Cupom_Fiscal (Empresa, [Codigo da Ecf], [Numero do Cupom], Data, "
                                "[Data do Cupom], Ordem, Hora, Periodo, [Tipo do Movimento], [Codigo do Produto], "
                                "[Valor Unitario], Quantidade, [Valor Total], [Forma de Pagamento], [Cupom Cancelado], "
                                "[Item Cancelado], Operador, [Codigo da Aliquota], [Codigo do Grupo], [Tipo de Combustivel], "
                                "Nome) ") +
                     prefixo +
                     QStringLiteral("SELECT 1, 1 + x % 4, x / 8 + 1, %1, %1, (x / 4) % 2 + 1, '10:00:00', "
                                    "%2, 'CF', x % 500, %3, 1, %3, 1, 0, CASE WHEN x % 50 = 0 THEN 1 ELSE 0 END, "
                                    "7, 1 + x % 3, %4, %5, 'CONSUMIDOR' ")
                         .arg(data, QStringLiteral("CAST(1 + x % 3 AS TEXT)"), valor, grupo, comb) +
                     serie);
    // The items repeat the key formulas of the lines. Periodo is a number here but text in the
    // lines table, so the queries further down compare it with 1 and 9 here and with '1' and '9'
    // there.
    executa(con, QStringLiteral("INSERT INTO Movimento_Cupom_Fiscal_Item (Empresa, [Codigo da Ecf], [Numero do Cupom], Data, "
                                "Ordem, [Codigo do Produto], [Valor Unitario], Quantidade, [Valor Total], Cancelado, "
                                "Periodo, [Tipo de Combustivel], [Codigo da Aliquota], [Codigo do Grupo]) ") +
                     prefixo +
                     QStringLiteral("SELECT 1, 1 + x % 4, x / 8 + 1, %1, (x / 4) % 2 + 1, x % 500, %2, 1, %2, "
                                    "CASE WHEN x % 40 = 0 THEN 1 ELSE 0 END, 1 + x % 3, %3, 1 + x % 3, %4 ")
                         .arg(data, valor, comb, grupo) +
                     serie);
    // Both series get the same three codes, so Aliquota holds two rows per code. A plain join on
    // the code would count each item twice, which is why the bare sums first reduce the table to
    // one rate per code.
    for (const char* serieEcf : {"S1", "S2"}) {
        const struct { int codigo; const char* fiscal; int taxa; } taxas[] = {{1, "FF", 0}, {2, "17", 17}, {3, "12", 12}};
        for (const auto& t : taxas) {
            cAliquota a(&con);
            a.SerieEcf = QString::fromLatin1(serieEcf);
            a.Codigo = t.codigo;
            a.CodigoFiscal = QString::fromLatin1(t.fiscal);
            a.AliquotaImposto = Currency(t.taxa);
            if (!a.Incluir()) falha(QStringLiteral("Aliquota"), con.lastError());
        }
    }
    for (int d = 0; d < kDias; ++d) {
        // Days 0, 10, 20 and so on get a second sheet for ECF 2, so the count of a day's sheets is
        // 2 there and 1 elsewhere.
        for (int ecf = 1; ecf <= (d % 10 == 0 ? 2 : 1); ++ecf) {
            cMapaResumo m(&con);
            m.Empresa = 1;
            m.Data = kInicio.addDays(d);
            m.ECFNumero = ecf;
            m.Numero = d + 1;
            // The amount differs from day to day (100.0000, 100.0001, ...), so reading the wrong
            // day's sheet shows up when the answers are compared.
            m.ValorContabil = Currency::fromRaw(1000000 + d);
            if (!m.Incluir()) falha(QStringLiteral("Mapa_Resumo"), con.lastError());
        }
    }
    if (!con.ConfirmaTransacao()) falha(QStringLiteral("fill"), con.lastError());
    // Gives the query planner statistics on the filled tables before anything is timed.
    executa(con, QStringLiteral("ANALYZE"));
}

// The members stand in the order of the walk's ORDER BY. The defaulted comparison covers all four,
// so two walks are equal only if they visited the same rows in the same order.
struct Chave {
    int ecf, cupom;
    QDate data;
    int ordem;
    bool operator==(const Chave&) const = default;
};

// Recomputes in C++ the key that preenche gave row x, and must change along with it. With the
// default sizes x = 500000 gives ECF 1, coupon 62501, day 182 (2024-07-01) and order 1. The 64-bit
// product keeps larger sizes from overflowing.
Chave chaveDe(int x)
{
    return {1 + x % 4, x / 8 + 1, kInicio.addDays(int(qint64(x) * kDias / kLinhas)), (x / 4) % 2 + 1};
}

struct Passeio {
    std::vector<Chave> chaves;
    Currency total;
    bool operator==(const Passeio&) const = default;
};

// razao is the median of the pairs' ratios, not programa_ms divided by bare_ms. Pairs of 2/1, 3/4
// and 9/9 ms have the ratios 2, 0.75 and 1, so the median is 1, while the separate medians 3 and 4
// would suggest 0.75.
struct Medida {
    QString nome;
    double razao = 0;
    double programa_ms = 0, bare_ms = 0;
    double instrucoes = 0;   // the program's statements per unit
    const char* unidade = "";
};

// Runs program and bare alternately (order swapped every pair), each followed by its check (not
// timed), and answers the median ratio of the pairs. `aquece`, when given, runs before each pair
// (not timed): where each pair reads rows of its own, both sides then find them in the caches,
// instead of the side that runs first reading them from the file for the other.
template <class R>
Medida pares(const QString& nome, const char* unidade, double unidades, cConexao& con,
             const std::function<void(int)>& programa, const std::function<void(int)>& bare,
             const std::function<R()>& confere, const std::function<void(int)>& aquece = {})
{
    std::vector<double> razoes, tp, tb;
    int instrucoes = 0;
    programa(-1);   // warm: statements prepared, pages read
    // confere has to follow each run, even when its answer is dropped: for the inserts it also
    // deletes the rows, and without that the next run would insert the same keys again.
    confere();
    bare(-1);
    confere();
    for (int par = 0; par < kPares; ++par) {
        double tempoP = 0, tempoB = 0;
        R rp{}, rb{};
        if (aquece) aquece(par);
        for (int lado = 0; lado < 2; ++lado) {
            // Even pairs start with the program and odd pairs with the bare side, so an advantage
            // of going first or second does not keep falling on the same side.
            const bool ehPrograma = (lado == 0) == (par % 2 == 0);
            QElapsedTimer t;
            con.resetStatementCount();
            t.start();
            if (ehPrograma) {
                programa(par);
                tempoP = double(t.nsecsElapsed());
                // Read after the clock but before confere, whose own statements would otherwise be
                // counted as the program's.
                instrucoes = con.statementCount();
                rp = confere();
            } else {
                bare(par);
                tempoB = double(t.nsecsElapsed());
                rb = confere();
            }
        }
        // A ratio means something only if both sides gave the same answer, so a difference is
        // reported before the pair is recorded.
        if (!(rp == rb)) falha(nome, QStringLiteral("program and bare answers differ (pair %1)").arg(par));
        razoes.push_back(tempoP / tempoB);
        tp.push_back(tempoP);
        tb.push_back(tempoB);
    }
    // Nanoseconds become milliseconds. The statement count is that of the last pair, divided by
    // the units of work: 100000 statements for 100000 rows print as 1.00.
    return {nome, mediana(razoes), mediana(tp) / 1e6, mediana(tb) / 1e6, instrucoes / unidades, unidade};
}

// Forward-only lets the driver skip caching the rows for moving backwards, and has to be set
// before the statement is prepared. High precision asks the driver for exact numerics as text, so
// amounts are not rounded through a double.
QSqlQuery prepara(cConexao& con, const QString& sql)
{
    QSqlQuery q(con.Conexao());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(con.translate(sql))) falha(sql.left(100), q.lastError().text());
    return q;
}

void roda(QSqlQuery& q)
{
    if (!q.exec()) falha(q.lastQuery().left(100), q.lastError().text());
}

// Measures a keyed find followed by steps to the next row, against one range query that returns
// the same rows.
Medida passeios(cConexao& con)
{
    // The fixed seed gives the same starting rows on each execution, so results can be compared
    // between executions of the same sizes.
    QRandomGenerator rnd(42);
    std::vector<int> inicios;
    // There is one start more than there are pairs: the warm-up call passes -1 and uses slot 0. A
    // walk stays within one ECF, whose rows lie four apart in x, so 1000 lines span about 4000 row
    // numbers. Keeping 4 * kPasseio free at the end prevents a walk from running out of its ECF's
    // rows. qMax keeps the bound positive for small tables.
    for (int i = 0; i <= kPares; ++i) inicios.push_back(int(rnd.bounded(qMax(1, kLinhas - 4 * kPasseio))));
    auto inicio = [&](int par) { return chaveDe(inicios[size_t(par + 1)]); };
    Passeio resultado;

    const QString lista = colunas(con, cMovimentoCupomFiscal::declaracao());
    // The bare loop reads columns by number, so a changed column count stops the benchmark here. A
    // change in declaration order has to be carried over to the campo numbers by hand.
    if (cMovimentoCupomFiscal::declaracao().colunas.size() != 32)
        falha(QStringLiteral("walk"), QStringLiteral("the bare walk reads 32 columns by hand"));
    // The row comparison works lexicographically: a later coupon qualifies whatever its date and
    // order, and the starting key itself is included. This matches the order in which the program
    // steps through the lines.
    QSqlQuery faixa = prepara(con, QStringLiteral("SELECT %1 FROM Movimento_Cupom_Fiscal WHERE Empresa = ? AND "
                                                  "([Codigo da Ecf], [Numero do Cupom], Data, Ordem) >= (?, ?, ?, ?) "
                                                  "ORDER BY [Codigo da Ecf], [Numero do Cupom], Data, Ordem LIMIT ?")
                                       .arg(lista));
    auto programa = [&](int par) {
        const Chave k = inicio(par);
        resultado = {};
        cMovimentoCupomFiscal l;
        bool achou = l.LocalizarCodigo(1, k.ecf, k.cupom, k.data, k.ordem);
        for (int i = 0; achou && i < kPasseio; ++i) {
            resultado.chaves.push_back({l.CodigoEcf, l.NumeroCupom, l.Data, l.Ordem});
            resultado.total += l.ValorTotal;
            // No step is made after the last line, so a walk of 1000 is one find and 999 steps. If
            // a step finds nothing the loop ends early and confere reports the short walk.
            if (i + 1 < kPasseio) achou = l.LocalizarProximo();
        }
    };
    auto bare = [&](int par) {
        const Chave k = inicio(par);
        resultado = {};
        const QVariant valores[] = {1, k.ecf, k.cupom, kvt::db::isoDate(k.data), k.ordem, kPasseio};
        for (int i = 0; i < 6; ++i) faixa.bindValue(i, valores[i]);
        roda(faixa);
        // Every column read into its typed variable, as a client that selects them all does.
        const auto campo = [&faixa](int i) { return kvt::db::Field(faixa.value(i)); };
        // Used here just as a set of typed variables, so that both sides convert into the same
        // types. The engine's find and step methods are not called on it.
        cMovimentoCupomFiscal l;
        while (faixa.next()) {
            l.Empresa = campo(0).toInt();
            l.NumeroCupom = campo(1).toInt();
            l.Data = campo(2).toDate();
            l.DataCupom = campo(3).toDate();
            l.Ordem = campo(4).toInt();
            l.Hora = campo(5).toTime();
            l.Periodo = campo(6).toString();
            l.TipoMovimento = campo(7).toString();
            l.CodigoCliente = campo(8).toInt();
            l.CodigoConveniado = campo(9).toInt();
            l.CodigoProduto = campo(10).toInt();
            l.ValorUnitario = campo(11).toCurrency();
            l.Quantidade = campo(12).toCurrency();
            l.ValorTotal = campo(13).toCurrency();
            l.FormaPagamento = campo(14).toInt();
            l.ValorRecebido = campo(15).toCurrency();
            l.NumeroCheque = campo(16).toString();
            l.Telefone = campo(17).toString();
            l.CupomCancelado = campo(18).toBool();
            l.ItemCancelado = campo(19).toBool();
            l.Operador = campo(20).toInt();
            l.CodigoAliquota = campo(21).toInt();
            l.ValorDesconto = campo(22).toCurrency();
            l.Nome = campo(23).toString();
            l.CPFCNPJ = campo(24).toString();
            l.TipoCombustivel = campo(25).toString();
            l.CodigoEcf = campo(26).toInt();
            l.CodigoGrupo = campo(27).toInt();
            l.TipoSubEstoque = campo(28).toInt();
            l.ValorDescontoEmbutido = campo(29).toCurrency();
            l.Situacao = campo(30).toInt();
            l.OrigemVenda = campo(31).toString();
            resultado.chaves.push_back({l.CodigoEcf, l.NumeroCupom, l.Data, l.Ordem});
            resultado.total += l.ValorTotal;
        }
        faixa.finish();
    };
    // Checks the length as well as returning the answer, because two walks cut short in the same
    // way would compare as equal.
    auto confere = [&] {
        if (int(resultado.chaves.size()) != kPasseio) falha(QStringLiteral("walk"), QStringLiteral("short walk"));
        return resultado;
    };
    // Each pair walks rows of its own: both sides read them once before the pair.
    auto aquece = [&](int par) {
        programa(par);
        bare(par);
    };
    return pares<Passeio>(QStringLiteral("walk of %1").arg(kPasseio), "statements per walk", 1, con, programa, bare,
                          confere, aquece);
}

// Gives both sides of the insert test the same row i. Company 9 keeps these rows apart from the
// filled ones of company 1. The key follows the same scheme: i = 13 gives ECF 2, coupon 2, order 2
// and the date 2025-01-14. Callers reuse one record, so a field that varies by row must be set
// here on each call.
void preencheLinha(int i, cMovimentoCupomFiscal& l)
{
    l.Empresa = 9;
    l.CodigoEcf = 1 + i % 4;
    l.NumeroCupom = i / 8 + 1;
    l.Data = l.DataCupom = QDate(2025, 1, 1).addDays(i % 300);
    l.Ordem = (i / 4) % 2 + 1;
    l.Hora = QTime(10, 0);
    l.Periodo = QStringLiteral("1");
    l.TipoMovimento = QStringLiteral("CF");
    l.CodigoProduto = i % 500;
    l.ValorUnitario = Currency::fromRaw(59990);
    l.Quantidade = Currency::fromRaw(10000 + i % 7);
    l.ValorTotal = Currency::fromRaw(59990 + i % 1000);
    l.FormaPagamento = 1;
    l.Operador = 7;
    l.CodigoAliquota = 1 + i % 3;
    l.Nome = QStringLiteral("CONSUMIDOR");
    l.TipoCombustivel = QStringLiteral("01");
    l.CodigoGrupo = 4;
}

// What a run left in the table: the row count, the sum of the totals, and a text of several column
// maxima joined together. It lets two large inserts be compared without reading the rows back one
// by one.
struct Gravado {
    int linhas = 0;
    Currency total;
    QString amostra;
    bool operator==(const Gravado&) const = default;
};

Medida inclusoes(cConexao& con)
{
    // kInclusoes coupon lines in one transaction under a company of their own, emptied after each
    // run (not timed).
    const QString lista = colunas(con, cMovimentoCupomFiscal::declaracao());
    QStringList marcas;
    for (size_t i = 0; i < cMovimentoCupomFiscal::declaracao().colunas.size(); ++i) marcas << QStringLiteral("?");
    QSqlQuery insere = prepara(con, QStringLiteral("INSERT INTO Movimento_Cupom_Fiscal (%1) VALUES (%2)")
                                        .arg(lista, marcas.join(QStringLiteral(", "))));
    auto programa = [&](int) {
        // Begin and commit lie inside the timed function on both sides, so the cost of the commit
        // is part of the ratio.
        con.IniciaTransacao();
        cMovimentoCupomFiscal l;
        for (int i = 0; i < kInclusoes; ++i) {
            preencheLinha(i, l);
            if (!l.Incluir()) falha(QStringLiteral("Incluir"), con.lastError());
        }
        if (!con.ConfirmaTransacao()) falha(QStringLiteral("commit"), con.lastError());
    };
    auto bare = [&](int) {
        con.IniciaTransacao();
        // The bare side fills a record too, so the cost of preencheLinha falls on both sides and
        // the difference left is that of writing the row.
        cMovimentoCupomFiscal l;
        for (int i = 0; i < kInclusoes; ++i) {
            preencheLinha(i, l);
            // Values stand in the declaration order of the columns, one for each placeholder. The
            // literal zeros and empty texts cover columns that preencheLinha does not set; if it
            // starts to set one of them, the value here must follow.
            const QVariant valores[] = {l.Empresa, l.NumeroCupom, kvt::db::isoDate(l.Data), kvt::db::isoDate(l.DataCupom),
                                        l.Ordem, kvt::db::isoTime(l.Hora), l.Periodo, l.TipoMovimento, 0, 0,
                                        l.CodigoProduto, l.ValorUnitario.toString(), l.Quantidade.toString(),
                                        l.ValorTotal.toString(), l.FormaPagamento, QStringLiteral("0.0000"), QString(),
                                        QString(), 0, 0, l.Operador, l.CodigoAliquota, QStringLiteral("0.0000"), l.Nome,
                                        QString(), l.TipoCombustivel, l.CodigoEcf, l.CodigoGrupo, 0,
                                        QStringLiteral("0.0000"), l.Situacao, QString()};
            for (int c = 0; c < int(std::size(valores)); ++c) insere.bindValue(c, valores[c]);
            roda(insere);
        }
        if (!con.ConfirmaTransacao()) falha(QStringLiteral("commit"), con.lastError());
    };
    auto confere = [&] {
        const auto rs = con.AbreRecordset(QStringLiteral("SELECT COUNT(*), COALESCE(SUM([Valor Total]), 0), "
                                                         "MAX(Quantidade), MAX(Nome), MAX(Hora), MAX([Data do Cupom]) "
                                                         "FROM Movimento_Cupom_Fiscal WHERE Empresa = 9"));
        Gravado g{rs.field(0).toInt(), rs.field(1).toCurrency(),
                  rs.field(2).toCurrency().toString() + rs.field(3).toString() + rs.field(4).toString() +
                      rs.field(5).toString()};
        // The summary above must be read before this delete. Emptying company 9 lets the next run
        // insert the same keys.
        executa(con, QStringLiteral("DELETE FROM Movimento_Cupom_Fiscal WHERE Empresa = 9"));
        if (g.linhas != kInclusoes) falha(QStringLiteral("inserts"), QStringLiteral("rows missing"));
        return g;
    };
    return pares<Gravado>(QStringLiteral("%1 wide inserts").arg(kInclusoes), "statements per row", kInclusoes, con,
                          programa, bare, confere);
}

// Holds eight values per day, appended in the order used by guarda, so 365 days give 2920 and a
// difference on any day makes the comparison fail.
struct Folhas {
    std::vector<Currency> valores;
    bool operator==(const Folhas&) const = default;
};

// The day sheet's reads for every day of the year: the entry screen's find of the day's sheet of
// ECF 1, the count of the day's sheets, and the coupon totals of the day.
std::vector<Medida> folhas(cConexao& con)
{
    Folhas resultado;
    auto guarda = [&resultado](Currency contabil, int n, const TotaisMapaResumo& t) {
        // The count is stored as a Currency just so that it fits in the same list as the amounts.
        for (Currency v : {contabil, Currency(n), t.combustivel, t.gas, t.produtos, t.produtosAliquota17,
                           t.produtosAliquota12, t.cancelamentos})
            resultado.valores.push_back(v);
    };
    auto programa = [&](int) {
        resultado = {};
        cMapaResumo m;
        cMovimentoCupomFiscal cupom;
        // Three engine calls per day: the find, the count and the combined totals. The totals take
        // their ECF from the sheet just found, so the find has to come first.
        for (int d = 0; d < kDias; ++d) {
            const QDate data = kInicio.addDays(d);
            if (!m.LocalizarData(1, data, 1)) falha(QStringLiteral("day sheet"), QStringLiteral("no sheet"));
            const int n = m.ContaData(1, data);
            guarda(m.ValorContabil, n, cupom.TotalizaMapaResumo(1, data, data, 1, 9, m.ECFNumero));
        }
    };
    auto seisSomas = [&](int) {
        resultado = {};
        cMapaResumo m;
        cMovimentoCupomFiscal cupom;
        cMovimentoCupomFiscalItem item;
        for (int d = 0; d < kDias; ++d) {
            const QDate data = kInicio.addDays(d);
            if (!m.LocalizarData(1, data, 1)) falha(QStringLiteral("day sheet"), QStringLiteral("no sheet"));
            const int n = m.ContaData(1, data);
            const int ecf = m.ECFNumero;
            // The braces fill the structure in its declaration order, so the six calls must stand
            // in that same order. This variant asks for each total separately, where programa gets
            // them from a single call.
            TotaisMapaResumo t{cupom.TotalizaCombustivel(1, data, data, 1, 9, ecf), cupom.TotalizaGas(1, data, data, 1, 9, ecf),
                               item.TotalizaProdutos(1, data, data, 1, 9, ecf),
                               item.TotalizaProdutosAliquota(1, data, data, 1, 9, ecf, 17),
                               item.TotalizaProdutosAliquota(1, data, data, 1, 9, ecf, 12),
                               item.TotalizaCancelamentos(1, data, data, 1, 9, 0, ecf)};
            guarda(m.ValorContabil, n, t);
        }
    };
    QSqlQuery folha = prepara(con, QStringLiteral("SELECT [Valor Contabil] FROM Mapa_Resumo WHERE Empresa = ? AND "
                                                  "Data = ? AND [ECF Numero] = ? ORDER BY Numero LIMIT 1"));
    QSqlQuery quantas = prepara(con, QStringLiteral("SELECT COUNT(*) FROM Mapa_Resumo WHERE Empresa = ? AND Data = ?"));
    // One statement returns two rows: the first has the fuel and gas sums with zeros in the other
    // four places, the second the reverse. Cancelled lines are filtered out in the first WHERE,
    // but the second part must keep cancelled items because it sums them too. The left join keeps
    // items whose code has no rate, and COALESCE counts those with the zero-rate products.
    QSqlQuery somas = prepara(
        con, QStringLiteral(
                 "SELECT SUM(CASE WHEN [Codigo do Grupo] = 4 THEN [Valor Total] ELSE 0 END), "
                 "SUM(CASE WHEN [Codigo do Grupo] <> 4 AND TRIM([Tipo de Combustivel]) <> '' THEN [Valor Total] ELSE 0 END), "
                 "0, 0, 0, 0 FROM Movimento_Cupom_Fiscal WHERE Empresa = ? AND Data = ? AND Periodo BETWEEN '1' AND '9' "
                 "AND [Codigo da Ecf] = ? AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 "
                 "UNION ALL SELECT 0, 0, "
                 "SUM(CASE WHEN i.Cancelado = 0 AND i.[Codigo do Grupo] <> 4 AND COALESCE(a.t, 0) = 0 THEN i.[Valor Total] ELSE 0 END), "
                 "SUM(CASE WHEN i.Cancelado = 0 AND i.[Codigo do Grupo] <> 4 AND a.t = 17 THEN i.[Valor Total] ELSE 0 END), "
                 "SUM(CASE WHEN i.Cancelado = 0 AND i.[Codigo do Grupo] <> 4 AND a.t = 12 THEN i.[Valor Total] ELSE 0 END), "
                 "SUM(CASE WHEN i.Cancelado = 1 THEN i.[Valor Total] ELSE 0 END) "
                 "FROM Movimento_Cupom_Fiscal_Item i LEFT JOIN (SELECT Codigo, MAX([Aliquota Imposto]) AS t FROM Aliquota "
                 "GROUP BY Codigo) a ON a.Codigo = i.[Codigo da Aliquota] "
                 "WHERE i.Empresa = ? AND i.Data = ? AND i.Periodo BETWEEN 1 AND 9 AND i.[Codigo da Ecf] = ?"));
    auto bare = [&](int) {
        resultado = {};
        for (int d = 0; d < kDias; ++d) {
            const QString data = kvt::db::isoDate(kInicio.addDays(d));
            folha.bindValue(0, 1);
            folha.bindValue(1, data);
            folha.bindValue(2, 1);
            roda(folha);
            if (!folha.next()) falha(QStringLiteral("bare day sheet"), QStringLiteral("no sheet"));
            const Currency contabil = kvt::db::Field(folha.value(0)).toCurrency();
            folha.finish();
            quantas.bindValue(0, 1);
            quantas.bindValue(1, data);
            roda(quantas);
            // The result needs no check here, as COUNT without grouping returns one row even when
            // nothing matches.
            quantas.next();
            const int n = quantas.value(0).toInt();
            quantas.finish();
            // Company, date and ECF appear twice because each half of the UNION has its own three
            // placeholders.
            const QVariant valores[] = {1, data, 1, 1, data, 1};
            for (int i = 0; i < 6; ++i) somas.bindValue(i, valores[i]);
            roda(somas);
            TotaisMapaResumo t;
            // The pointers follow the column order of the query. Adding both rows into them joins
            // the two halves, since a column not computed by one half is zero there.
            Currency* c[] = {&t.combustivel, &t.gas, &t.produtos, &t.produtosAliquota17, &t.produtosAliquota12,
                             &t.cancelamentos};
            while (somas.next())
                for (int i = 0; i < 6; ++i) *c[i] += kvt::db::Field(somas.value(i)).toCurrency();
            somas.finish();
            guarda(contabil, n, t);
        }
    };
    auto confere = [&] { return resultado; };
    // Both variants are measured against the same bare function, so their ratios show directly
    // what combining the six sums saves. Dividing by kDias turns the statement count into one per
    // day.
    return {pares<Folhas>(QStringLiteral("day sheet x %1 days").arg(kDias), "statements per printed day", kDias, con,
                          programa, bare, confere),
            pares<Folhas>(QStringLiteral("  the same, six sums"), "statements per printed day", kDias, con, seisSomas,
                          bare, confere)};
}

void relata(const char* motor, const std::vector<Medida>& medidas)
{
    std::printf("\n%s (%d lines and items, %d pairs; program / bare, median of pairs)\n", motor, kLinhas, kPares);
    for (const Medida& m : medidas)
        std::printf("  %-28s %6.2fx   program %10.2f ms  bare %10.2f ms   %8.2f %s\n", qPrintable(m.nome), m.razao,
                    m.programa_ms, m.bare_ms, m.instrucoes, m.unidade);
    // Flushed so that one engine's results appear before the long run on the next one starts.
    std::fflush(stdout);
}

// Runs the full sequence on one connection: create the tables, fill them, measure, report. The
// schema must exist before preenche, and the fill must be complete before the walks and day
// sheets, which look for its rows.
void mede(cConexao& con, const char* motor)
{
    // Set first because the records in the measured code are built without a connection. It is
    // cleared at the end, since the connection belongs to the caller and may not outlive this
    // call.
    gConexao = &con;
    QStringList erros;
    if (!kvt::records::atualizaEsquema(con, {&cMovimentoCupomFiscal::declaracao(), &cMovimentoCupomFiscalItem::declaracao(),
                                             &cMapaResumo::declaracao(), &cAliquota::declaracao()},
                                       &erros))
        falha(QStringLiteral("schema"), erros.join(u'\n'));
    QElapsedTimer t;
    t.start();
    preenche(con);
    std::printf("%s: filled in %.1f s\n", motor, double(t.elapsed()) / 1000);
    std::vector<Medida> medidas;
    medidas.push_back(passeios(con));
    // The inserts use company 9 and delete their rows after each run, so the day sheets measured
    // next still find just the filled data of company 1.
    medidas.push_back(inclusoes(con));
    for (const Medida& m : folhas(con)) medidas.push_back(m);
    relata(motor, medidas);
    gConexao = nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // mede is handed over as the callback that receives a connection and the engine's name, and
    // the helper's result becomes the exit code.
    return kvt::bench::nosDoisMotores(QStringLiteral("kvt_bench"), mede);
}
