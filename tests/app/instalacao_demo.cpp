#include "instalacao_demo.h"

#include "app/telas.h"
#include "demo/demo_data.h"
#include "platform/paths.h"
#include "platform/timer.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "shell/splash.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kvt::test {

namespace {
QTemporaryDir* gInstalacao = nullptr;
}

void InstalacaoDemo::escreve()
{
    delete gInstalacao;
    gInstalacao = new QTemporaryDir;
    QString erro;
    paths::setRoot(gInstalacao->path());
    SetClock relogio(2024, 6, 15);
    if (!demo::instala(gInstalacao->path(), &erro)) ADD_FAILURE() << erro.toStdString();
    paths::setRoot(QString());
}

void InstalacaoDemo::apaga()
{
    delete gInstalacao;
    gInstalacao = nullptr;
}

bool InstalacaoDemo::escrita() { return gInstalacao != nullptr; }

void InstalacaoDemo::copiaPara(const QString& raiz)
{
    ASSERT_TRUE(gInstalacao);
    copyFolder(gInstalacao->path(), raiz);
    ResetaVariaveisGlobais();
    Timer::setRealTicks(false);
    shell::reiniciaEncerramento();
    shell::setEncerramento([] {});
}

void InstalacaoDemo::reiniciaPrograma()
{
    shell::liberaConexaoPrincipal();
    shell::restauraCompanheiros();
    shell::reiniciaEncerramento();
    Timer::setRealTicks(true);
    ResetaVariaveisGlobais();
    ScreenDriver::settle();
}

void InstalacaoDemo::esperaInicio(ScriptedUi& ui, const QString& usuario, const QString& senha)
{
    ui.expectModal(QStringLiteral("splash"), [](QDialog* tela) {
        ScreenDriver d(tela);
        for (int i = 0; i < 20 && tela->isVisible(); ++i)
            for (Timer* t : tela->findChildren<Timer*>()) t->fire();
        ScreenDriver::settle();
    });
    ui.expectModal(QStringLiteral("frm_identificacao"), [usuario, senha](QDialog* tela) {
        ScreenDriver login(tela);
        login.choose(QStringLiteral("dtcbo_usuario"), usuario).type(QStringLiteral("txt_senha"), senha).enter();
    });
}

void ProgramaDemoTest::SetUpTestSuite()
{
    kvt::shell::esvaziaRegistroTelas();
    kvt::app::registraTodasTelas();
    InstalacaoDemo::escreve();
}

ProgramaDemoJanelaTest::ProgramaDemoJanelaTest() = default;
ProgramaDemoJanelaTest::~ProgramaDemoJanelaTest() = default;

void ProgramaDemoJanelaTest::SetUp() { InstalacaoDemo::copiaPara(root.path()); }

void ProgramaDemoJanelaTest::TearDown()
{
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    janela.reset();
    InstalacaoDemo::reiniciaPrograma();
}

void ProgramaAbertoTest::SetUp() { InstalacaoDemo::copiaPara(root.path()); }

void ProgramaAbertoTest::TearDown()
{
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    janela.reset();
    InstalacaoDemo::reiniciaPrograma();
}

void ProgramaAbertoTest::entra(const QString& usuario, const QString& senha)
{
    InstalacaoDemo::esperaInicio(ui, usuario, senha);
    janela = std::make_unique<kvt::shell::menu_personalizado>();
    ScreenDriver{janela.get()};   // shown: the login runs
    EXPECT_EQ(gNomeUsuario, usuario);
}

QAction* ProgramaAbertoTest::item(const std::vector<QAction*>& itens, const QString& texto)
{
    for (QAction* a : itens)
        if (a->text().remove(u'&') == texto) return a;
    ADD_FAILURE() << "no menu item " << texto.toStdString();
    return nullptr;
}

QWidget* ProgramaAbertoTest::aberta(const QString& nome)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == nome) return w;
    ADD_FAILURE() << nome.toStdString() << " is not open";
    return nullptr;
}

}  // namespace kvt::test
