// The station's own cheques as the manager runs them from the program's start on the demo
// installation: a cheque registered and printed from the Movimentação menu, found again through
// the register's lookup, and the month's cheques in the report of the Relatórios menu.

#include "app/telas.h"
#include "instalacao_demo.h"
#include "platform/printer.h"
#include "shell/frm_preview.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;

namespace {

// Drives the station's own cheque screens from the main window and checks the outcome in the
// fields, the Cheque_Folha table, the printer log and the preview text. Each test calls entra
// first, which starts the program, and then abre, which finds a menu item by its caption and hands
// back the screen it opened. Answers to dialogs are queued on ui before the click or key that
// raises them. The clock stands at 15/06/2024 and SetUp copies the demo installation anew for each
// test, so cheque numbers and row counts don't carry over from one test to the other.
class ChequesPrograma : public ProgramaDemoTest {
protected:
    DriveRoot root;
    SetClock clock{2024, 6, 15};
    ScriptedUi ui;
    QTemporaryDir saida;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;

    void SetUp() override { InstalacaoDemo::copiaPara(root.path()); }
    void TearDown() override
    {
        // A failed ASSERT leaves the test body early, so screens may still be open here. They are
        // hidden first, then the main window is destroyed, and only then is the program's state
        // reset.
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        janela.reset();
        InstalacaoDemo::reiniciaPrograma();
    }

