// The fuelling notes of the credit customers as the manager settles them from the program's start
// on the demo installation: a note settled from the Movimentação menu, found again through the
// lookup of settled notes and reversed.

#include "instalacao_demo.h"
#include "receivables/baixa_nota_abastecimento.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;

namespace {

// Unlike a fixture that logs in during SetUp, this one only copies the demo; the test builds the
// window itself once it has scripted the login.
class NotasPrograma : public ProgramaDemoTest {
protected:
    DriveRoot root;
    SetClock clock{2024, 6, 15};
    ScriptedUi ui;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;

    void SetUp() override { InstalacaoDemo::copiaPara(root.path()); }
    void TearDown() override
    {
        // Hides the open screens before the main window is destroyed, and resets the program last,
        // so the next test starts without this one's windows.
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        janela.reset();
        InstalacaoDemo::reiniciaPrograma();
    }
    QAction* item(const std::vector<QAction*>& itens, const QString& texto)
    {
        for (QAction* a : itens)
            if (a->text().remove(u'&') == texto) return a;
        ADD_FAILURE() << "no menu item " << texto.toStdString();
        return nullptr;
    }
    // Counts the notes still to be settled. Settling takes a note out of this table and reversing
    // puts it back, so the count follows both steps.
    int abertas() { return gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento")).toInt(); }
};

TEST_F(NotasPrograma, TheManagerSettlesANoteFindsItAgainAndReversesIt)
{
    // The login must be scripted first, since constructing the main window on the next line
    // already asks for it.
    InstalacaoDemo::esperaInicio(ui, QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    janela = std::make_unique<kvt::shell::menu_personalizado>();
    ScreenDriver principal(janela.get());
    const int antes = abertas();
    ASSERT_GT(antes, 0) << "the demo has open notes";

    principal.menu(janela->mnu_movimentacao,
                   item(janela->mnu_movimentacao_item, QStringLiteral("Baixa de Notas de Abastecimento")));
    kvt::receivables::baixa_nota_abastecimento* tela = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("baixa_nota_abastecimento"))
            tela = qobject_cast<kvt::receivables::baixa_nota_abastecimento*>(w);
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    d.type(QStringLiteral("txt_cliente"), QStringLiteral("1")).enter();
    ASSERT_GE(tela->MSFlexGrid->rowCount(), 2);
    EXPECT_EQ(tela->MSFlexGrid->item(0, 0)->text(), QStringLiteral("09/06/2024"));
    // Enter on the grid loads the current note and switches the screen to mode 1, in which F11
    // below settles it.
    d.key(QStringLiteral("MSFlexGrid"), Qt::Key_Return);
    ASSERT_EQ(tela->modo(), 1);
    const QString nota = tela->lbl_numero_nota->text();
    d.key(Qt::Key_F11);
    EXPECT_EQ(abertas(), antes - 1);
    // This record is loaded before the reversal and kept, because its cash-book number is needed
    // at the end, when the settlement it came from has been reversed.
    cBaixaNotaAbastecimento b;
    ASSERT_TRUE(b.LocalizarUltimaBaixa(1));
    EXPECT_EQ(QString::number(b.NumeroNota), nota);
    EXPECT_GT(b.NumeroMovimentoFinanceiro, 0) << "posted to the cash book";

    // The lookup of settled notes opens on the settlement day's fuelling date; Enter on its row.
    ui.expectModal(QStringLiteral("consulta_baixa_nota"), [](QDialog* consulta) {
        ScreenDriver c(consulta);
        // Goes back to the start of the month, before the 09/06/2024 of the first note listed, so
        // that the search can reach notes fuelled earlier than the settlement.
        c.replace(QStringLiteral("txt_condicao"), QStringLiteral("01/06/2024"));
        c.key(Qt::Key_F11);
        c.key(QStringLiteral("MSFlexGrid1"), Qt::Key_Return);
    });
    // The lookup runs inside this click, so its handler had to be registered beforehand; on return
    // the chosen note is already on the screen.
    d.click(QStringLiteral("cmd_pesquisa"));
    EXPECT_EQ(tela->lbl_numero_nota->text(), nota);
    ui.expectMessage(QStringLiteral("Deseja realmente extornar esta baixa?"), kvt::ui::vbYes);
    d.click(QStringLiteral("cmd_extornar"));
    EXPECT_EQ(abertas(), antes);
    // The reversal must also take the posting out of the cash book, looked for under the number
    // saved above.
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Caixa WHERE Empresa = 1 AND [Numero do Movimento] = ?"),
                                       {b.NumeroMovimentoFinanceiro})
                  .toInt(),
              0);
    d.click(QStringLiteral("cmd_sair"));
}

}  // namespace
