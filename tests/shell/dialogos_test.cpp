// The wait box, the important message and the option chooser.

#include "shell/kvt_dialogos.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

using kvt::Currency;
using namespace kvt::shell;
using kvt::test::ScreenDriver;

// Drives the dialogs as a user would and checks what they show, return and record. The message and
// the chooser take their input from the global gString, as fields closed by "|@|", so it must be
// filled before the dialog is built. The chooser also leaves its answer there, which makes the
// text afterwards as important as the dialog result. A ScreenDriver then supplies the clicks, keys
// and focus changes. The wait box works differently: it gets its texts and measures through a
// method call.
class Dialogos : public kvt::test::KvtDbTest {
protected:
    // The globals outlive a test, so they are cleared before it and again after it; a gString left
    // behind would become the next dialog's input.
    void SetUp() override { ResetaVariaveisGlobais(); }
    void TearDown() override { ResetaVariaveisGlobais(); }
    QList<QPair<int, QString>> auditoria()
    {
        QList<QPair<int, QString>> r;
        // Ordering by Codigo gives the rows a fixed sequence, which lets the tests check
        // operations by position.
        auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT Operacao, Observacao FROM Auditoria WHERE [Nome Interno do Programa] = ? ORDER BY Codigo"),
                                    {QStringLiteral("MensagemImportante")});
        for (; !rs.eof(); rs.moveNext()) r << qMakePair(rs.field("Operacao").toInt(), rs.field("Observacao").toString());
        return r;
    }
};

TEST_F(Dialogos, WaitBoxPlacesItsLabels)
{
    frmAguarde a;
    EXPECT_TRUE(a.lblTitulo->text().isEmpty());
    EXPECT_TRUE(a.lblMensagem->text().isEmpty());
    a.show();
    a.MostraMensagens(QStringLiteral("Processando estoque"), QStringLiteral("Produto 12"), Currency(1500),
                      Currency(3000), Currency(6000), Currency(2000));
    // These positions are read back as Currency in the form's own measure, while the widths below
    // are widget pixels.
    EXPECT_EQ(a.topoTitulo(), Currency(500));
    EXPECT_EQ(a.topoMensagem(), Currency(1200));
    EXPECT_EQ(a.lblTitulo->text(), QStringLiteral("Processando estoque"));
    EXPECT_EQ(a.lblMensagem->text(), QStringLiteral("Produto 12"));
    EXPECT_EQ(a.lblTitulo->width(), 400);
    EXPECT_EQ(a.lblMensagem->width(), 400);
    a.Finaliza();
    EXPECT_FALSE(a.isVisible());
}

TEST_F(Dialogos, ImportantMessageMustBeReadBeforeGoingOn)
{
    // The first field becomes the heading and the second the body.
    gString = QStringLiteral("Atenção operador|@|Confira o troco antes de fechar o cupom e entregue o comprovante ao cliente.|@|");
    MensagemImportante m;
    ScreenDriver d(&m);
    kvt::test::expectAllHandlersWired(&m);
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Mensagem Importante!"));
    EXPECT_EQ(m.lblTitulo->text(), QStringLiteral("Atenção operador"));
    EXPECT_TRUE(m.txtMensagem->toPlainText().startsWith(QStringLiteral("Confira o troco")));
    // The dialog empties the global once it has read it, so the text cannot reach a later dialog.
    EXPECT_TRUE(gString.isEmpty());
    EXPECT_FALSE(m.cmdContinuar->isEnabled());
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtMensagem"));   // the activation's focus

    // Ticking the box enables the button and moves the focus to it; unticking must disable it
    // again, so agreement can be withdrawn.
    d.click(QStringLiteral("chkConcordo"));
    EXPECT_TRUE(m.cmdContinuar->isEnabled());
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmdContinuar"));
    d.click(QStringLiteral("chkConcordo"));
    EXPECT_FALSE(m.cmdContinuar->isEnabled());
    d.click(QStringLiteral("cmdContinuar"));   // disabled: nothing happens
    EXPECT_TRUE(m.isVisible());
    // The box was left unticked above, so Space ticks it again and follows the same path as the
    // mouse. Enter then works because the focus has moved to the button.
    d.focus(QStringLiteral("chkConcordo")).key(Qt::Key_Space);
    EXPECT_TRUE(m.chkConcordo->isChecked());
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmdContinuar"));
    d.enter();
    EXPECT_FALSE(m.isVisible());

    const auto rows = auditoria();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].first, 1);
    EXPECT_EQ(rows[1].first, 22);
    // The audit note keeps only the first 40 characters of the message, which is why it ends in a
    // space after "cupom".
    EXPECT_EQ(rows[1].second, QStringLiteral("Confira o troco antes de fechar o cupom "));
    EXPECT_EQ(rows[2].first, 10);
    EXPECT_EQ(rows[3].first, 11);
}

TEST_F(Dialogos, ImportantMessageWithNothingToSayCanBeLeftAtOnce)
{
    MensagemImportante m;
    ScreenDriver d(&m);
    // With gString empty there is nothing to agree to, so the button works without the tick.
    EXPECT_TRUE(m.cmdContinuar->isEnabled());
    d.click(QStringLiteral("cmdContinuar"));
    EXPECT_FALSE(m.isVisible());
    // One row fewer than the four written when there was a message to read.
    ASSERT_EQ(auditoria().size(), 3);
}

