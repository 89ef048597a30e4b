// The record engine against bare prepared QtSql statements of the same rows on the same SQLite
// file: LocalizarCodigo, Incluir and Alterar. Prints the ratio engine/bare of each (goal: <= 1.5).

#include "platform/db/conexao.h"
#include "records/registro.h"
#include "records/schema.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

// One column list feeds both KVT_REGISTRO and KVT_TABELA, so the record's fields and the table
// declaration cannot drift apart. The bare SELECT, INSERT and UPDATE below spell the same columns
// by hand and bind or read them by position. A column added here has to be added there too, or the
// two sides stop doing the same work.
#define KVT_COLUNAS_cBenchProduto(X)               \
    X(Empresa, Inteiro, "Empresa", 1)              \
    X(Codigo, Inteiro, "Codigo", 1)                \
    X(Nome, Texto, "Nome", 1)                      \
    X(CodigoGrupo, Inteiro, "Codigo do Grupo", 1)  \
    X(PrecoVenda, Moeda, "Preco de Venda", 1)      \
    X(EstoqueMinimo, Moeda, "Estoque Minimo", 1)   \
    X(DataCadastro, Data, "Data de Cadastro", 1)   \
    X(Ativo, Logico, "Ativo", 1)

class cBenchProduto : public kvt::records::Registro {
public:
    KVT_REGISTRO(cBenchProduto, KVT_COLUNAS_cBenchProduto)
};
KVT_TABELA(cBenchProduto, "Bench_Produto", KVT_COLUNAS_cBenchProduto, .chave = {"Empresa", "Codigo"})

namespace {

// Company 1 holds codes 1 to kRows. The lookup and update loops wrap with i % kRows + 1 to stay
// inside that range.
constexpr int kRows = 2000;
QTemporaryDir* g_dir = nullptr;
kvt::db::cConexao* g_con = nullptr;
// Shared by the insert benchmarks and not reset between calls, since the library may call a
// benchmark function several times while it settles on an iteration count. It is incremented
// before use, so the first code is 1000001 and no key comes up twice.
int g_next = 1000000;

// Opens a fresh SQLite file in a temporary directory, creates the table and fills it. It must run
// before any benchmark, because they use g_con and look up the rows of company 1.
void setup()
{
    g_dir = new QTemporaryDir;
    g_con = new kvt::db::cConexao;
    kvt::db::ConnectionSettings s;
    s.kind = QStringLiteral("ACCESS");
    s.file = g_dir->path() + QStringLiteral("/bench.db");
    s.createIfMissing = true;
    if (!g_con->Conecta(s) || !kvt::records::atualizaEsquema(*g_con, {&cBenchProduto::declaracao()})) {
        std::fprintf(stderr, "cannot set up: %s\n", qPrintable(g_con->lastError()));
        std::exit(1);
    }
    // Set before the first cBenchProduto is built, as none of the records here is given a
    // connection of its own.
    gConexao = g_con;
    // One transaction around the fill spares SQLite a commit for each of the 2000 rows.
    g_con->IniciaTransacao();
    for (int i = 1; i <= kRows; ++i) {
        cBenchProduto p;
        p.Empresa = 1;
        p.Codigo = i;
        p.Nome = QStringLiteral("PRODUTO %1").arg(i);
        // The raw amount counts ten-thousandths: 59990 stands for the 5.9990 that the bare insert
        // binds. Product 1 therefore costs 0.1234 and product 2000 costs 246.8000.
        p.PrecoVenda = kvt::Currency::fromRaw(i * 1234);
        p.DataCadastro = QDate(2024, 1, 1);
        p.Incluir();
    }
    g_con->ConfirmaTransacao();
}

void BM_LocalizarCodigo_Engine(benchmark::State& st)
{
    cBenchProduto p;
    int i = 0;
    for (auto _ : st) {
        // The code runs 1, 2, ... 2000 and then wraps: i = 1999 gives 2000, and i = 2000 gives 1
        // again. The bare loop uses the same sequence, so both sides look up the same rows.
        bool ok = p.LocalizarCodigo(1, i++ % kRows + 1);
        benchmark::DoNotOptimize(ok);
    }
}

void BM_LocalizarCodigo_Bare(benchmark::State& st)
{
    // Prepared once outside the loop, so the timed part is binding, execution, stepping and
    // conversion but not SQL parsing.
    QSqlQuery q(g_con->Conexao());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT \"empresa\", \"codigo\", \"nome\", \"codigo do grupo\", \"preco de venda\", "
                             "\"estoque minimo\", \"data de cadastro\", \"ativo\" FROM \"bench_produto\" "
                             "WHERE \"empresa\" = ? AND \"codigo\" = ? LIMIT 1"));
    int i = 0;
    for (auto _ : st) {
        q.bindValue(0, 1);
        q.bindValue(1, i++ % kRows + 1);
        q.exec();
        if (q.next()) {
            // Converting each column to a typed value keeps the comparison fair, since a record
            // has to fill typed fields as well. DoNotOptimize stops the compiler from dropping the
            // conversions as unused.
            int e = q.value(0).toInt();
            int c = q.value(1).toInt();
            QString n = q.value(2).toString();
            int g = q.value(3).toInt();
            double pv = q.value(4).toDouble();
            double em = q.value(5).toDouble();
            QDate d = QDate::fromString(q.value(6).toString(), Qt::ISODate);
            bool a = q.value(7).toInt() != 0;
            benchmark::DoNotOptimize(e + c + g + int(pv) + int(em) + int(a));
            benchmark::DoNotOptimize(n);
            benchmark::DoNotOptimize(d);
        }
        // Releases the statement's cursor before the next bind, so no read stays open on the file
        // between passes.
        q.finish();
    }
}

