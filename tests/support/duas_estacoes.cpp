#include "support/duas_estacoes.h"

#include "records/movimenta_registro.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace kvt::test {

void ConfereDuasEstacoes(const DuasEstacoes& d, kvt::db::cConexao& outra, ScriptedUi& ui)
{
    enum class La { Nada, Altera, Exclui };
    const char* nomes[] = {"nothing there", "changed there", "deleted there"};
    for (const La la : {La::Nada, La::Altera, La::Exclui})
        for (const bool exclui : {false, true}) {
            SCOPED_TRACE(std::string(nomes[int(la)]) + (exclui ? ", deleted here" : ", changed here"));
            for (const QString& sql : d.limpa) ASSERT_GE(gConexao->ExecutaSQL(sql), 0) << sql.toStdString();
            d.grava();
            const QStringList antes = d.linhas();
            ASSERT_FALSE(antes.isEmpty());
            const auto tela = d.tela();
            ScreenDriver s(tela.get());
            s.click(QStringLiteral("cmd_ultimo"));
            if (!exclui) {
                s.click(QStringLiteral("cmd_alterar"));
                d.altera(s);
            }
            for (const QString& sql : la == La::Altera ? d.alteraLa : la == La::Exclui ? d.excluiLa : std::vector<QString>{})
                ASSERT_GT(outra.ExecutaSQL(sql), 0) << sql.toStdString();
            const QStringList la_ = d.linhas();
            if (exclui)
                for (const auto& [pergunta, resposta] : d.perguntasExclusao) ui.expectMessage(pergunta, resposta);
            if (la != La::Nada)
                ui.expectMessage(la == La::Exclui ? kvt::records::TextoRegistroExcluido() : kvt::records::TextoRegistroAlterado());
            if (!d.semRegistros.isEmpty() && (exclui || la == La::Exclui)) ui.allowMessage(d.semRegistros);
            s.click(exclui ? QStringLiteral("cmd_excluir") : QStringLiteral("cmd_ok"));
            EXPECT_EQ(tela->estado(), kvt::shell::TelaCadastro::Estado::Navegando);
            if (la != La::Nada) EXPECT_EQ(d.linhas(), la_) << "as the other left it";
            else if (exclui) EXPECT_NE(d.linhas(), antes) << "deleted";
            else EXPECT_NE(d.linhas(), antes) << "changed";
        }
}

}  // namespace kvt::test
