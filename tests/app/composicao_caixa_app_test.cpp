// The cash of a shift composed as the manager composes it from the program's start on the demo
// installation: the composition screen from the Movimentação menu, the next shift proposed, a
// second island counted with its lines filled from the shift's records, the posting found in the
// company cash book through its lookup.

#include "app/telas.h"
#include "cash/movimento_caixa.h"
#include "cash/movimento_composicao_caixa.h"
#include "instalacao_demo.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;

namespace {

// Runs one shift's cash through two screens of the real program on a copy of the demo
// installation. The test logs in, opens the composition screen from the menu, types and saves a
// second island, then opens the cash book and looks the new entry up. The link between the halves
// is the entry number read from the composition grid, which the cash book must show again. The
// fixture's main window has to exist before a screen can be opened, so entra comes before abre.
// Dialogs and login answers are queued on the shared ui ahead of the step that raises them.
class ComposicaoPrograma : public ProgramaDemoTest {
protected:
    DriveRoot root;
    SetClock clock{2024, 6, 15};
    ScriptedUi ui;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;

    void SetUp() override { InstalacaoDemo::copiaPara(root.path()); }
    void TearDown() override
    {
        // Windows are hidden first, then the main window is destroyed, and only then is the
        // program's state reset, so no screen is left on show when the next test looks for its own
        // by name.
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        janela.reset();
        InstalacaoDemo::reiniciaPrograma();
    }
    std::unique_ptr<ScreenDriver> entra()
    {
        // The login answers are queued before the main window is built, since building it is what
        // follows the login here.
        InstalacaoDemo::esperaInicio(ui, QStringLiteral("GERENCIA"), QStringLiteral("3333"));
        janela = std::make_unique<kvt::shell::menu_personalizado>();
        return std::make_unique<ScreenDriver>(janela.get());
    }
    QWidget* abre(ScreenDriver& dw, const QString& texto, const QString& nome)
    {
        QAction* escolhido = nullptr;
        // The ampersand that marks a menu accelerator is stripped before comparing, so "Composição
        // do &Caixa" would match "Composição do Caixa". If two items carried the same text the
        // last one would be taken.
        for (QAction* a : janela->mnu_movimentacao_item)
            if (a->text().remove(u'&') == texto) escolhido = a;
        if (!escolhido) {
            ADD_FAILURE() << "no menu item " << texto.toStdString();
            return nullptr;
        }
        dw.menu(janela->mnu_movimentacao, escolhido);
        // A menu action hands back no window, so the opened screen is found among the visible
        // top-level widgets by its object name. A missing screen is recorded as a failure and
        // returned as null, which the caller must assert on.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == nome) return w;
        ADD_FAILURE() << nome.toStdString() << " is not open";
        return nullptr;
    }
};

TEST_F(ComposicaoPrograma, TheManagerComposesASecondIslandAndFindsItsPostingInTheCashBook)
{
    auto dw = entra();
    auto* tela = qobject_cast<kvt::cash::movimento_composicao_caixa*>(
        abre(*dw, QStringLiteral("Composição do Caixa"), QStringLiteral("movimento_composicao_caixa")));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    EXPECT_EQ(tela->msk_data->text(), QStringLiteral("14/06/2024")) << "yesterday's last composition shown";
    d.click(QStringLiteral("cmd_novo"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo"));
    // The fuel cash of the first shift, on the second island.
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1")).choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("1 Caixa de combustíveis"));
    d.focus(QStringLiteral("cbo_periodo"));
    // These keys follow the screen's tab order: the first 2 typed is the island, checked again
    // after saving. A change in the order of the fields would send the digits elsewhere.
    d.enter().typeHere(QStringLiteral("2")).enter().enter().typeHere(QStringLiteral("1")).enter();
    EXPECT_EQ(tela->dtcboFuncionario->currentText(), QStringLiteral("JOAO BATISTA MOREIRA"));
    auto* grade = d.get<QTableWidget>(QStringLiteral("fgd_composicao_caixa"));
    ASSERT_EQ(grade->rowCount(), 16) << "the demo's fifteen kinds and the spare row";
    // Row and column are counted from zero, so this fills the third column of the first line. The
    // 850 is also how the entry is recognised later in the lookup, as 850,00.
    d.click(QStringLiteral("fgd_composicao_caixa"), 0, 2).typeHere(QStringLiteral("850")).enter();
    d.click(QStringLiteral("fgd_composicao_caixa"), 7, 2).typeHere(QStringLiteral("3,75"));
    // Saving must first take in the text still being edited, otherwise the 3,75 would be missing
    // from the composition.
    d.key(Qt::Key_F11);   // the cell still open
    EXPECT_EQ(tela->estado(), kvt::cash::movimento_composicao_caixa::Estado::Navegando);
    EXPECT_EQ(tela->txt_numero_ilha->text(), QStringLiteral("2"));
    // Column 3 holds the entry number once saved, and 0 means nothing was posted. It is copied
    // here because the screen is closed before the cash book is opened.
    const QString numero = grade->item(0, 3)->text();
    EXPECT_NE(numero, QStringLiteral("0")) << "the money's entry on its line";
    // The leading wildcard lets any text stand before the cash type and period, and the credit
    // account narrows the count to the sales entries of the 14th.
    const int vendas = gConexao
                           ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Caixa WHERE Empresa = 1 AND Data = ?"
                                                           " AND Complemento LIKE '% Caixa de combustíveis - Per.1'"
                                                           " AND [Numero da Conta Credito] = '311010001'"),
                                           {QDate(2024, 6, 14)})
                           .toInt();
    EXPECT_GT(vendas, 0) << "the shift's fuel sales posted";
    d.click(QStringLiteral("cmd_sair"));

    // The money's entry found in the cash book through its lookup.
    auto* caixa = qobject_cast<kvt::cash::movimento_caixa*>(
        abre(*dw, QStringLiteral("Movimento do Caixa"), QStringLiteral("movimento_caixa")));
    ASSERT_TRUE(caixa);
    ScreenDriver c(caixa);
    // The handler is registered before the click because the lookup is modal: the click returns
    // only after the dialog has closed, so nothing after it could drive the dialog.
    ui.expectModal(QStringLiteral("consulta_movimento_caixa"), [](QDialog* l) {
        ScreenDriver p(l);
        p.choose(QStringLiteral("cbo_campo"), QStringLiteral("Complemento"));
        p.choose(QStringLiteral("cbo_operador"), QStringLiteral("Semelhante"));
        p.replace(QStringLiteral("txt_condicao"), QStringLiteral("DINHEIRO Caixa de combustíveis")).enter();
        // Every composed shift's money is listed; the one just posted is the 850,00.
        auto* g = p.get<QTableWidget>(QStringLiteral("grid_consulta"));
        // Starting at -1 tells a missing entry from a match on row 0. The assertion leaves only
        // this handler, not the whole test.
        int linha = -1;
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 2)->text() == u"850,00") linha = r;
        ASSERT_GE(linha, 0);
        p.click(QStringLiteral("grid_consulta"), linha, 2);
        p.key(Qt::Key_Return);
    });
    c.click(QStringLiteral("cmd_pesquisa"));
    // The field groups its digits, so 1.234 becomes 1234 before it is compared with the plain
    // number from the grid.
    EXPECT_EQ(caixa->txt_numero_movimento->text().remove(u'.'), numero) << "shown with its thousands";
    EXPECT_EQ(caixa->txt_complemento->text(), QStringLiteral("DINHEIRO Caixa de combustíveis - Per.1"));
    c.click(QStringLiteral("cmd_sair"));
}

}  // namespace