TEST_F(Dialogos, OptionChooserWithTwoOptionsOfOneCode)
{
    // After the heading come the number of options and then pairs of code and name. Both options
    // carry code 1, so only the name in the answer tells them apart.
    gString = QStringLiteral("Selecione a forma de pagamento!|@|2|@|1|@|DINHEIRO|@|1|@|BANCO|@|");
    opcaoGeral o;
    ScreenDriver d(&o);
    kvt::test::expectAllHandlersWired(&o);
    EXPECT_EQ(o.windowTitle(), QStringLiteral("Escolha a Opção"));
    EXPECT_EQ(o.lblObservacao->text(), QStringLiteral("Selecione a forma de pagamento!"));
    EXPECT_EQ(o.cboOpcao->currentText(), QStringLiteral("DINHEIRO"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cboOpcao"));   // the activation's focus
    d.choose(QStringLiteral("cboOpcao"), QStringLiteral("BANCO")).enter();
    EXPECT_FALSE(o.isVisible());
    EXPECT_EQ(o.result(), QDialog::Accepted);
    EXPECT_EQ(gString, QStringLiteral("1|@|BANCO|@|"));
}

TEST_F(Dialogos, OptionChooserPreselectsTheThirdAndClosingReturnsIt)
{
    gString = QStringLiteral("Escolha o veículo|@|3|@|10|@|CARRO|@|20|@|MOTO|@|30|@|CAMINHÃO|@|");
    opcaoGeral o;
    ScreenDriver d(&o);
    // With these three options the list opens on the third, whereas the pair in the test before
    // opens on its first.
    EXPECT_EQ(o.cboOpcao->currentText(), QStringLiteral("CAMINHÃO"));
    d.close();   // the window's close box
    EXPECT_EQ(o.result(), QDialog::Rejected);
    // Closing by the window's box is a rejection, yet the option shown is still returned in
    // gString. A caller has to look at the result as well to know the difference.
    EXPECT_EQ(gString, QStringLiteral("30|@|CAMINHÃO|@|"));
}

// The chooser's buttons: Ok takes the option shown, Cancelar and Esc leave without one.
TEST_F(Dialogos, OptionChooserOkTakesTheOptionCancelAndEscLeaveWithout)
{
    const QString lista = QStringLiteral("Selecione a Rede!|@|2|@|1|@|REDECARD|@|2|@|VISANET|@|");
    {
        // Filled anew for each dialog, because the chooser replaces the list with its answer.
        gString = lista;
        opcaoGeral o;
        ScreenDriver d(&o);
        d.choose(QStringLiteral("cboOpcao"), QStringLiteral("VISANET")).click(QStringLiteral("cmdOk"));
        EXPECT_FALSE(o.isVisible());
        EXPECT_FALSE(o.cancelado());
        EXPECT_EQ(o.result(), QDialog::Accepted);
        EXPECT_EQ(gString, QStringLiteral("2|@|VISANET|@|"));
    }
    for (const bool esc : {false, true}) {
        gString = lista;
        opcaoGeral o;
        ScreenDriver d(&o);
        if (esc)
            d.key(QStringLiteral("cboOpcao"), Qt::Key_Escape);
        else
            d.click(QStringLiteral("cmdCancelar"));
        EXPECT_FALSE(o.isVisible()) << (esc ? "Esc" : "Cancelar");
        EXPECT_TRUE(o.cancelado());
        EXPECT_EQ(o.result(), QDialog::Rejected);
        // Unlike the close box, Cancelar and Esc leave gString empty, and cancelado() reports
        // them.
        EXPECT_TRUE(gString.isEmpty());
    }
}

TEST_F(Dialogos, OptionChooserLongCodesBecomeOddNumbers)
{
    gString = QStringLiteral("Selecione a Empresa para Conexão!|@|3|@|SERVIDOR01|@|Matriz|@|SERVIDOR02|@|Filial|@|"
                             "SERVIDOR03|@|Loja|@|");
    opcaoGeral o;
    ScreenDriver d(&o);
    EXPECT_EQ(o.windowTitle(), QStringLiteral("Conexão Multi-Empresa"));
    // These codes are words, so the items carry numbers instead: the place of the code among the
    // fields after the count. Codes and names alternate, which puts the codes at 1, 3 and 5;
    // "Filial" is therefore answered as 3.
    const int esperados[] = {1, 3, 5};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(o.cboOpcao->itemData(i).toInt(), esperados[i]);
    d.choose(QStringLiteral("cboOpcao"), QStringLiteral("Filial")).close();
    EXPECT_EQ(gString, QStringLiteral("3|@|Filial|@|"));
}

TEST_F(Dialogos, OptionChooserWithoutAListAnswersEmpty)
{
    opcaoGeral o;
    ScreenDriver d(&o);
    // Without input the label keeps its own initial text and the list stays empty; Enter must
    // still close the dialog.
    EXPECT_EQ(o.lblObservacao->text(), QStringLiteral("Observação"));
    EXPECT_EQ(o.cboOpcao->count(), 0);
    d.key(QStringLiteral("cboOpcao"), Qt::Key_Return);
    EXPECT_FALSE(o.isVisible());
    EXPECT_TRUE(gString.isEmpty());
}

TEST_F(Dialogos, OptionChooserThroughTheModalLayer)
{
    gString = QStringLiteral("Escolha|@|1|@|7|@|ÚNICA|@|");
    // Registered before ShowModal, which returns only once the dialog has closed; the callback
    // plays the user while it is open.
    ui.expectModal(QStringLiteral("opcaoGeral"), [](QDialog* o) {
        ScreenDriver(o).enter();
    });
    opcaoGeral o;
    EXPECT_EQ(kvt::ui::ShowModal(&o), QDialog::Accepted);
    EXPECT_EQ(gString, QStringLiteral("7|@|ÚNICA|@|"));
}

}  // namespace
