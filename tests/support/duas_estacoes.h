#pragma once
// Two workstations at one stored row of a data-entry screen: while this one's screen shows it (a
// change typed, or a deletion asked), the other changes or deletes it on its own connection. The
// change or deletion is refused in the system's words, the screen back to browsing, and the table
// as the other left it; with nothing done there, both go through.

#include "platform/db/conexao.h"
#include "shell/tela_cadastro.h"
#include "support/screen_driver.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kvt::test {

class ScriptedUi;

struct DuasEstacoes {
    std::function<void()> grava;                                      // the row stored, on a table left empty
    std::function<std::unique_ptr<kvt::shell::TelaCadastro>()> tela;  // the screen; its last row is the one
    std::function<void(ScreenDriver&)> altera;                        // the change typed here, short of F11
    std::vector<std::pair<QString, int>> perguntasExclusao;          // what a deletion asks, and the answers
    QString semRegistros;                                             // what a screen left empty may tell
    std::vector<QString> limpa;                                       // the statements that empty the tables
    std::vector<QString> alteraLa;                                    // the other's change
    std::vector<QString> excluiLa;                                    // the other's deletion
    std::function<QStringList()> linhas;                              // what the tables hold
};

// Every case of the table: nothing, a change or a deletion there, then a change or a deletion here.
void ConfereDuasEstacoes(const DuasEstacoes& d, kvt::db::cConexao& outra, ScriptedUi& ui);

}  // namespace kvt::test
