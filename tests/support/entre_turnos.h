#pragma once
// Another workstation at work while a re-run goes: once the run's first turn has committed, at the
// run's next statement outside a transaction (its walk's next move), `acao` runs once, on the
// other workstation's own connection. A run over a list read whole before its turns has no
// statement between them: there `acao` runs once the list is read (`depoisDaLista`).

#include "platform/db/conexao.h"
#include "scripted_ui.h"
#include "screen_driver.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace kvt::test {

struct EntreTurnos {
    static inline std::function<void()> acao;
    static inline bool houveTurno = false;
    static inline bool feito = false;
    static inline bool depoisDaLista = false;
    static void sonda(bool emTransacao)
    {
        if (feito) return;
        if (depoisDaLista) houveTurno = true;
        if (emTransacao) {
            houveTurno = true;
            return;
        }
        if (!houveTurno) return;
        feito = true;
        acao();
    }
};

// Runs `corre` (the re-run) with `acao` done between its first and second turn; true when it was.
inline bool ComOutraEstacaoEntreTurnos(const std::function<void()>& acao, const std::function<void()>& corre,
                                       bool depoisDaLista = false)
{
    EntreTurnos::acao = acao;
    EntreTurnos::depoisDaLista = depoisDaLista;
    EntreTurnos::houveTurno = EntreTurnos::feito = false;
    kvt::db::cConexao::setStatementProbe(&EntreTurnos::sonda);
    corre();
    kvt::db::cConexao::setStatementProbe(nullptr);
    EntreTurnos::acao = nullptr;
    return EntreTurnos::feito;
}

// Ctrl+P on the screen's Novo: its hidden re-posting, the run's two messages answered.
inline void RepostaOculta(ScriptedUi& ui, ScreenDriver& d)
{
    ui.expectMessage(QStringLiteral("PROCESSAMENTO")).expectMessage(QStringLiteral("Processamento Concluído!"));
    d.key(QStringLiteral("cmd_novo"), Qt::Key_P, Qt::ControlModifier);
}

// A statement another workstation runs.
struct Comando {
    QString sql;
    kvt::db::Params params = {};
};

// The hidden re-posting run while another workstation runs `comandos` on its own connection
// `outra`, between the run's first and second turn; true when they ran then.
inline bool RepostaOcultaComOutraEstacao(ScriptedUi& ui, ScreenDriver& d, kvt::db::cConexao& outra,
                                         const std::vector<Comando>& comandos)
{
    return ComOutraEstacaoEntreTurnos(
        [&] {
            for (const Comando& c : comandos) EXPECT_GE(outra.ExecutaSQL(c.sql, c.params), 1) << c.sql.toStdString();
        },
        [&] { RepostaOculta(ui, d); });
}

}  // namespace kvt::test
