/*
 * Keeps one demo installation in a temporary folder for a whole suite, and gives each test a copy
 * of it to start the program on. The suite's set-up writes the folder, each test's set-up copies
 * it and puts globals and timers in test mode, and the tear-down checks the books and undoes that
 * mode. In between, helpers queue the answers to the opening dialogs, run the KvtNet process
 * against the open main window and find menu items and screens. The order matters: write before
 * copying, queue the answers before showing the window, destroy the window before the reset.
 */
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
#include "support/livros.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace kvt::test {

namespace {
// Owned here and shared by the static methods; null means that no installation is written, which
// is what escrita() reports.
QTemporaryDir* gInstalacao = nullptr;
}

void InstalacaoDemo::escreve()
{
    // Deleting null does nothing, so this serves the first call as well as a second one that
    // replaces the folder.
    delete gInstalacao;
    gInstalacao = new QTemporaryDir;
    QString erro;
    paths::setRoot(gInstalacao->path());
    SetClock relogio(2024, 6, 15);
    // ADD_FAILURE records the error text without returning, so the root set for the writing is
    // still put back below.
    if (!demo::instala(gInstalacao->path(), &erro)) ADD_FAILURE() << erro.toStdString();
    paths::setRoot(QString());
}

void InstalacaoDemo::apaga()
{
    // QTemporaryDir removes its folder when destroyed. The pointer is nulled after it so that a
    // repeated call, or a later escreve(), does not delete it twice.
    delete gInstalacao;
    gInstalacao = nullptr;
}

bool InstalacaoDemo::escrita() { return gInstalacao != nullptr; }

void InstalacaoDemo::copiaPara(const QString& raiz)
{
    // A fatal failure here, reached from SetUp, makes gtest skip the test body; TearDown still
    // runs.
    ASSERT_TRUE(gInstalacao);
    copyFolder(gInstalacao->path(), raiz);
    ResetaVariaveisGlobais();
    // With real ticks off, the helpers below call fire() themselves wherever a flow depends on a
    // timer.
    Timer::setRealTicks(false);
    shell::reiniciaEncerramento();
    shell::setEncerramento([] {});
}

void InstalacaoDemo::reiniciaPrograma()
{
    // Every flow run on the demo leaves the whole books reconciled with their sources: the demo
    // reconciles as written, so whatever disagrees is the flow's or a demo row the flow showed.
    if (!::testing::Test::HasFailure() && gConexao && gConexao->conectado()) ConfereLivros(*gConexao);
    // Released only after the reconciliation above, which reads through this same connection.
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
        // Each round looks the timers up again, so one created by an earlier tick is fired too.
        // The loop ends as soon as the splash hides, and the limit of 20 rounds keeps one that
        // stays open from hanging the test.
        for (int i = 0; i < 20 && tela->isVisible(); ++i)
            for (Timer* t : tela->findChildren<Timer*>()) t->fire();
        ScreenDriver::settle();
    });
    // The answer runs later, when the login opens, so it holds its own copies of user and
    // password.
    ui.expectModal(QStringLiteral("frm_identificacao"), [usuario, senha](QDialog* tela) {
        ScreenDriver login(tela);
        login.choose(QStringLiteral("dtcbo_usuario"), usuario).type(QStringLiteral("txt_senha"), senha).enter();
    });
}

void ProgramaDemoTest::SetUpTestSuite()
{
    // Emptied first so that a second suite in the same process does not register the screens on
    // top of the first suite's.
    kvt::shell::esvaziaRegistroTelas();
    kvt::app::registraTodasTelas();
    InstalacaoDemo::escreve();
}

ProgramaDemoJanelaTest::ProgramaDemoJanelaTest() = default;
ProgramaDemoJanelaTest::~ProgramaDemoJanelaTest() = default;

void ProgramaDemoJanelaTest::SetUp() { InstalacaoDemo::copiaPara(root.path()); }

