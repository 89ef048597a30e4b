#pragma once
// What every benchmark program shares: its sizes from the environment, the stop on a failure, the
// median of its runs, and the run on a fresh SQLite file and, when KAVETRA_PG_HOST is set, on a
// PostgreSQL database of its own (dropped and made anew, dropped again at the end).

#include "platform/db/conexao.h"

#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// The middle value (the upper one of an even count); 0 for none.
inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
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

}  // namespace kvt::bench
