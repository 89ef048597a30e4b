#pragma once
// The shared database connection of the run (`gConexao`) over QtSql.
//
// Kind "ACCESS" opens the SQLite file of the installation; kind "SQLSERVER" (also "SQL SERVER")
// opens a PostgreSQL server. SQL is written as the system writes it: a name with a blank in
// [brackets], other names bare; the connection turns a bracketed name into the engine's quoted,
// lower-case form, so every physical name is lower case on both engines. Values from outside are
// bound parameters (`?`), never pasted into the text.
//
// Inside a transaction every statement runs under a savepoint of its own: a failed statement is
// undone alone and reported, and the transaction can go on and commit (PostgreSQL would otherwise
// refuse everything after the first error).

#include "platform/db/recordset.h"
#include "platform/db/value.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

class QSqlQuery;

namespace kvt::db {

enum class Engine { None, SQLite, PostgreSQL };

// What `Conecta` needs; filled by the opening screen from the settings file.
struct ConnectionSettings {
    QString kind;          // "ACCESS" or "SQLSERVER"
    QString file;          // ACCESS: the database file, a Windows path or a local one
    QString host;          // SQLSERVER: host name, or a folder holding the server's Unix socket
    int port = 0;          // 0: the driver's default
    QString database;      // SQLSERVER: database name
    QString user;
    QString password;      // handed to the driver through its setter only
    bool createIfMissing = false;  // the demo installer and tests create the file; the program never
    bool readOnly = false;         // ACCESS: only read (a write-protected diskette); nothing is written to it
};

class cConexao {
public:
    cConexao();
    ~cConexao();
    cConexao(const cConexao&) = delete;
    cConexao& operator=(const cConexao&) = delete;

    void setSettings(const ConnectionSettings& s) { settings_ = s; }
    const ConnectionSettings& settings() const { return settings_; }

    // Opens the connection from the settings; false leaves lastError() set.
    bool Conecta();
    bool Conecta(const ConnectionSettings& s) { setSettings(s); return Conecta(); }
    void Desconecta();
    bool conectado() const;

    // Where the connection points, for the failure message (never holds the password).
    QString EnderecoConexao() const;
    // The connection text without secrets.
    QString StringConexao() const;
    Engine engine() const { return engine_; }
    bool isSQLite() const { return engine_ == Engine::SQLite; }
    bool isPostgres() const { return engine_ == Engine::PostgreSQL; }
    QSqlDatabase& Conexao() { return db_; }

    // Runs a query and reads all its rows. On failure the recordset is empty and failed().
    Recordset AbreRecordset(const QString& sql, const Params& params = {});
    Recordset AbreRecordsetTempo(const QString& sql, int seconds, const Params& params = {});
    // Rows affected; -1 when the statement failed. (The system reads 0 or less as failure.)
    int ExecutaSQL(const QString& sql, const Params& params = {});
    // For INSERT ... RETURNING and other statements that give one value back.
    Field ExecutaEscalar(const QString& sql, const Params& params = {});

    bool IniciaTransacao();
    bool ConfirmaTransacao();
    bool CancelaTransacao();
    bool emTransacao() const { return depth_ > 0; }

    // Last error of this connection. `lastErrorNumber()` uses the numbers the system's messages
    // know: 3022 for a duplicate key, else the engine's own number (or -1).
    QString lastError() const { return lastError_; }
    int lastErrorNumber() const { return lastErrorNumber_; }
    void clearError();

    // Statements run since the last reset: tests assert "one grouped query, not one per row".
    int statementCount() const { return statements_; }
    void resetStatementCount() { statements_ = 0; }

    // The engine's form of the system's SQL text: [Name With Blanks] becomes "name with blanks".
    QString translate(const QString& sql) const;

    // Table and column names as the database holds them (lower case).
    QStringList tables() const;
    QStringList columns(const QString& table) const;
    bool tableExists(const QString& table) const;

    // Called with every failed statement (the program logs it; tests may collect it).
    using ErrorHook = std::function<void(const QString& sql, const QString& error)>;
    void setErrorHook(ErrorHook h) { errorHook_ = std::move(h); }

private:
    struct Result {
        Recordset* rows = nullptr;
        Field* scalar = nullptr;
        int affected = 0;
    };
    bool run(const QString& sql, const Params& params, int timeoutSeconds, Result& out);
    void setError(const class QSqlError& e, const QString& sql);
    bool openSQLite();
    bool openPostgres();

    struct Prepared;
    Prepared* prepared(const QString& sql);

    struct Cache;
    std::unique_ptr<Cache> cache_;
    ConnectionSettings settings_;
    QString name_;
    QSqlDatabase db_;
    Engine engine_ = Engine::None;
    int depth_ = 0;
    int statements_ = 0;
    QString lastError_;
    int lastErrorNumber_ = 0;
    ErrorHook errorHook_;
};

// How many transactions are open on any connection of the run: the ui layer refuses to show a
// message box while one is (a user's think time must never hold a lock).
int openTransactions();

// A transaction that is undone unless confirmed, so an early return or an exception never leaves
// it open.
class Transacao {
public:
    explicit Transacao(cConexao& con) : con_(con), aberta_(con.IniciaTransacao()) {}
    ~Transacao() { Cancela(); }
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;
    bool aberta() const { return aberta_; }
    bool Confirma()
    {
        aberta_ = false;
        return con_.ConfirmaTransacao();
    }
    void Cancela()
    {
        if (aberta_) con_.CancelaTransacao();
        aberta_ = false;
    }

private:
    cConexao& con_;
    bool aberta_;
};

}  // namespace kvt::db

// The shared connection of the run; set by the opening screen, replaced by tests.
extern kvt::db::cConexao* gConexao;
