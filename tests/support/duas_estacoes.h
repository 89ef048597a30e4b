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
    QString caixaAlterada;                                            // the box this one changes,
    QString textoAlterado;                                            // to what, short of F11
    std::vector<std::pair<QString, int>> perguntasExclusao;          // what a deletion asks, and the answers
    QString semRegistros;                                             // what a screen left empty may tell
    std::vector<QString> limpa;                                       // the statements that empty the tables
    std::vector<QString> alteraLa;                                    // the other's change
    std::vector<QString> excluiLa;                                    // the other's deletion
    std::function<QStringList()> linhas;                              // what the tables hold
};

// Every case of the table: nothing, a change or a deletion there, then a change or a deletion here.
void ConfereDuasEstacoes(const DuasEstacoes& d, kvt::db::cConexao& outra, ScriptedUi& ui);

// The same driven at two screens, each on its own connection: while this one shows the row (its
// amount changed, or a deletion asked), the other changes the amount, deletes the row, and where
// the table has them, settles it or re-posts (which only renumbers its entry). A change or
// deletion of a row changed, settled or gone is refused in the system's words, the screen back to
// browsing, the stored row shown and the tables as the other left them; after a re-post this one
// goes through.
struct DuasTelas {
    std::vector<QString> limpa;                                       // the statements that empty the tables
    std::function<void()> grava;                                      // the row stored before the screen opens, if so
    std::function<std::unique_ptr<kvt::shell::TelaCadastro>()> tela;  // a screen, this one's or the other's
    std::function<void(ScreenDriver&)> mostra;                        // this one's screen brought to the row
    QString botaoAlterar;                                             // Alterar by its button (empty: by F3)
    QString caixaValor;                                               // the amount box
    QString foco;                                                     // the box focused before F11, if any
    QString valorAqui;                                                // the amount this one types
    QString valorLa;                                                  // the amount the other saves
    QString valorMostrado;                                            // the other's amount as this screen shows it
    std::function<void()> baixaLa;                                    // the other's settlement, if the table has it
    std::pair<QString, QString> recusasBaixa;                         // what a change and a deletion of it are told
    bool baixaRecusadaFicaAberta = false;                             // a change refused so stays open until F12
    std::function<void(ScreenDriver&)> repostaLa;                     // the other's re-post, if the table has it
    std::function<void(bool exclui)> depoisDaReposta;                 // the tables after this one's save went through
    std::vector<std::function<QStringList()>> tabelas;                // what the tables hold, the screen's own first
    std::function<void()> confereLa;                                  // more on what the other left, if any
};

// Every case of the table: each of the other's acts, then a change or a deletion here.
void ConfereDuasTelas(const DuasTelas& t, kvt::db::cConexao& outra, ScriptedUi& ui);

}  // namespace kvt::test
