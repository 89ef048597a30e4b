// The cheques the station receives, as the forecourt operator enters them from the program's
// start on the demo installation: a post-dated cheque from the Movimentação menu with its entry in
// the forecourt cash, and an at-sight cheque of the same shift.

#include "instalacao_demo.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;

namespace {

// Enters a post-dated and an at-sight cheque as the forecourt operator, by keyboard as far as
// possible, and checks the fields, the focus and the database after each. The login is queued
// before the main window is built, and abreMovimentacao then opens each screen by its menu
// caption. The post-dated cheque must also appear in MovimentoCaixaPista, while the at-sight one
// is checked by the shift's total and the table's row count. Both belong to shift 2 of 14/06,
// although the clock stands at 15/06.
class ChequesRecebidosPrograma : public ProgramaDemoTest {
protected:
    DriveRoot root;
    SetClock clock{2024, 6, 15};
    ScriptedUi ui;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;

    void SetUp() override { InstalacaoDemo::copiaPara(root.path()); }
    void TearDown() override
    {
        // Screens left by an ASSERT that ended the test early are hidden before the main window is
        // destroyed; the program's state is reset last.
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        janela.reset();
        InstalacaoDemo::reiniciaPrograma();
    }
    // Finds the item by its caption without the & mark, and the screen by object name among the
    // visible top-level widgets. On failure it records why and returns nullptr, so callers assert
    // the result.
    QWidget* abreMovimentacao(ScreenDriver& dw, const QString& texto, const QString& tela)
    {
        QAction* item = nullptr;
        for (QAction* a : janela->mnu_movimentacao_item)
            if (a->text().remove(u'&') == texto) item = a;
        if (!item) {
            ADD_FAILURE() << "no menu item " << texto.toStdString();
            return nullptr;
        }
        dw.menu(janela->mnu_movimentacao, item);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == tela) return w;
        ADD_FAILURE() << tela.toStdString() << " is not open";
        return nullptr;
    }
};

TEST_F(ChequesRecebidosPrograma, TheOperatorEntersAPostDatedAndAnAtSightChequeOfTheShift)
{
    InstalacaoDemo::esperaInicio(ui, QStringLiteral("OPERACAO"), QStringLiteral("4444"));
    janela = std::make_unique<kvt::shell::menu_personalizado>();
    ScreenDriver dw(janela.get());
    QWidget* tela = abreMovimentacao(dw, QStringLiteral("Cheques Pré-Datados"), QStringLiteral("movimento_cheque"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_emitente"))->text(), QStringLiteral("TRANSPORTES ARAGUAIA LTDA"));
    d.click(QStringLiteral("cmd_novo"));
    // The shift after the last cheque's: yesterday's second.
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtDataEmissao"))->text(), QStringLiteral("14/06/2024"));
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_periodo"))->currentText(), QStringLiteral("2"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtValor"));
    // The amount and due date are typed wherever the focus is, relying on Enter to move on;
    // 14072024 stands for 14/07/2024.
    d.typeHere(QStringLiteral("420")).enter().typeHere(QStringLiteral("14072024")).enter();
    // A drawer who paid with a cheque before: the CNPJ brings the bank data back.
    d.typeHere(QStringLiteral("99111333000155")).enter();
    // With the bank data filled in from the drawer's earlier cheque, the focus skips those fields
    // and waits at the one thing that is new, the cheque number.
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_cheque"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_conta"))->text(), QStringLiteral("4512301"));
    d.typeHere(QStringLiteral("000873")).enter();
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_emitente"))->text(), QStringLiteral("TRANSPORTES ARAGUAIA LTDA"));
    d.enter().enter().typeHere(QStringLiteral("1")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    d.key(Qt::Key_F11);
    // The entry is searched by the cheque's issue day, 14/06, not by the clock's day; posted under
    // 15/06 it would not be found.
    const auto rs = gConexao->AbreRecordset(QStringLiteral(
        "SELECT Valor, Complemento, [Numero da Conta Debito], [Dados Interno], Periodo, [Codigo do Usuario] FROM MovimentoCaixaPista"
        " WHERE Empresa = 1 AND Data = ? AND [Numero do Documento] = '000873'"),
        {QDate(2024, 6, 14)});
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.at(0, 0).toCurrency().toPlainString(), QStringLiteral("420"));
    EXPECT_EQ(rs.at(0, 1).toString(), QStringLiteral("TM:1 P:2 TRANSPORTES ARAGUAIA LTDA"));
    EXPECT_EQ(rs.at(0, 2).toString(), QStringLiteral("112020001")) << "the integration's cheques account";
    // Holds the account number 4512301, which was never typed: it came from the CNPJ, so this also
    // shows that the recalled data was saved.
    EXPECT_EQ(rs.at(0, 3).toString(), QStringLiteral("CHPRE|@|4512301|@|"));
    EXPECT_EQ(rs.at(0, 5).toInt(), 4);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtValor")) << "the next cheque of the shift";
    // F12 ends the run of new cheques first, and only then is the screen closed with cmd_sair.
    d.key(Qt::Key_F12);
    d.click(QStringLiteral("cmd_sair"));

    tela = abreMovimentacao(dw, QStringLiteral("Cheques à Vista"), QStringLiteral("movimento_cheque_avista"));
    ASSERT_TRUE(tela);
    ScreenDriver a(tela);
    a.key(Qt::Key_F2);
    EXPECT_EQ(a.get<QComboBox>(QStringLiteral("cbo_periodo"))->currentText(), QStringLiteral("2"));
    // F11 saves the 60 and the screen stays ready for another cheque, so F12 is needed to leave
    // the entry.
    a.typeHere(QStringLiteral("60")).key(Qt::Key_F11).key(Qt::Key_F12);
    EXPECT_EQ(a.get<QLabel>(QStringLiteral("lbl_total"))->text(), QStringLiteral("60,00"));
    // The total shows only the new 60,00, yet the station has two rows: the demo's own at-sight
    // cheque and this one.
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cheque_Avista WHERE Empresa = 1")).toInt(), 2);
    a.click(QStringLiteral("cmd_sair"));
}

}  // namespace