// Common body of the four insert benchmarks. Without a transaction each insert commits by itself
// and that cost is part of both timings. With one, begin and commit lie outside the timed loop and
// just the inserts are measured.
void inserts(benchmark::State& st, bool engine, bool transaction)
{
    QSqlQuery q(g_con->Conexao());
    q.prepare(QStringLiteral("INSERT INTO \"bench_produto\" (\"empresa\", \"codigo\", \"nome\", \"codigo do grupo\", "
                             "\"preco de venda\", \"estoque minimo\", \"data de cadastro\", \"ativo\") "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    if (transaction) g_con->IniciaTransacao();
    for (auto _ : st) {
        const int codigo = ++g_next;
        if (engine) {
            // Built anew in each pass, so the engine's time includes constructing the record.
            cBenchProduto p;
            p.Empresa = 2;
            p.Codigo = codigo;
            p.Nome = QStringLiteral("NOVO");
            p.PrecoVenda = kvt::Currency::fromRaw(59990);
            p.DataCadastro = QDate(2024, 6, 1);
            p.Ativo = true;
            benchmark::DoNotOptimize(p.Incluir());
        } else {
            q.bindValue(0, 2);
            q.bindValue(1, codigo);
            q.bindValue(2, QStringLiteral("NOVO"));
            // The engine side leaves CodigoGrupo and EstoqueMinimo unset; here they are bound as
            // plain zeros, because the statement names all eight columns.
            q.bindValue(3, 0);
            q.bindValue(4, QStringLiteral("5.9990"));
            q.bindValue(5, QStringLiteral("0.0000"));
            q.bindValue(6, QStringLiteral("2024-06-01"));
            q.bindValue(7, 1);
            benchmark::DoNotOptimize(q.exec());
        }
    }
    if (transaction) g_con->ConfirmaTransacao();
}

void BM_Incluir_Engine(benchmark::State& st) { inserts(st, true, false); }
void BM_Incluir_Bare(benchmark::State& st) { inserts(st, false, false); }
void BM_IncluirEmTransacao_Engine(benchmark::State& st) { inserts(st, true, true); }
void BM_IncluirEmTransacao_Bare(benchmark::State& st) { inserts(st, false, true); }

void BM_Alterar_Engine(benchmark::State& st)
{
    cBenchProduto p;
    // Loads product 1 to fill the other fields. The loop then changes just the code and the price,
    // which is why the bare side binds the name "PRODUTO 1" and the date 2024-01-01 for whatever
    // code it updates.
    p.LocalizarCodigo(1, 1);
    int i = 0;
    for (auto _ : st) {
        p.Codigo = i++ % kRows + 1;
        p.PrecoVenda = kvt::Currency::fromRaw(i);
        benchmark::DoNotOptimize(p.Alterar());
    }
}

void BM_Alterar_Bare(benchmark::State& st)
{
    QSqlQuery q(g_con->Conexao());
    // Placeholders count from left to right through SET and then WHERE, so the key goes into
    // positions 6 and 7.
    q.prepare(QStringLiteral("UPDATE \"bench_produto\" SET \"nome\" = ?, \"codigo do grupo\" = ?, \"preco de venda\" = ?, "
                             "\"estoque minimo\" = ?, \"data de cadastro\" = ?, \"ativo\" = ? "
                             "WHERE \"empresa\" = ? AND \"codigo\" = ?"));
    int i = 0;
    for (auto _ : st) {
        const int codigo = i++ % kRows + 1;
        q.bindValue(0, QStringLiteral("PRODUTO 1"));
        q.bindValue(1, 0);
        // i has already been incremented, so the first pass writes raw price 1 to code 1, as the
        // engine loop does.
        q.bindValue(2, kvt::Currency::fromRaw(i).toString());
        q.bindValue(3, QStringLiteral("0.0000"));
        q.bindValue(4, QStringLiteral("2024-01-01"));
        q.bindValue(5, 0);
        q.bindValue(6, 1);
        q.bindValue(7, codigo);
        benchmark::DoNotOptimize(q.exec());
    }
}

// The names matter: main rebuilds them as BM_<operation>_Engine and BM_<operation>_Bare to find
// the two times of a ratio.
BENCHMARK(BM_LocalizarCodigo_Engine);
BENCHMARK(BM_LocalizarCodigo_Bare);
BENCHMARK(BM_Incluir_Engine);
BENCHMARK(BM_Incluir_Bare);
BENCHMARK(BM_IncluirEmTransacao_Engine);
BENCHMARK(BM_IncluirEmTransacao_Bare);
BENCHMARK(BM_Alterar_Engine);
BENCHMARK(BM_Alterar_Bare);

// Keeps the time per iteration under the benchmark's name and passes the runs on, so the usual
// console table still appears. A later run with the same name replaces the earlier time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    setup();
    benchmark::Initialize(&argc, argv);
    RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    std::printf("\nengine / bare prepared statement (goal <= 1.50):\n");
    for (const char* op : {"LocalizarCodigo", "Incluir", "IncluirEmTransacao", "Alterar"}) {
        const std::string e = std::string("BM_") + op + "_Engine", b = std::string("BM_") + op + "_Bare";
        // A command line filter may leave out one side, so the pair is printed only when both
        // times exist. The zero test guards the division. As an example, 30 against 20 prints
        // 1.50x.
        if (rep.times.count(e) && rep.times.count(b) && rep.times[b] > 0)
            std::printf("  %-20s %.2fx\n", op, rep.times[e] / rep.times[b]);
    }
    // Order matters: the global pointer is cleared before its connection goes, and the connection
    // is deleted before the directory that holds its open file.
    gConexao = nullptr;
    delete g_con;
    delete g_dir;
    return 0;
}
