// The office cash desk as the manager runs it from the program's start on the demo installation:
// the data-entry release window kept from the main window's "Liberação" button, binding the
// entry screens once the company is chosen again; an entry typed on the company cash book from the
// Movimentação menu.

#include "app/telas.h"
#include "instalacao_demo.h"
#include "cash/movimento_caixa.h"
#include "platform/format.h"
#include "records/cLiberacaoDigitacao.h"
#include "records/cMovimentoFinanceiro.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QApplication>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;

namespace {

// Logs in to a copy of the demo installation, works the main window and its screens by object
// name, and reads the result back from records or globals. The entra helper readies the login
// answers before it builds the window, because the user name is checked as soon as the constructor
// returns. The window stays in janela for the whole test, so helpers and test bodies act on the
// same one. TearDown hides what is still open, destroys the window and then resets the program's
// state for the next test.
class CaixaPrograma : public ProgramaDemoTest {
protected:
    // Members are destroyed in reverse order, so a window still held would go before ui, the clock
    // and this folder.
    DriveRoot root;
    // The tests rely on this day: the cash book entry is dated 15/06/2024, and the release window
    // set by the manager ends the day before.
    SetClock clock{2024, 6, 15};
    ScriptedUi ui;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;

    void SetUp() override { InstalacaoDemo::copiaPara(root.path()); }
    void TearDown() override
    {
        // A test that stopped early may leave screens open. Hiding them matters because aberta
        // looks only at visible widgets and would otherwise find a leftover of the same name.
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        janela.reset();
        InstalacaoDemo::reiniciaPrograma();
    }
    std::unique_ptr<ScreenDriver> entra(const QString& usuario, const QString& senha)
    {
        InstalacaoDemo::esperaInicio(ui, usuario, senha);
        janela = std::make_unique<kvt::shell::menu_personalizado>();
        auto d = std::make_unique<ScreenDriver>(janela.get());
        // A non-fatal check, since the fatal ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_EQ(gNomeUsuario, usuario);
        return d;
    }
    // Compares the text without its & shortcut marks; the first match wins. The removal works on a
    // copy, so the menu keeps its shortcuts. When nothing matches, the test is marked failed and
    // null is returned.
    QAction* item(const std::vector<QAction*>& itens, const QString& texto)
    {
        for (QAction* a : itens)
            if (a->text().remove(u'&') == texto) return a;
        ADD_FAILURE() << "no menu item " << texto.toStdString();
        return nullptr;
    }
    // Finds a visible top-level screen by object name. A screen of that name but of another class
    // gives null without a message, so callers must check the pointer before using it.
    template <class T>
    T* aberta(const QString& nome)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == nome) return qobject_cast<T*>(w);
        ADD_FAILURE() << nome.toStdString() << " is not open";
        return nullptr;
    }
};

TEST_F(CaixaPrograma, TheManagerSetsTheOfficeReleaseWindowThatBindsAtTheNextChoiceOfCompany)
{
    auto dw = entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ASSERT_TRUE(janela->cmd_configuracao->isEnabled());
    // Taken after the login, so it holds the window in force for this session.
    const QDate antes = gDataInicial;
    // Registered before the click that opens the screen, because a modal dialog holds that click
    // until the steps here have closed it with cmd_sair.
    ui.expectModal(QStringLiteral("config_liberacao_caixa"), [](QDialog* tela) {
        ScreenDriver d(tela);
        d.choose(QStringLiteral("cboTipoMovimento"), QStringLiteral("1 Escritório")).enter();
        d.replace(QStringLiteral("msk_data_i"), QStringLiteral("10062024")).enter();
        d.replace(QStringLiteral("msk_data_f"), QStringLiteral("14062024")).enter();
        d.choose(QStringLiteral("cbo_periodo_i"), QStringLiteral("1")).enter();
        d.choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("2")).enter();
        d.click(QStringLiteral("cmd_ok")).click(QStringLiteral("cmd_sair"));
    });
    dw->click(QStringLiteral("cmd_configuracao"));
    cLiberacaoDigitacao l;
    // Fatal, since the fields compared below mean nothing unless the record was found.
    ASSERT_TRUE(l.LocalizarCodigo(1, 1));
    EXPECT_EQ(l.DataInicial, QDate(2024, 6, 10));
    EXPECT_EQ(l.DataFinal, QDate(2024, 6, 14));
    EXPECT_EQ(l.PeriodoFinal, QStringLiteral("2"));
    EXPECT_EQ(gDataInicial, antes) << "the window in memory waits for the next choice of company";

    // Back on the main window, the company chosen again.
    ScreenDriver principal(janela.get());
    // Entering the company box and leaving it counts as choosing again. Only these two focus moves
    // lie between the unchanged globals above and the new ones below.
    principal.focus(QStringLiteral("dtcbo_empresa")).focus(QStringLiteral("cmd_calendario"));
    EXPECT_EQ(gDataInicial, QDate(2024, 6, 10));
    EXPECT_EQ(gDataFinal, QDate(2024, 6, 14));
    EXPECT_EQ(gPeriodoFinal, QStringLiteral("2"));
}

