#pragma once
// Fixtures of the tests: a fresh drive root, a set clock, a fresh database on the engine the run
// is for (KAVETRA_DB=sqlite or postgres), and the scripted ui.

#include "platform/db/conexao.h"
#include "qt_print.h"
#include "scripted_ui.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace kvt::test {

// A fresh temporary folder as the root of all drives; current dir "C:\".
class DriveRoot {
public:
    DriveRoot();
    ~DriveRoot();
    QString path() const { return dir_.path(); }
    // Local path of a Windows path under this root.
    QString local(const QString& windowsPath) const;
    // Writes a file (bytes as given) at a Windows path, creating folders.
    void write(const QString& windowsPath, const QByteArray& bytes) const;
    QByteArray read(const QString& windowsPath) const;
private:
    QTemporaryDir dir_;
};

// Copies a folder's whole tree (files and folders) into another folder.
void copyFolder(const QString& from, const QString& to);

// Freezes the clock for the scope.
class SetClock {
public:
    explicit SetClock(const QDateTime& moment);
    SetClock(int y, int m, int d, int hh = 10, int mm = 0, int ss = 0);
    ~SetClock();
};

// A stored password as the program writes it (Argon2id of the text in capitals), made at the
// library's least cost: the program checks it by the same path, without the 64 MiB and the
// rounds each check of its own cost would take in every login of every test.
QString passwordHash(const QString& senha);

// Which engine the run is for.
bool onPostgres();
// Connection settings of the test server (PostgreSQL runs only).
kvt::db::ConnectionSettings postgresSettings(const QString& database);

// A fresh database with the whole schema, installed as gConexao for the scope.
// SQLite: a copy of a template file made once per run; PostgreSQL: one database per test program,
// emptied before each test. `withSchema = false` gives an empty database (schema tests).
class FreshDatabase {
public:
    explicit FreshDatabase(bool withSchema = true);
    ~FreshDatabase();
    kvt::db::cConexao& con() { return *con_; }
    kvt::db::cConexao* operator->() { return con_.get(); }
    // A second connection to the same database (another workstation).
    std::unique_ptr<kvt::db::cConexao> another() const;
    // Where it is (for a child process that opens it too).
    const kvt::db::ConnectionSettings& settings() const { return settings_; }
private:
    std::unique_ptr<kvt::db::cConexao> con_;
    kvt::db::cConexao* previous_ = nullptr;
    kvt::db::ConnectionSettings settings_;
    QString sqliteFile_;
};

// The usual base of a test: drive root, clock 2024-06-15 10:00:00, scripted ui.
class KvtTest : public ::testing::Test {
protected:
    DriveRoot root;
    SetClock clock{2024, 6, 15};
    ScriptedUi ui;
};

// From construction until retira() or the end of the scope the database refuses every `comando`
// ("INSERT", "UPDATE", "DELETE") on `tabela`, as a full disk or a broken row would: a trigger on
// either engine.
class RecusaDoBanco {
public:
    RecusaDoBanco(kvt::db::cConexao& con, const QString& tabela, const QString& comando = QStringLiteral("INSERT"));
    ~RecusaDoBanco() { retira(); }
    RecusaDoBanco(const RecusaDoBanco&) = delete;
    RecusaDoBanco& operator=(const RecusaDoBanco&) = delete;
    void retira();
private:
    kvt::db::cConexao& con_;
    QString tabela_;
};

// Base with a fresh database too.
class KvtDbTest : public KvtTest {
protected:
    FreshDatabase db;
};

}  // namespace kvt::test
