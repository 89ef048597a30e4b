#pragma once
// Two tills on one database: the parent test runs one named test of its own program per till as a
// child process, each told its till number and the database; the child connects to that database.

#include "fixtures.h"
#include "platform/db/conexao.h"
#include "scripted_ui.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <memory>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace kvt::test {

// The till number of this child process; 0 when the process is no child till.
int caixaFilho();
// Connects `con` to the database the parent named (SQLite file or PostgreSQL database).
bool conectaCaixaFilho(kvt::db::cConexao& con, QString* erro);
// The child till's surroundings: a drive root and scripted ui of its own, its clock at `momento`,
// and the parent's database as gConexao until the end (check `conectado`).
class AmbienteCaixaFilho {
public:
    explicit AmbienteCaixaFilho(const QDateTime& momento);
    ~AmbienteCaixaFilho();
    bool conectado() const { return conectado_; }
    // The till's operator logged in: company 1, user 10 + `caixa` named "CAIXA n" with the
    // manager's level, the default date the clock's day, and the installation's folder of the day
    // logs in the till's own root.
    void entraNoCaixa(int caixa);
    DriveRoot root;
    SetClock clock;
    ScriptedUi ui;
    kvt::db::cConexao con;
    QString erro;

private:
    kvt::db::cConexao* anterior_ = nullptr;
    bool conectado_ = false;
};
// Runs the test `filtro` once per till (1..caixas) at the same time on the database `banco`,
// waits for them all, and gives each one's output; a child that failed fails the calling test.
std::vector<QString> rodaCaixasFilhos(const QString& filtro, const QString& banco, int caixas = 2);

// A till forked from the test instead of started as a program of its own (which costs the
// program's load and start at each cut). Every till of one test is forked from one process taken
// from the test at its first till, as its fixture left it (before the restarts that follow a cut
// ran any screen in the test), so each till starts from the same state, as a program started
// afresh does. One till at a time.
// Answers as QProcess does for what the kill tests read of it.
class ForkedTill {
public:
    ~ForkedTill();
    // Waits up to `msecs` for the till's end.
    bool waitForFinished(int msecs = 120000);
    // CrashExit when it was killed (or ended by any signal).
    QProcess::ExitStatus exitStatus() const;
    int exitCode() const;
    // What the till printed (its checks' failures among it).
    QByteArray readAll() const;

private:
    friend std::unique_ptr<ForkedTill> forkTill(int (*till)(), const QList<std::pair<QString, QString>>& variables);
    friend std::unique_ptr<ForkedTill> forkTill(void (*till)(), const QList<std::pair<QString, QString>>& variables);
    static std::unique_ptr<ForkedTill> fork(quintptr till, bool answers, const QList<std::pair<QString, QString>>& variables);
    ForkedTill() = default;
    pid_t pid_ = -1;
    int status_ = 0;
    bool finished_ = false;
    QString output_;
};
// Forks a till that sets these environment variables (as a till started by a test reads its
// orders), runs `till` and ends with its answer (a failed check in it answers 1).
std::unique_ptr<ForkedTill> forkTill(int (*till)(), const QList<std::pair<QString, QString>>& variables);
// The same for a till whose checks alone tell how it went (0, or 1 when one failed).
std::unique_ptr<ForkedTill> forkTill(void (*till)(), const QList<std::pair<QString, QString>>& variables);

}  // namespace kvt::test
