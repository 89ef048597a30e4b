#pragma once
// Two tills on one database: the parent test runs one named test of its own program per till as a
// child process, each told its till number and the database; the child connects to that database.

#include "fixtures.h"
#include "platform/db/conexao.h"
#include "scripted_ui.h"

#include <QString>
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

}  // namespace kvt::test
