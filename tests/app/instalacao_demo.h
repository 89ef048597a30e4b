#pragma once
// The demo installation the program-level tests start the program on: written once per test
// program by tools/demo, copied into each test's drive root.

#include "shell/menu_personalizado.h"
#include "support/fixtures.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace kvt::shell {
class menu_personalizado;
}
#include <vector>

class QAction;
class QProcess;

namespace kvt::test {
class ScriptedUi;
class ScreenDriver;
}

namespace kvt::test {

class InstalacaoDemo {
public:
    // In SetUpTestSuite: the installation as kavetra-demo writes it, dated 15/06/2024.
    static void escreve();
    // In TearDownTestSuite.
    static void apaga();
    static bool escrita();
    // In SetUp: a fresh copy under `raiz`, the program's globals reset, the timers ticked by the
    // test, and the program's end caught.
    static void copiaPara(const QString& raiz);
    // In TearDown, once the main window is gone: the books of the flow the test ran reconciled
    // with their sources, then connection, companions and timers as at start.
    static void reiniciaPrograma();
    // The forecourt cash program (KvtNet's stand-in `kvtNet`), opened from the menu of `janela`,
    // asks for a screen of this program with its call; the main window's bridge finds the
    // request and opens it.
    static void pedeDaPista(kvt::shell::menu_personalizado& janela, ScreenDriver& dw, QProcess& kvtNet,
                            const QString& programa, const QString& dados);
    // The stand-in saw the screen end, and the request it answered.
    static void confereFimDaPista(QProcess& kvtNet);
    // Another program of the group (KvtNet's stand-in `kvtNet`) asks for a screen of this one with
    // its call, answering the request the login wrote for the master-data program; the main
    // window's bridge finds it and opens the screen.
    static void pedeAoEntrar(kvt::shell::menu_personalizado& janela, QProcess& kvtNet, const QString& programa,
                             const QString& dados);
    // The stand-in saw that screen end.
    static void confereFimDoPedido(QProcess& kvtNet);
    // What the program shows from its start to the main window, answered as the user does: the
    // opening screen run and the login of `usuario`. The demo made the group's cloud database,
    // so even the first start of a fresh copy says nothing in between.
    static void esperaInicio(ScriptedUi& ui, const QString& usuario, const QString& senha);
};

// A suite of tests that run the program from its start on the demo installation: every screen
// of the program registered and the installation written once for the suite.
class ProgramaDemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite() { InstalacaoDemo::apaga(); }
};

// A test of that suite on a fresh copy of the demo, dated 15/06/2024, with the scripted ui; the
// main window the test opens is closed, with every screen, when it ends.
class ProgramaDemoJanelaTest : public ProgramaDemoTest {
protected:
    ProgramaDemoJanelaTest();
    ~ProgramaDemoJanelaTest() override;
    void SetUp() override;
    void TearDown() override;

    DriveRoot root;
    SetClock clock{2024, 6, 15};
    ScriptedUi ui;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;
};

// The program started on a fresh copy of the demo, dated 15/06/2024, its main window kept: the
// user logs in with entra(), chooses menu items found by their text and finds the screens opened.
class ProgramaAbertoTest : public ProgramaDemoJanelaTest {
protected:
    // The start answered up to the main window, shown with `usuario` logged in.
    void entra(const QString& usuario, const QString& senha);
    // The item of a menu with that text (its "&" left out); fails the test when none.
    static QAction* item(const std::vector<QAction*>& itens, const QString& texto);
    // The program's visible top-level screen of that name; fails the test when none.
    static QWidget* aberta(const QString& nome);
};

}  // namespace kvt::test
