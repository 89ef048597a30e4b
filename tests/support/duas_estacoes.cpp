/*
 * Plays two workstations at one stored row, going through the other's acts and, for each, a change
 * and a deletion here. A case empties the tables, stores the row, brings this screen to it, lets
 * the other act, and only then saves or deletes here. What the tables held right after the other's
 * act is kept and compared at the end, which is how a refusal is told from a silent overwrite. The
 * first check plays the other with SQL on `outra`; the second drives a real second screen by
 * lending it gConexao.
 */
#include "support/duas_estacoes.h"

#include "platform/ui.h"
#include "records/movimenta_registro.h"
#include "support/livros.h"
#include "support/scripted_ui.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace kvt::test {

void ConfereDuasEstacoes(const DuasEstacoes& d, kvt::db::cConexao& outra, ScriptedUi& ui)
{
    enum class La { Nada, Altera, Exclui };
    const char* nomes[] = {"nothing there", "changed there", "deleted there"};
    for (const La la : {La::Nada, La::Altera, La::Exclui})
        for (const bool exclui : {false, true}) {
            SCOPED_TRACE(std::string(nomes[int(la)]) + (exclui ? ", deleted here" : ", changed here"));
            // Zero rows is a good answer here, as the table may already be empty; a negative one
            // is an error.
            for (const QString& sql : d.limpa) ASSERT_GE(gConexao->ExecutaSQL(sql), 0) << sql.toStdString();
            d.grava();
            const QStringList antes = d.linhas();
            ASSERT_FALSE(antes.isEmpty());
            const auto tela = d.tela();
            ScreenDriver s(tela.get());
            s.click(QStringLiteral("cmd_ultimo"));
            if (!exclui) {
                s.click(QStringLiteral("cmd_alterar"));
                // Typed before the other acts and saved after, so the save starts from a row read
                // too early.
                s.replace(d.caixaAlterada, d.textoAlterado);
            }
            // Must touch at least one row, or the case would test nothing.
            for (const QString& sql : la == La::Altera ? d.alteraLa : la == La::Exclui ? d.excluiLa : std::vector<QString>{})
                ASSERT_GT(outra.ExecutaSQL(sql), 0) << sql.toStdString();
            // Taken after the other's act and before this one's: a refusal has to leave exactly
            // this.
            const QStringList la_ = d.linhas();
            // The deletion's questions are expected even when the row is already gone there; the
            // refusal comes after the answers.
            if (exclui)
                for (const auto& [pergunta, resposta] : d.perguntasExclusao) ui.expectMessage(pergunta, resposta);
            if (la != La::Nada)
                ui.expectMessage(la == La::Exclui ? kvt::records::TextoRegistroExcluido() : kvt::records::TextoRegistroAlterado());
            // Allowed rather than expected, and only where a deletion on either side can have
            // emptied the table.
            if (!d.semRegistros.isEmpty() && (exclui || la == La::Exclui)) ui.allowMessage(d.semRegistros);
            s.click(exclui ? QStringLiteral("cmd_excluir") : QStringLiteral("cmd_ok"));
            EXPECT_EQ(tela->estado(), kvt::shell::TelaCadastro::Estado::Navegando);
            if (la != La::Nada) EXPECT_EQ(d.linhas(), la_) << "as the other left it";
            else if (exclui) EXPECT_NE(d.linhas(), antes) << "deleted";
            else EXPECT_NE(d.linhas(), antes) << "changed";
        }
}

namespace {

void ativa(QWidget& tela)
{
    tela.activateWindow();
    // A failed ASSERT returns from this helper only; the caller stops at its next HasFatalFailure
    // check.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela, 1000));
}

void abreAlteracao(const DuasTelas& t, ScreenDriver& d)
{
    if (t.botaoAlterar.isEmpty()) d.key(Qt::Key_F3);
    else d.click(t.botaoAlterar);
}

}  // namespace

