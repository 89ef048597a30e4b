#pragma once
// Runs a measurement on a fresh SQLite file and, when KAVETRA_PG_HOST is set, on a PostgreSQL
// database of its own (dropped and made anew, dropped again at the end).

#include "platform/db/conexao.h"

#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace kvt::bench {

template <class Mede>
int nosDoisMotores(const QString& banco, Mede mede)
{
    auto falha = [](const char* o_que, const QString& erro) {
        std::fprintf(stderr, "bench: %s: %s\n", o_que, qPrintable(erro));
        std::exit(1);
    };
    {
        QTemporaryDir dir;
        kvt::db::cConexao con;
        kvt::db::ConnectionSettings s;
        s.kind = QStringLiteral("ACCESS");
        s.file = dir.path() + QStringLiteral("/bench.db");
        s.createIfMissing = true;
        if (!con.Conecta(s)) falha("SQLite", con.lastError());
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
        if (!admin.Conecta(s)) falha("PostgreSQL", admin.lastError());
        admin.ExecutaSQL(apaga);
        if (admin.ExecutaSQL(QStringLiteral("CREATE DATABASE %1").arg(banco)) < 0) falha("PostgreSQL", admin.lastError());
    }
    s.database = banco;
    {
        kvt::db::cConexao con;
        if (!con.Conecta(s)) falha("PostgreSQL", con.lastError());
        mede(con, "PostgreSQL");
    }
    s.database = QStringLiteral("postgres");
    kvt::db::cConexao admin;
    if (admin.Conecta(s)) admin.ExecutaSQL(apaga);
    return 0;
}

}  // namespace kvt::bench
