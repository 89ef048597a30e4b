// The program started twice on one demo installation as kavetra-demo writes it: the demo made the
// group's cloud database, so both starts go from the opening screen straight to the login, and the
// cloud database holds what a first start would have made.

#include "instalacao_demo.h"
#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;

namespace {

class DoisInicios : public ProgramaDemoTest {
protected:
    DriveRoot root;
    SetClock clock{2024, 6, 15};
    ScriptedUi ui;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;

    void SetUp() override { InstalacaoDemo::copiaPara(root.path()); }
    void TearDown() override { fecha(); }

    void inicia()
    {
        InstalacaoDemo::esperaInicio(ui, QStringLiteral("GERENCIA"), QStringLiteral("3333"));
        janela = std::make_unique<kvt::shell::menu_personalizado>();
        ScreenDriver d(janela.get());   // shown: the program starts
        EXPECT_EQ(gNomeUsuario, QStringLiteral("GERENCIA"));
    }
    void fecha()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        janela.reset();
        InstalacaoDemo::reiniciaPrograma();
    }
};

TEST_F(DoisInicios, NeitherStartMakesATableOrSaysAWord)
{
    // The scripted ui fails on any message not expected: neither start shows one.
    inicia();
    fecha();
    inicia();
    fecha();
    kvt::db::cConexao nuvem;
    kvt::db::ConnectionSettings s;
    s.kind = QStringLiteral("ACCESS");
    s.file = kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\kvt_nuvem.mdb"));
    ASSERT_TRUE(nuvem.Conecta(s));
    for (const char* tabela : {"VersaoBancoDados", "IntegracaoNuvem", "MovimentoCat52"})
        EXPECT_TRUE(nuvem.tableExists(QString::fromLatin1(tabela))) << tabela;
    const auto versoes = nuvem.AbreRecordset(QStringLiteral("SELECT Ordem FROM VersaoBancoDados ORDER BY Ordem"));
    ASSERT_EQ(versoes.count(), 2);
    EXPECT_EQ(versoes.at(0, 0).toInt(), 1);
    EXPECT_EQ(versoes.at(1, 0).toInt(), 2);
}

}  // namespace