void ConfereDuasTelas(const DuasTelas& t, kvt::db::cConexao& outra, ScriptedUi& ui)
{
    enum class La { Altera, Baixa, Exclui, Reposta };
    const char* nomes[] = {"changed there", "settled there", "deleted there", "re-posted there"};
    const QString pergunta = QStringLiteral("Deseja Realmente Excluir Este Registro?");
    for (const La la : {La::Altera, La::Baixa, La::Exclui, La::Reposta}) {
        // Settling and re-posting are optional: a table with neither runs 2 acts x 2 = 4 cases,
        // one with both runs 8.
        if ((la == La::Baixa && !t.baixaLa) || (la == La::Reposta && !t.repostaLa)) continue;
        for (const bool exclui : {false, true}) {
            SCOPED_TRACE(std::string(nomes[int(la)]) + (exclui ? ", deleted here" : ", changed here"));
            // The refusal this one must be told; it stays empty for a re-post, which marks the
            // case where the save or deletion goes through.
            const QString recusa = la == La::Altera  ? kvt::records::TextoRegistroAlterado()
                                   : la == La::Exclui ? kvt::records::TextoRegistroExcluido()
                                   : la == La::Baixa  ? (exclui ? t.recusasBaixa.second : t.recusasBaixa.first)
                                                      : QString();
            for (const QString& sql : t.limpa) ASSERT_GE(gConexao->ExecutaSQL(sql), 0) << sql.toStdString();
            if (t.grava) t.grava();
            // An ASSERT that fails inside a callback leaves only the callback, so the failure is
            // looked for here.
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            const auto tela = t.tela();
            ScreenDriver d(tela.get());
            t.mostra(d);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            if (!exclui) {
                abreAlteracao(t, d);
                d.replace(t.caixaValor, t.valorAqui);
            }
            {
                // The other workstation, on its own connection, at its own screen.
                kvt::db::cConexao* propria = gConexao;
                // Whatever reads gConexao while the second screen is built and driven now gets
                // `outra`. Nothing up to the line that puts it back may return early, or the rest
                // of the test would run on the other's connection.
                gConexao = &outra;
                const auto segunda = t.tela();
                ScreenDriver d2(segunda.get());
                ativa(*segunda);
                switch (la) {
                case La::Altera:
                    abreAlteracao(t, d2);
                    d2.replace(t.caixaValor, t.valorLa);
                    if (!t.foco.isEmpty()) d2.focus(t.foco);
                    d2.key(Qt::Key_F11);
                    break;
                case La::Baixa: t.baixaLa(); break;
                case La::Exclui:
                    ui.expectMessage(pergunta, kvt::ui::vbYes);
                    d2.key(Qt::Key_F4);
                    break;
                case La::Reposta: t.repostaLa(d2); break;
                }
                gConexao = propria;
            }
            // One list for each entry of `tabelas`, in the same order, as they are compared by
            // index below.
            std::vector<QStringList> comoLa;
            for (const auto& linhas : t.tabelas) comoLa.push_back(linhas());
            if (la == La::Altera || la == La::Exclui) {
                // The screen's own table must come first and hold just the test's row: 1 line
                // after a change, 0 after a deletion. An empty `tabelas` would break front().
                ASSERT_EQ(comoLa.front().size(), la == La::Exclui ? 0 : 1);
            }
            if (t.confereLa) t.confereLa();
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            // The second screen took the focus; this one needs it back before the keys are sent.
            ativa(*tela);
            if (exclui) ui.expectMessage(pergunta, kvt::ui::vbYes);
            if (!recusa.isEmpty()) ui.expectMessage(recusa);
            if (exclui) d.key(Qt::Key_F4);
            else {
                if (!t.foco.isEmpty()) d.focus(t.foco);
                d.key(Qt::Key_F11);
            }
            // Without F12 a screen that stays in the change after the refusal would fail the check
            // for browsing.
            if (la == La::Baixa && !exclui && t.baixaRecusadaFicaAberta) d.key(Qt::Key_F12);
            EXPECT_EQ(tela->estado(), kvt::shell::TelaCadastro::Estado::Navegando);
            if (!recusa.isEmpty()) {
                for (std::size_t i = 0; i < t.tabelas.size(); ++i) EXPECT_EQ(t.tabelas[i](), comoLa[i]) << "as the other left it";
                if (la == La::Altera && !t.valorMostrado.isEmpty()) {
                    EXPECT_EQ(d.get<QLineEdit>(t.caixaValor)->text(), t.valorMostrado) << "the stored row shown";
                }
            } else if (t.depoisDaReposta) {
                t.depoisDaReposta(exclui);
            }
            ConfereLivros(*gConexao);
        }
    }
}

}  // namespace kvt::test