TEST_F(CaixaPrograma, TheClerkTypesACashBookEntryFromTheMovementMenu)
{
    auto dw = entra(QStringLiteral("DIGITACAO"), QStringLiteral("5555"));
    cMovimentoFinanceiro antes;
    // Read before typing, so the saved entry can be located later by the number it is due to
    // receive.
    const int numero = antes.BuscaProximoNumero(1);
    // The day's debits before the entry (the demo's payable issued that day posted its own).
    const kvt::Currency debitos = antes.TotalizaValor(1, QDate(2024, 6, 15), QDate(2024, 6, 15), QStringLiteral("D"));
    dw->menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, QStringLiteral("Movimento do Caixa")));
    auto* tela = aberta<kvt::cash::movimento_caixa>(QStringLiteral("movimento_caixa"));
    ASSERT_TRUE(tela);
    EXPECT_FALSE(tela->txt_numero_movimento->text().isEmpty()) << "the company's last entry is shown";
    ScreenDriver d(tela);
    d.click(QStringLiteral("cmd_novo"));
    d.replace(QStringLiteral("msk_data"), QStringLiteral("15062024"));
    // Tab leaves the field after each short code. Code 2 ends up as account 111010002 and code 1
    // as 111010001, as the record shows below.
    d.type(QStringLiteral("txtContaReduzidaDebito"), QStringLiteral("2")).tab();
    d.type(QStringLiteral("txtContaReduzidaCredito"), QStringLiteral("1")).tab();
    d.replace(QStringLiteral("txt_valor"), QStringLiteral("75,30"));
    d.type(QStringLiteral("txtHistoricoPadrao"), QStringLiteral("4"));
    // F11 saves: the record is looked up straight after it, with no other step between.
    d.key(Qt::Key_F11);
    cMovimentoFinanceiro m;
    ASSERT_TRUE(m.LocalizarCodigo(1, QDate(2024, 6, 15), numero));
    EXPECT_EQ(m.NumeroContaDebito, QStringLiteral("111010002"));
    EXPECT_EQ(m.NumeroContaCredito, QStringLiteral("111010001"));
    EXPECT_EQ(m.Valor, *kvt::Currency::parse(QStringLiteral("75.30")));
    EXPECT_EQ(m.CodigoTipoMovimento, 1);
    // The label must include the earlier debits: with 100.00 already posted that day, it would
    // show the formatted 175.30.
    EXPECT_EQ(tela->lblTotalDebito->text(), Format(debitos + *kvt::Currency::parse(QStringLiteral("75.30")), QStringLiteral("###,###,##0.00")));
    d.click(QStringLiteral("cmd_sair"));
}

// The counterpart of the manager's test, which needs the same button enabled before it can go on.
TEST_F(CaixaPrograma, ADataEntryClerkCannotOpenTheReleaseWindow)
{
    auto dw = entra(QStringLiteral("DIGITACAO"), QStringLiteral("5555"));
    EXPECT_FALSE(janela->cmd_configuracao->isEnabled());
}

}  // namespace
