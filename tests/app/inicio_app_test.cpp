// The program started twice on one demo installation: the first start makes the group's cloud
// database and tells each table it made; the second finds them all and goes straight to the login.

#include "instalacao_demo.h"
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

    void inicia(InstalacaoDemo::Inicio inicio)
    {
        InstalacaoDemo::esperaInicio(ui, QStringLiteral("GERENCIA"), QStringLiteral("3333"), inicio);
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

TEST_F(DoisInicios, TheSecondStartMakesNoTableAndSaysNothing)
{
    inicia(InstalacaoDemo::Inicio::Primeiro);
    fecha();
    // The scripted ui fails on any message not expected: the second start shows none.
    inicia(InstalacaoDemo::Inicio::Seguinte);
}

}  // namespace