void InstalacaoDemo::pedeDaPista(kvt::shell::menu_personalizado& janela, ScreenDriver& dw, QProcess& kvtNet,
                                 const QString& programa, const QString& dados)
{
    const QString requisicao = kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\KvtNet\\KvtNetTemporario.ini"));
    const QString pasta = kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\Kvt"));
    // Removes any request left from before, so that it cannot be taken for the one belonging to
    // this menu choice.
    QFile::remove(requisicao);
    // Merged so that the readAll() in the failure messages also shows what the process wrote to
    // its error output.
    kvtNet.setProcessChannelMode(QProcess::MergedChannels);
    kvtNet.start(QStringLiteral(KAVETRA_KVTNET),
                 {QStringLiteral("--request"), requisicao, QStringLiteral("--app-folder"), pasta, QStringLiteral("--ask"), programa,
                  dados, QStringLiteral("--once"), QStringLiteral("--timeout"), QStringLiteral("60")});
    ASSERT_TRUE(kvtNet.waitForStarted());
    QAction* caixa = nullptr;
    // text() returns a copy, so removing the "&" leaves the menu itself unchanged.
    for (QAction* a : janela.mnu_movimentacao_item)
        if (a->text().remove(u'&') == QLatin1String("Caixa de Pista")) caixa = a;
    ASSERT_TRUE(caixa) << "no menu item Caixa de Pista";
    dw.menu(janela.mnu_movimentacao, caixa);
    const QString pedido = pasta + QStringLiteral("/VB.NET_VB6.INI");
    // Looks for the file every 20 ms for at most 30 s. The sleep runs no Qt events, so the bridge
    // acts on the request only when its timer is fired below.
    for (QDeadlineTimer prazo(30000); !QFileInfo::exists(pedido) && !prazo.hasExpired();) QThread::msleep(20);
    ASSERT_TRUE(QFileInfo::exists(pedido)) << kvtNet.readAll().toStdString();
    janela.timerVbNet.fire();
}

// Unlike pedeDaPista(), this removes no request file and chooses no menu item: the login must
// already have run, as its request is the one answered.
void InstalacaoDemo::pedeAoEntrar(kvt::shell::menu_personalizado& janela, QProcess& kvtNet, const QString& programa,
                                  const QString& dados)
{
    const QString pasta = kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\Kvt"));
    kvtNet.setProcessChannelMode(QProcess::MergedChannels);
    kvtNet.start(QStringLiteral(KAVETRA_KVTNET),
                 {QStringLiteral("--request"), pasta + QStringLiteral("/kvt_cadastro.ini"), QStringLiteral("--app-folder"), pasta,
                  QStringLiteral("--ask"), programa, dados, QStringLiteral("--once"), QStringLiteral("--timeout"), QStringLiteral("60")});
    ASSERT_TRUE(kvtNet.waitForStarted());
    const QString pedido = pasta + QStringLiteral("/VB.NET_VB6.INI");
    for (QDeadlineTimer prazo(30000); !QFileInfo::exists(pedido) && !prazo.hasExpired();) QThread::msleep(20);
    ASSERT_TRUE(QFileInfo::exists(pedido)) << kvtNet.readAll().toStdString();
    janela.timerVbNet.fire();
}

void InstalacaoDemo::confereFimDoPedido(QProcess& kvtNet)
{
    // The state is tested first because waitForFinished() returns false for a process that has
    // already ended.
    ASSERT_TRUE(kvtNet.state() == QProcess::NotRunning || kvtNet.waitForFinished(30000)) << "the stand-in saw the end";
    EXPECT_EQ(kvtNet.exitCode(), 0) << kvtNet.readAll().toStdString();
}

void InstalacaoDemo::confereFimDaPista(QProcess& kvtNet)
{
    ASSERT_TRUE(kvtNet.state() == QProcess::NotRunning || kvtNet.waitForFinished(30000)) << "the stand-in saw the end";
    EXPECT_EQ(kvtNet.exitCode(), 0) << kvtNet.readAll().toStdString();
    // The log's name is the whole request name with ".log" added, giving KvtNetTemporario.ini.log.
    QFile log(kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\KvtNet\\KvtNetTemporario.ini")) + QStringLiteral(".log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Programa=MovimentoCaixaPista"));
}

void ProgramaDemoJanelaTest::TearDown()
{
    // Hides every open screen before the main window is destroyed; the connection they may use
    // goes last, in reiniciaPrograma().
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    janela.reset();
    InstalacaoDemo::reiniciaPrograma();
}

void ProgramaAbertoTest::entra(const QString& usuario, const QString& senha)
{
    // Queued before the window is shown, since showing it is what brings up the splash and the
    // login.
    InstalacaoDemo::esperaInicio(ui, usuario, senha);
    janela = std::make_unique<kvt::shell::menu_personalizado>();
    ScreenDriver{janela.get()};   // shown: the login runs
    EXPECT_EQ(gNomeUsuario, usuario);
}

QAction* ProgramaAbertoTest::item(const std::vector<QAction*>& itens, const QString& texto)
{
    // The first match wins: an item written "Carta &Frete" is found as "Carta Frete".
    for (QAction* a : itens)
        if (a->text().remove(u'&') == texto) return a;
    ADD_FAILURE() << "no menu item " << texto.toStdString();
    return nullptr;
}

QWidget* ProgramaAbertoTest::aberta(const QString& nome)
{
    // Hidden windows are passed over even when the name matches. The failure is not fatal, so
    // callers assert on the pointer before driving the screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == nome) return w;
    ADD_FAILURE() << nome.toStdString() << " is not open";
    return nullptr;
}

}  // namespace kvt::test
