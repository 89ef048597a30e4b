#pragma once
// The shared database connection of the run (`gConexao`) over QtSql.
//
// Kind "ACCESS" opens the SQLite file of the installation; kind "SQLSERVER" (also "SQL SERVER")
// opens a PostgreSQL server. SQL is written as the system writes it: a name with a blank in
// [brackets], other names bare; the connection turns a bracketed name into the engine's quoted,
// lower-case form, so every physical name is lower case on both engines. Values from outside are
// bound parameters (`?`), never pasted into the text.
//
// Inside a transaction a statement runs bare: no savepoint of its own, so a posting of many rows
// costs its rows and nothing more. A caller that must report a failure and go on opens a step
// (`Passo`): a failed statement inside it undoes the step's work and the transaction stays usable.
// A statement that fails outside any step: SQLite undoes that statement alone and the transaction
// goes on; PostgreSQL refuses everything after it, so there the transaction is spoilt and
// `ConfirmaTransacao` undoes it and answers false (never a commit reported for rows that were not
// written).

#include "platform/db/recordset.h"
#include "platform/db/value.h"

#include <QSqlDatabase>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;

namespace kvt::db {

enum class Engine { None, SQLite, PostgreSQL };

// The catalog of a database as the engine holds it: its tables, their columns with the kind of
// value each holds, and their indexes (the primary key among them).
enum class ColumnType { Integer, Text, Numeric, Double, Date, DateTime, Time, Other };

struct CatalogColumn {
    QString name;          // lower case, as stored
    ColumnType type = ColumnType::Other;
    QString declared;      // the engine's own type text
};

struct CatalogIndex {
    QString name;
    bool unique = false;
    bool primary = false;
    QStringList columns;   // in key order
};

struct CatalogTable {
    QString name;          // empty: no such table
    std::vector<CatalogColumn> columns;   // in the table's order
    std::vector<CatalogIndex> indexes;
    bool exists() const { return !name.isEmpty(); }
    // The column of that name, without regard to case; null when the table has none.
    const CatalogColumn* column(const QString& name) const;
};

// The kind of value of an engine's declared column type ("NUMERIC(19,4)", "timestamp without
// time zone", "DATETIME" ...).
ColumnType columnTypeOf(const QString& declared);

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
    // The same into `linhas`, its rows replacing those it held and the room of its rows kept (a
    // walk's windows one after another). False, with `linhas` empty and failed, when it failed.
    bool AbreRecordset(const QString& sql, const Params& params, Recordset& linhas);
    // Rows affected; -1 when the statement failed. (The system reads 0 or less as failure.)
    int ExecutaSQL(const QString& sql, const Params& params = {});
    // For INSERT ... RETURNING and other statements that give one value back.
    Field ExecutaEscalar(const QString& sql, const Params& params = {});

    bool IniciaTransacao();
    // Inside a transaction: another workstation's writes of the table wait for this transaction's
    // end, so a read-then-write of two tills runs one after the other. SQLite's transactions
    // already take the write lock when they begin.
    bool TravaEscritas(const QString& tabela);
    // Inside a transaction: reads the rows a write will follow from, locked until the transaction
    // ends, so another workstation's change of them waits (PostgreSQL: `SELECT ... FOR UPDATE`;
    // SQLite: the transaction already holds the write lock). `sql` is a plain SELECT of one table
    // (no aggregate, no DISTINCT). Outside a transaction it fails.
    Recordset AbreParaAtualizar(const QString& sql, const Params& params = {});
    bool ConfirmaTransacao();
    bool CancelaTransacao();
    bool emTransacao() const { return depth_ > 0; }
    // A statement failed outside a step and PostgreSQL refuses the rest of the transaction.
    bool transacaoPerdida() const { return perdidaNivel_ > 0; }

    // Last error of this connection. `lastErrorNumber()` uses the numbers the system's messages
    // know: 3022 for a duplicate key, else the engine's own number (or -1).
    QString lastError() const { return lastError_; }
    int lastErrorNumber() const { return lastErrorNumber_; }
    void clearError();

    // Statements sent to the database since the last reset, transaction control and savepoints
    // included: tests assert "one grouped query, not one per row".
    int statementCount() const { return statements_; }
    void resetStatementCount() { statements_ = 0; }
    // Called after every statement a connection has run (its transaction still open or not):
    // tests stop the process there to see that a posting is all or nothing. Null: none.
    static void setStatementProbe(void (*probe)(bool inTransaction));

    // Grows with every statement that may change what this connection reads (anything but a
    // SELECT, and transaction control): the record engine's read-ahead windows compare it.
    quint64 geracao() const { return geracao_; }

    // Prepared statements kept, least recently used dropped first.
    static constexpr int kLimiteCache = 256;
    int preparedCount() const;
    bool preparedHolds(const QString& sql) const;

    // The engine's form of the system's SQL text: [Name With Blanks] becomes "name with blanks".
    QString translate(const QString& sql) const;

    // Table and column names as the database holds them (lower case).
    QStringList tables() const;
    QStringList columns(const QString& table) const;
    bool tableExists(const QString& table) const;
    // The catalog: user tables (no views, no engine tables), sorted; one table's columns and indexes.
    QStringList catalogTables() const;
    CatalogTable catalogTable(const QString& table) const;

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
    bool control(const QString& sql);
    void falhaEmTransacao();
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
    int perdidaNivel_ = 0;     // transaction level where PostgreSQL refused a statement (0: none)
    struct PassoAberto {
        bool savepoint = false;  // opened inside a transaction: undone to its savepoint on failure
        bool falhou = false;
        bool desfeito = false;   // already undone to its savepoint
        int nivel = 0;           // transaction depth when it was opened
    };
    std::vector<PassoAberto> passos_;
    int statements_ = 0;
    quint64 geracao_ = 0;
    QString lastError_;
    int lastErrorNumber_ = 0;
    ErrorHook errorHook_;

    friend class Passo;
    void abrePasso();
    bool fechaPasso();
    bool passoFalhou() const { return !passos_.empty() && passos_.back().falhou; }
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

// A step of a posting whose failure is reported and the posting goes on (one sheet of an import
// refused, the others still tried). Inside a transaction it holds a savepoint: a statement that
// fails in the step undoes the step's work so far, and the transaction stays usable. Outside a
// transaction it costs nothing (every statement is its own transaction).
class Passo {
public:
    explicit Passo(cConexao& con) : con_(con) { con_.abrePasso(); }
    ~Passo() { Fecha(); }
    Passo(const Passo&) = delete;
    Passo& operator=(const Passo&) = delete;
    // A statement of the step failed (its work is undone).
    bool falhou() const { return aberto_ ? con_.passoFalhou() : falhou_; }
    // Ends the step; answers false when it failed.
    bool Fecha()
    {
        if (aberto_) {
            aberto_ = false;
            falhou_ = !con_.fechaPasso();
        }
        return !falhou_;
    }

private:
    cConexao& con_;
    bool aberto_ = true;
    bool falhou_ = false;
};

// One write of a larger transaction under its own savepoint: true when the write answered true and
// none of its statements failed. A failure or an exception undoes that write only, and the
// transaction goes on with the next.
template <class F>
bool EmPasso(cConexao& con, F&& escrita)
{
    Passo p(con);
    bool ok = false;
    try {
        ok = escrita();
    } catch (const std::exception&) {
        ok = false;
    }
    return p.Fecha() && ok;
}

}  // namespace kvt::db

// The shared connection of the run; set by the opening screen, replaced by tests.
extern kvt::db::cConexao* gConexao;