    // Queues the user's login before building the main window; gNomeUsuario is checked straight
    // afterwards, so the login must be over when the constructor returns. The window stays with
    // the fixture, and the driver returned merely points at it, so the driver must not be used
    // after TearDown.
    std::unique_ptr<ScreenDriver> entra()
    {
        InstalacaoDemo::esperaInicio(ui, QStringLiteral("GERENCIA"), QStringLiteral("3333"));
        janela = std::make_unique<kvt::shell::menu_personalizado>();
        auto d = std::make_unique<ScreenDriver>(janela.get());
        EXPECT_EQ(gNomeUsuario, QStringLiteral("GERENCIA"));
        // aceitaImpressora only presses OK on the printer choice, so the PDF device has to be the
        // current printer before a test prints.
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        return d;
    }
    // Returns the open screen, or nullptr after recording a failure; callers therefore need their
    // own ASSERT_TRUE before using it.
    QWidget* abre(ScreenDriver& dw, QMenu* menu, const std::vector<QAction*>& itens, const QString& texto,
                  const QString& tela)
    {
        QAction* item = nullptr;
        // Captions carry & as the mnemonic mark, so it is removed before comparing. Should two
        // items share a caption, the last one wins.
        for (QAction* a : itens)
            if (a->text().remove(u'&') == texto) item = a;
        if (!item) {
            ADD_FAILURE() << "no menu item " << texto.toStdString();
            return nullptr;
        }
        dw.menu(menu, item);
        // The object name alone isn't enough: a screen already closed may still be listed among
        // the top-level widgets, hence the visibility test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == tela) return w;
        ADD_FAILURE() << tela.toStdString() << " is not open";
        return nullptr;
    }
    // The clerk keeps the PDF printer on the printer choice.
    void aceitaImpressora()
    {
        ui.expectModal(QStringLiteral("escolha_impressora"), [](QDialog* tela) {
            ScreenDriver(tela).click(QStringLiteral("cmd_ok"));
        });
    }
};

TEST_F(ChequesPrograma, TheManagerRegistersPrintsAndFindsACheque)
{
    auto dw = entra();
    ASSERT_TRUE(dw);
    QWidget* tela = abre(*dw, janela->mnu_movimentacao, janela->mnu_movimentacao_item,
                         QStringLiteral("Emissão de Cheques"), QStringLiteral("frm_emissao_cheques_folhas"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_numero"))->text(), QStringLiteral("001207")) << "the last cheque";

    // The screen opened on 001207, so the new cheque must be offered the next number, 001208, once
    // the account is chosen.
    d.click(QStringLiteral("cmd_novo")).choose(QStringLiteral("cbo_conta"), QStringLiteral("BANCO DO BRASIL")).enter();
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_numero"))->text(), QStringLiteral("001208"));
    d.replace(QStringLiteral("txt_valor"), QStringLiteral("980,00")).enter();
    d.choose(QStringLiteral("cbo_favorecido"), QStringLiteral("SANEAMENTO DE GOIAS")).enter();
    d.replace(QStringLiteral("txt_historico"), QStringLiteral("AGUA DE JUNHO")).enter();
    d.click(QStringLiteral("opt_folha")).click(QStringLiteral("cmd_ok"));
    // Read from the table rather than the screen, to prove the cheque was saved. No due date was
    // typed, so the one stored must be the fixed clock's day.
    const auto rs = gConexao->AbreRecordset(QStringLiteral(
        "SELECT Valor, Nome, Situacao, [Tipo do Cheque], [Data de Vencimento] FROM Cheque_Folha WHERE Empresa = 1 AND Numero = '001208'"));
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.at(0, 0).toCurrency().toPlainString(), QStringLiteral("980"));
    EXPECT_EQ(rs.at(0, 1).toString(), QStringLiteral("SANEAMENTO DE GOIAS"));
    EXPECT_EQ(rs.at(0, 2).toString(), QStringLiteral("A"));
    EXPECT_EQ(rs.at(0, 3).toInt(), 1);
    EXPECT_EQ(rs.at(0, 4).toDate(), QDate(2024, 6, 15));

    // Printed on layout 1 of the station, to a PDF file.
    ui.expectMessage(QStringLiteral("Deseja Cruzar este cheque?"), kvt::ui::vbYes);
    // The crossing question, the printer choice and the file name are all queued before
    // cmd_imprimir, since the click runs through them before it returns.
    aceitaImpressora();
    const QString pdf = saida.filePath(QStringLiteral("cheque.pdf"));
    ui.expectFile(pdf);
    d.click(QStringLiteral("cmd_imprimir"));
    EXPECT_TRUE(QFile::exists(pdf));
    // The payee is matched with both quotes, as a whole printed text. The amount in words has only
    // its opening quote, so whatever follows "Reais" is left open.
    EXPECT_TRUE(Printer().operationLog().contains(QStringLiteral("\"SANEAMENTO DE GOIAS\"")));
    EXPECT_TRUE(Printer().operationLog().contains(QStringLiteral("\"( Novecentos e Oitenta Reais")));

    // Found again through the lookup among the month's cheques of every situation.
    d.click(QStringLiteral("cmd_primeiro"));
    // The screen has just been moved to the first cheque, so 001208 showing afterwards can only
    // come from the lookup.
    ui.expectModal(QStringLiteral("consulta_cheque_folha"), [](QDialog* c) {
        ScreenDriver l(c);
        l.click(QStringLiteral("opt_todos")).replace(QStringLiteral("txt_condicao"), QStringLiteral("01/05/2024"));
        l.key(Qt::Key_F11);
        auto* grade = l.get<QTableWidget>(QStringLiteral("grid_consulta"));
        // The demo holds 7 cheques from 01/05/2024 on, the number the report test totals, and the
        // one registered above makes 8.
        EXPECT_EQ(grade->rowCount(), 8);
        // Ctrl+End goes to the last row, where the new cheque is expected, and Return takes it
        // back to the screen.
        l.focus(QStringLiteral("grid_consulta")).key(Qt::Key_End, Qt::ControlModifier).key(Qt::Key_Return);
    });
    d.click(QStringLiteral("cmd_pesquisa"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_numero"))->text(), QStringLiteral("001208"));
    d.click(QStringLiteral("cmd_sair"));
}

TEST_F(ChequesPrograma, TheMonthsChequesInTheReport)
{
    auto dw = entra();
    ASSERT_TRUE(dw);
    QWidget* tela = abre(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item,
                         QStringLiteral("Relação dos Cheques (Avulso)"), QStringLiteral("relatorio_cheque_folha"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    d.type(QStringLiteral("msk_data_inicial"), QStringLiteral("01052024")).enter();
    // Enter has moved the focus to the final date, so the digits go to the focused field without
    // naming it.
    d.typeHere(QStringLiteral("30062024")).enter();
    d.click(QStringLiteral("opt_todos"));
    aceitaImpressora();
    QString texto;
    // The handler runs inside the F9 call below, so texto is filled by the time that call returns.
    // The text is copied before cmd_sair closes the preview.
    ui.expectModal(QStringLiteral("frm_preview"), [&texto](QDialog* p) {
        ScreenDriver m(p);
        texto = p->findChild<QPlainTextEdit*>(QStringLiteral("rtf_texto"))->toPlainText();
        m.click(QStringLiteral("cmd_sair"));
    });
    d.key(Qt::Key_F9);
    EXPECT_TRUE(texto.contains(QStringLiteral("Relação dos Cheques (Avulso)"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Todos os Cheques")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total: 7 cheque(s)")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Cancelado")));
    d.click(QStringLiteral("cmd_sair"));
}

}  // namespace
