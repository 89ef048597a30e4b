// The developer's code generator from the program's start on the demo installation: Ctrl+G in the
// main window's company list, a class of a demo table, then the handlers of the demo's sample form.

#include "app/telas.h"
#include "demo/demo_data.h"
#include "platform/paths.h"
#include "platform/timer.h"
#include "platform/ui.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "shell/splash.h"
#include "instalacao_demo.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace kvt::test;

namespace {

// The developer at the keyboard: the start-up's notices read, the login typed, each group box
// question answered from a list, each field kind chosen from a list.
class Desenvolvedor : public kvt::ui::Ui {
public:
    QStringList mensagens;
    QStringList respostasGroupBox;   // "S" or "N", in the order asked
    QStringList tipos;               // field kinds, in the order asked
    // The object makes itself the program's user interface for as long as it lives, and the
    // destructor takes it out again so that no pointer to a dead object remains.
    Desenvolvedor() { kvt::ui::install(this); }
    ~Desenvolvedor() override { kvt::ui::install(nullptr); }

    int messageBox(const QString& text, int style, const QString&) override
    {
        mensagens << text;
        if (text.contains(QStringLiteral("GroupBox desejado"))) {
            // With no answer left the reply is No, since takeFirst must not be called on an empty
            // list.
            if (respostasGroupBox.isEmpty()) return kvt::ui::vbNo;
            return respostasGroupBox.takeFirst() == u"S" ? kvt::ui::vbYes : kvt::ui::vbNo;
        }
        // The low three bits of the style hold the set of buttons, as in VB's MsgBox; the icon
        // lies in the higher bits. A style of 36 is 32 + 4, and 36 & 7 gives 4, a Yes/No question,
        // which is declined. Other boxes get OK.
        return (style & 7) == kvt::ui::vbYesNo ? kvt::ui::vbNo : kvt::ui::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return QString(); }
    QString openFile(const QString&, const QString&, const QString&) override { return QString(); }
    QString saveFile(const QString&, const QString&, const QString&) override { return QString(); }
    void setBusy(bool) override {}
    // Plays the user's part directly instead of waiting in a modal loop. The screen is recognised
    // by its object name, and one that is not known here is simply dismissed.
    int showModal(QDialog* tela) override
    {
        const QString nome = tela->objectName();
        ScreenDriver d(tela);
        if (nome == u"splash") {
            // Fires the splash's timers by hand, so no real time has to pass. The limit of 20
            // rounds keeps a splash that never hides from blocking the test.
            for (int i = 0; i < 20 && tela->isVisible(); ++i)
                for (kvt::Timer* t : tela->findChildren<kvt::Timer*>()) t->fire();
        } else if (nome == u"frm_identificacao") {
            const auto& u = kvt::demo::usuariosDemo().at(0);
            d.choose(QStringLiteral("dtcbo_usuario"), u.nome).type(QStringLiteral("txt_senha"), u.senha).enter();
        } else if (nome == u"opcaoGeral") {
            d.choose(QStringLiteral("cboOpcao"), tipos.isEmpty() ? QStringLiteral("Caixa de Selecao") : tipos.takeFirst()).enter();
        }
        ScreenDriver::settle();
        // A screen still visible after its answers is rejected, so the caller gets control back.
        if (tela->isVisible()) tela->reject();
        return tela->result();
    }
};

// Members are destroyed in reverse order, so the main window, declared last, goes before the user
// interface, the clock and the drive folder it works with.
class GeradorPrograma : public ProgramaDemoTest {
protected:
    DriveRoot root;
    SetClock clock{2024, 6, 15};
    Desenvolvedor ui;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;

    void SetUp() override
    {
        // The demo files must be in place before the test creates the main window, which opens the
        // database.
        InstalacaoDemo::copiaPara(root.path());
    }
    void TearDown() override
    {
        // The screens are hidden first, then the main window is destroyed, and only then is the
        // program's state reset.
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        janela.reset();
        InstalacaoDemo::reiniciaPrograma();
    }

    QWidget* aberta(const QString& nome)
    {
        // Searches the open screens by object name and gives null when none matches, which the
        // test checks before using it.
        for (QWidget* w : kvt::shell::telasAbertas())
            if (w->objectName() == nome) return w;
        return nullptr;
    }
};

TEST_F(GeradorPrograma, CtrlGInTheCompanyListThenAClassAndTheSampleFormsHandlers)
{
    // Creating the window runs the start-up, with the splash and login answered by showModal; the
    // two checks below confirm the connection and the access level.
    janela = std::make_unique<kvt::shell::menu_personalizado>();
    ScreenDriver principal(janela.get());
    ASSERT_TRUE(gConexao);
    ASSERT_GT(gNivelAcessoUsuario, 0);
    // The editor's stand-in: a program that does nothing with the file it is given.
    GravaIni(QStringLiteral("GERADOR DE CODIGO"), QStringLiteral("Editor de Texto"), QStringLiteral("true"), gArquivoIni);

    // The key is sent to the company list, as the shortcut is tried from that field.
    principal.key(QStringLiteral("dtcbo_empresa"), Qt::Key_G, Qt::ControlModifier);
    QWidget* tela = aberta(QStringLiteral("gera_string_insert"));
    ASSERT_TRUE(tela);
    EXPECT_FALSE(tela->isModal());
    ScreenDriver g(tela);
    g.type(QStringLiteral("txt_nome_tabela"), QStringLiteral("Produto")).click(QStringLiteral("cmd_ok"));
    const QString arquivo = kvt::paths::toLocal(QStringLiteral("C:\\VB5\\KVT\\DATA\\modulo_de_classe.txt"));
    QByteArray texto = root.read(QStringLiteral("C:\\VB5\\KVT\\DATA\\modulo_de_classe.txt"));
    EXPECT_TRUE(texto.startsWith("Option Explicit\r\n\r\nPrivate mCodigo As Long\r\n")) << texto.left(80).toStdString();
    EXPECT_TRUE(texto.contains("Public Function LocalizarCodigo(ByVal pCodigo As Long) As Boolean\r\n"));

    // One Yes for the group box and five kinds for its fields, in the order txtCodigo, txtNome,
    // cboTipo, txtLimite, txtNascimento. Changing the sample form means changing this list and the
    // expected names below.
    ui.respostasGroupBox = {QStringLiteral("S")};
    ui.tipos = {QStringLiteral("Caixa de Texto (Inteiro)"), QStringLiteral("Caixa de Texto (String)"),
                QStringLiteral("Caixa de Selecao"), QStringLiteral("Caixa de Texto (Valor)"),
                QStringLiteral("Caixa de Texto (Data)")};
    g.replace(QStringLiteral("txt_nome_tabela"), QStringLiteral("frmCadastroExemplo"))
        .click(QStringLiteral("chkGeraEventos"))
        .click(QStringLiteral("cmd_ok"));
    // An empty list shows that at least five kinds were asked for.
    EXPECT_TRUE(ui.tipos.isEmpty());
    // The handlers are written to the same file as the class, so it has to be read again.
    texto = root.read(QStringLiteral("C:\\VB5\\KVT\\DATA\\modulo_de_classe.txt"));
    EXPECT_TRUE(texto.contains("txtCodigo    0000\r\ntxtNome    0002\r\ncboTipo    0003\r\ntxtLimite    0004\r\ntxtNascimento    0005\r\n"));
    EXPECT_TRUE(texto.contains("    Private Sub txtLimiteLeave("));
    EXPECT_TRUE(texto.endsWith("fim\r\n"));
    EXPECT_TRUE(QFileInfo::exists(arquivo));
    g.close();
}

}  // namespace
