#pragma once
// What every benchmark program shares: its sizes from the environment, the stop on a failure, the
// median of its runs, the program and its bare SQL run alternately in pairs, and the run on a fresh SQLite file and, when KAVETRA_PG_HOST is set, on a
// PostgreSQL database of its own (dropped and made anew, dropped again at the end).

#include "platform/db/conexao.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace kvt::bench {

// A size from the environment variable `nome`; `padrao` when unset, not a number or not positive.
inline int tamanho(const char* nome, int padrao)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(nome, &ok);
    return ok && v > 0 ? v : padrao;
}

// A measurement that went wrong ends the run: its numbers would mean nothing.
[[noreturn]] inline void falha(const QString& o_que, const QString& erro)
{
    std::fprintf(stderr, "bench: %s: %s\n", qPrintable(o_que), qPrintable(erro));
    std::exit(1);
}

inline void executa(kvt::db::cConexao& con, const QString& sql, const kvt::db::Params& p = {})
{
    if (con.ExecutaSQL(sql, p) < 0) falha(sql.left(120), con.lastError());
}

// Rows written many to a statement, as a loaded database is filled: `inicio` is "INSERT INTO t
// (columns) VALUES ", each row brings its values, and every `lote` rows (and at fim()) go as one
// statement.
class InsercaoEmLotes {
public:
    InsercaoEmLotes(kvt::db::cConexao& con, QString inicio, int lote) : con_(con), inicio_(std::move(inicio)), lote_(lote) {}
    void linha(std::initializer_list<kvt::db::Param> valores) { acrescenta(valores.begin(), valores.end()); }
    void linha(const kvt::db::Params& valores) { acrescenta(valores.begin(), valores.end()); }
    void fim()
    {
        if (marcas_.isEmpty()) return;
        if (con_.ExecutaSQL(inicio_ + marcas_.join(u','), p_) < 0) falha(QStringLiteral("insert"), con_.lastError());
        p_.clear();
        marcas_.clear();
    }

private:
    template <class It>
    void acrescenta(It de, It ate)
    {
        if (marca_.isEmpty()) {
            QStringList q;
            for (It i = de; i != ate; ++i) q << QStringLiteral("?");
            marca_ = u'(' + q.join(QStringLiteral(", ")) + u')';
        }
        p_.insert(p_.end(), de, ate);
        marcas_ << marca_;
        if (marcas_.size() == lote_) fim();
    }

    kvt::db::cConexao& con_;
    QString inicio_, marca_;
    int lote_;
    kvt::db::Params p_;
    QStringList marcas_;
};

// Processor time of this thread, in milliseconds: the machine may be shared, and the work of a
// report on its rows is all processor work (the query partly the server's).
inline double processadorMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A query of the bare side: prepared once on the program's connection, read forward only.
inline QSqlQuery preparada(kvt::db::cConexao& con, const QString& sql)
{
    QSqlQuery q(con.Conexao());
    q.setForwardOnly(true);
    q.prepare(con.translate(sql));
    return q;
}

// The bound query run and the first `campos` fields of every row read (their lengths summed,
// so that the reading is not left out).
inline void leTudo(QSqlQuery& q, int campos, qint64& soma)
{
    if (!q.exec()) falha(QStringLiteral("bare"), q.lastError().text());
    while (q.next())
        for (int c = 0; c < campos; ++c) soma += q.value(c).toString().size();
}

// The middle value (the upper one of an even count); 0 for none.
inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The medians of pairs of runs: the ratio of the program to its bare SQL, and the mean time of a
// run of each, in milliseconds.
struct Pares {
    double razao = 0, programa = 0, bare = 0;
};

// `pares` pairs of a run of the program and a run of its bare SQL, each returning its milliseconds.
template <class Programa, class Bare>
Pares alterna(int pares, Programa programa, Bare bare)
{
    std::vector<double> razoes;
    double somaP = 0, somaB = 0;
    for (int p = 0; p < pares; ++p) {
        const double mp = programa();
        const double mb = bare();
        razoes.push_back(mp / mb);
        somaP += mp;
        somaB += mb;
    }
    return {mediana(razoes), somaP / pares, somaB / pares};
}

template <class Mede>
int nosDoisMotores(const QString& banco, Mede mede)
{
    {
        QTemporaryDir dir;
        kvt::db::cConexao con;
        kvt::db::ConnectionSettings s;
        s.kind = QStringLiteral("ACCESS");
        s.file = dir.path() + QStringLiteral("/bench.db");
        s.createIfMissing = true;
        if (!con.Conecta(s)) falha(QStringLiteral("SQLite"), con.lastError());
        mede(con, "SQLite");
    }
    const QString host = qEnvironmentVariable("KAVETRA_PG_HOST");
    if (host.isEmpty()) {
        std::printf("\nPostgreSQL: KAVETRA_PG_HOST not set, skipped\n");
        return 0;
    }
    kvt::db::ConnectionSettings s;
    s.kind = QStringLiteral("SQLSERVER");
    s.host = host;
    s.user = qEnvironmentVariable("KAVETRA_PG_USER", QStringLiteral("postgres"));
    s.database = QStringLiteral("postgres");
    const QString apaga = QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(banco);
    {
        kvt::db::cConexao admin;
        if (!admin.Conecta(s)) falha(QStringLiteral("PostgreSQL"), admin.lastError());
        admin.ExecutaSQL(apaga);
        if (admin.ExecutaSQL(QStringLiteral("CREATE DATABASE %1").arg(banco)) < 0) falha(QStringLiteral("PostgreSQL"), admin.lastError());
    }
    s.database = banco;
    {
        kvt::db::cConexao con;
        if (!con.Conecta(s)) falha(QStringLiteral("PostgreSQL"), con.lastError());
        mede(con, "PostgreSQL");
    }
    s.database = QStringLiteral("postgres");
    kvt::db::cConexao admin;
    if (admin.Conecta(s)) admin.ExecutaSQL(apaga);
    return 0;
}

// The program without screens, measured on both engines.
template <class Mede>
int semTelas(int argc, char** argv, const QString& banco, Mede mede)
{
    QCoreApplication app(argc, argv);
    return nosDoisMotores(banco, mede);
}

}  // namespace kvt::bench
