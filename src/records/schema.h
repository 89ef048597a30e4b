#pragma once
// The schema of the database, from the table declarations: creates missing tables and adds
// missing columns and indexes, never dropping anything, on SQLite and PostgreSQL alike.

#include "platform/db/conexao.h"
#include "records/registro.h"

#include <QStringList>
#include <vector>

namespace kvt::records {

// Every declared table of the system, in a fixed order.
const std::vector<const Tabela*>& todasTabelas();
const Tabela* tabelaPorNome(const QString& nome);   // without regard to case, copies included

// The engine's column type of a declared type.
QString tipoSql(Tipo t, db::Engine e);
// CREATE TABLE text of a declared table under a physical name (the table or one of its copies).
QString ddlTabela(const Tabela& t, const QString& nomeFisico, db::Engine e);

// Brings the database up to the declarations. Failures are collected in erros (one line each);
// answers true when every table, column and index is in place.
bool atualizaEsquema(db::cConexao& con, QStringList* erros = nullptr);
bool atualizaEsquema(db::cConexao& con, const std::vector<const Tabela*>& tabelas,
                     QStringList* erros = nullptr);

}  // namespace kvt::records
