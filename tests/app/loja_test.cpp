// The shop till as a clerk runs it, from the program's start on the demo installation: the main
// window's login, "Venda de Conveniência" and "Pedido de Compra" chosen from the menu, the operator's
// login at the till, the till's latest sale on the screen and the next number proposed, the cash
// opening with its request to the companion program, the next cash shift, and the barcode lookup;
// a sale of a barcode and a scale label closed in cash, the drawer opened by the printer.

#include "app/telas.h"
#include "convenience/venda_conveniencia.h"
#include "demo/demo_data.h"
#include "devices/fiscal_printer_sim.h"
#include "platform/clock.h"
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

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

using namespace kvt::test;

namespace {

// The clerk: answers the questions named by the test, OK to the rest; logs in to the program;
// no other modal screen is expected.
class Balconista : public kvt::ui::Ui {
public:
    // Texts of the messages shown, in order, including those that came up inside a transaction,
    // since messageInTransaction passes them on to messageBox.
    QStringList mensagens;
    // Searched from the front, so when two parts fit the same message the one queued first answers
    // it and the other waits for a later message.
    std::vector<std::pair<QString, int>> respostas;          // text part -> answer, used once each
    QString usuario, senha;
    // In the order-cancellation screen: the row whose Situação the clerk types "X" (none: -1), and
    // the justification typed for it.
    int linhaCancelada = -1;
    QString justificativa;

    // The program reaches its user through the installed interface, so this object has to exist
    // before any window is built and outlive the last one that may ask something.
    Balconista() { kvt::ui::install(this); }
    ~Balconista() override { kvt::ui::install(nullptr); }

    int messageBox(const QString& text, int style, const QString&) override
    {
        mensagens << text;
        // Takes the first queued answer whose part occurs in the text. The answer is copied out
        // before the erase, because erasing invalidates the iterator, and the return leaves the
        // loop at once.
        for (auto it = respostas.begin(); it != respostas.end(); ++it)
            if (text.contains(it->first)) {
                const int r = it->second;
                respostas.erase(it);
                return r;
            }
        // The low three bits of the style hold the button set; the icon and default-button flags
        // lie above them. An unscripted Yes/No question gets No, so a test must queue every Yes it
        // depends on.
        return (style & 7) == kvt::ui::vbYesNo ? kvt::ui::vbNo : kvt::ui::vbOK;
    }
    int messageInTransaction(const QString& text, int style, const QString& title) override
    {
        // Marks the test as failed but still answers, so the transaction can run to its end and
        // the test can go on.
        ADD_FAILURE() << "message while a transaction is open: " << text.toStdString();
        return messageBox(text, style, title);
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return QString(); }
    QString openFile(const QString&, const QString&, const QString&) override { return QString(); }
    QString saveFile(const QString&, const QString&, const QString&) override { return QString(); }
    void setBusy(bool) override {}
    int showModal(QDialog* tela) override
    {
        const QString nome = tela->objectName();
        if (nome == u"splash") {
            ScreenDriver d(tela);
            // Fires the splash's timers by hand instead of waiting for them. Each round looks the
            // timers up again, and the loop ends when the splash hides or after 20 rounds, so a
            // splash that never closes cannot hang the test.
            for (int i = 0; i < 20 && tela->isVisible(); ++i)
                for (kvt::Timer* t : tela->findChildren<kvt::Timer*>()) t->fire();
            ScreenDriver::settle();
            return tela->result();
        }
        if (nome == u"frm_identificacao") {
            ScreenDriver login(tela);
            login.choose(QStringLiteral("dtcbo_usuario"), usuario).type(QStringLiteral("txt_senha"), senha).enter();
            // A login that was accepted has already closed the screen. If it is still visible
            // after Enter the login was refused, and rejecting it lets the caller go on with a
            // refusal instead of waiting.
            if (tela->isVisible()) tela->reject();
            return tela->result();
        }
        if (nome == u"cancelamento_venda_conveniencia" && linhaCancelada >= 0) {
            ScreenDriver pedido(tela);
            // The row is reset to -1 before the click is made, so it serves one opening of the
            // screen; a second opening falls through to the unexpected-screen failure. Column 9 is
            // the cell where the X is typed.
            pedido.click(QStringLiteral("fgd_composicao_caixa"), std::exchange(linhaCancelada, -1), 9)
                .typeHere(QStringLiteral("X"))
                .enter();
            pedido.click(QStringLiteral("cmd_sair"));
            return tela->result();
        }
        if (nome == u"MovimentoJustificativa" && !justificativa.isEmpty()) {
            ScreenDriver j(tela);
            // The text is emptied as it is taken, which limits it to one use and lets the test see
            // afterwards that the justification was asked for.
            j.type(QStringLiteral("txtJustificativa"), std::exchange(justificativa, QString())).enter();
            j.click(QStringLiteral("cmd_ok"));
            return tela->result();
        }
        // A screen nobody scripted is reported and closed as rejected, so the test fails with the
        // screen's name instead of blocking on it.
        ADD_FAILURE() << "unexpected modal screen " << nome.toStdString();
        return QDialog::Rejected;
    }
};

// Starts the whole program for each test on its own copy of the demo. The members are declared in
// order of dependence: folder, clock and clerk come before the window that needs them, and the
// driver comes after the window it drives.
class ProgramaLoja : public ProgramaDemoTest {
protected:
    DriveRoot root;
    // Stands still at 17:30 on 15/06/2024; the titles, the dates in the queries and the companion
    // program's request in the tests below all rest on that day.
    SetClock clock{2024, 6, 15, 17, 30, 0};
    Balconista ui;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;
    std::unique_ptr<ScreenDriver> principal;

    void SetUp() override
    {
        // The files must be in place and the clerk must know the login before the window is
        // constructed, because the constructor itself runs the start-up, splash and login
        // included. The connection is therefore already open when the assertions below look at it.
        InstalacaoDemo::copiaPara(root.path());
        // The manager of the first station.
        const auto& u = kvt::demo::usuariosDemo().at(2);
        ui.usuario = u.nome;
        ui.senha = u.senha;
        janela = std::make_unique<kvt::shell::menu_personalizado>();
        principal = std::make_unique<ScreenDriver>(janela.get());
        ASSERT_TRUE(gConexao);
        ASSERT_EQ(gEmpresa, 1);
    }
    void TearDown() override
    {
        // Screens opened from the menu are top-level windows, so they are hidden first. The driver
        // then goes before the window it points to, and the program's state is reset only when
        // both are gone.
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        principal.reset();
        janela.reset();
        InstalacaoDemo::reiniciaPrograma();
    }

    QAction* item(const std::vector<QAction*>& itens, const QString& texto)
    {
        // Menu texts carry an ampersand before the shortcut letter, so it is stripped before
        // comparing. QAction::text returns a copy, and the menu itself stays as it was.
        for (QAction* a : itens)
            if (a->text().remove(u'&') == texto) return a;
        ADD_FAILURE() << "menu item " << texto.toStdString() << " missing";
        return nullptr;
    }
    // The shop screen the menu opened.
    kvt::convenience::TelaVendaConveniencia* abre(const QString& menu, const QString& nome)
    {
        // Picks the item by its visible text, then looks for the opened screen by object name
        // among the visible top-level windows. It returns null when the item is missing, when no
        // such screen is visible or when the screen is of another class, so callers assert the
        // result.
        QAction* a = item(janela->mnu_movimentacao_item, menu);
        if (!a) return nullptr;
        principal->menu(janela->mnu_movimentacao, a);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == nome) return qobject_cast<kvt::convenience::TelaVendaConveniencia*>(w);
        ADD_FAILURE() << nome.toStdString() << " did not open";
        return nullptr;
    }
};

TEST_F(ProgramaLoja, ShopTillFromTheMenu)
{
    auto* t = abre(QStringLiteral("Venda de Conveniência"), QStringLiteral("MovimentoVendaConveniencia2"));
    ASSERT_TRUE(t);
    ScreenDriver d(t);
    // The till is the demo's printer 1 on island 1; its latest sale (yesterday's number 2) is shown.
    EXPECT_EQ(t->caixa().origem, "CON01");
    EXPECT_TRUE(t->textoVenda().contains(u"Número do Pedido: 002"_qs));
    d.type(QStringLiteral("txt_funcionario_ponto"), QStringLiteral("2")).enter();
    d.type(QStringLiteral("txt_senha_ponto"), QStringLiteral("2222")).enter();
    EXPECT_FALSE(t->frm_ponto->isVisible());
    // The latest sale on the screen is number 2, so the till proposes 2 + 1 = 3.
    EXPECT_EQ(t->txt_numero_cupom->text(), "3");
    EXPECT_EQ(t->windowTitle(), "Venda de Conveniência - MARIA APARECIDA SOUZA | Caixa: 1 Em: 15/06/2024");

    // The cash of the shift is opened and the companion program asked for its entries.
    ui.respostas.push_back({QStringLiteral("Deseja abrir agora?"), kvt::ui::vbYes});
    // The question comes up during the click, so its Yes had to be queued beforehand; otherwise
    // the clerk would answer No and no opening would be written.
    d.click(QStringLiteral("cmdCaixa"));
    EXPECT_EQ(gConexao->ExecutaEscalar("SELECT COUNT(*) FROM AberturaCaixa WHERE Empresa = 1 AND Ilha = 1 AND [Data Abertura] = ?",
                                       {kvt::clock::today()}).toInt(), 1);
    // The request is compared whole: six fields, each followed by the |@| separator, the last one
    // too. A change in order or a lost final separator shows up here.
    EXPECT_EQ(gStringChamada, "15/06/2024|@|1|@|1|@|1|@|2|@|NF|@|");

    // The next cash shift: the closing of period 1 and the window on period 2.
    ui.respostas.push_back({QStringLiteral("Deseja realmente fechar o caixa?"), kvt::ui::vbYes});
    d.click(QStringLiteral("cmd_fecha_caixa"));
    // The closing records 2, the last number sold, not the 3 that is only proposed for the next
    // sale.
    EXPECT_EQ(gConexao->ExecutaEscalar("SELECT [Numero do Cupom] FROM Fechamento_Caixa WHERE Empresa = 1 AND Periodo = 1").toInt(), 2);
    EXPECT_EQ(t->windowTitle(), "Venda de Conveniência - MARIA APARECIDA SOUZA | Caixa: 2 Em: 15/06/2024");

    ui.respostas.push_back({QStringLiteral("Deseja realmente sair da venda de conveniência?"), kvt::ui::vbYes});
    d.close();
    EXPECT_FALSE(t && t->isVisible());
}

TEST_F(ProgramaLoja, PurchaseOrderAndBarcodeLookupFromTheMenu)
{
    auto* t = abre(QStringLiteral("Pedido de Compra"), QStringLiteral("movimento_venda_conveniencia"));
    ASSERT_TRUE(t);
    {
        // This driver lives only inside the block, so it is gone before the lookup screen is
        // opened and driven.
        ScreenDriver d(t);
        d.type(QStringLiteral("txt_funcionario_ponto"), QStringLiteral("2")).enter();
        d.type(QStringLiteral("txt_senha_ponto"), QStringLiteral("2222")).enter();
        EXPECT_EQ(t->windowTitle(), "Pedido de Compra - MARIA APARECIDA SOUZA | Caixa: 1 Em: 15/06/2024");
        EXPECT_TRUE(t->textoVenda().contains(u"Cartão de Crédito"_qs));
        ui.respostas.push_back({QStringLiteral("Deseja realmente sair do pedido de compra?"), kvt::ui::vbYes});
        d.close();
    }

    // Reads the barcode from the demo's own row, so the lookup is tied to product 302 and not to a
    // barcode written into the test.
    const QString barra =
        gConexao->ExecutaEscalar("SELECT [Codigo de Barra] FROM Produto WHERE Codigo = 302").toString();
    QAction* a = item(janela->mnu_consulta_item, QStringLiteral("Produtos por Código de Barra"));
    ASSERT_TRUE(a);
    principal->menu(janela->mnu_consulta, a);
    // QPointer turns null if the dialog is destroyed, so the last check can accept a lookup that
    // was deleted as well as one that was only hidden.
    QPointer<QDialog> c;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == u"ConsultaProdutoCodigoBarra") c = qobject_cast<QDialog*>(w);
    ASSERT_TRUE(c);
    ScreenDriver d(c);
    d.type(QStringLiteral("txt_condicao"), barra).enter();
    EXPECT_EQ(d.get<QTableWidget>(QStringLiteral("MSFlexGrid"))->rowCount(), 1);
    // The first Enter ran the search, which left one row; this one chooses it. The lookup hands
    // its choice back in gString as the product code followed by the separator.
    d.enter();
    EXPECT_EQ(gString, "302|@|");
    EXPECT_TRUE(!c || !c->isVisible());
}

// A purchase order of a barcode and a scale label (the demo's cheese, 45,90 the kilo, a label of
// 22,95), closed in cash with change; F10 opens the drawer through the demo's printer.
TEST_F(ProgramaLoja, PurchaseOrderSoldAndClosedInCash)
{
    const QString barra = gConexao->ExecutaEscalar("SELECT [Codigo de Barra] FROM Produto WHERE Codigo = 302").toString();
    // The simulator's count is compared with this starting value instead of a fixed number, and
    // each reading goes through a new object.
    const int gavetas = kvt::devices::FiscalPrinterSim().drawerOpenings();
    auto* t = abre(QStringLiteral("Pedido de Compra"), QStringLiteral("movimento_venda_conveniencia"));
    ASSERT_TRUE(t);
    ScreenDriver d(t);
    d.type(QStringLiteral("txt_funcionario_ponto"), QStringLiteral("2")).enter();
    d.type(QStringLiteral("txt_senha_ponto"), QStringLiteral("2222")).enter();
    const QString numero = t->txt_numero_cupom->text();
    d.replace(QStringLiteral("txt_produto"), barra).tab();
    // The digits of the label contain 0304 and 2295, matching product 304 and its 22,95. At 45,90
    // the kilo that is 22,95 / 45,90 = 0,5 kg.
    d.replace(QStringLiteral("txt_produto"), QStringLiteral("2030400022952")).tab();
    // The label's 22,95 plus 3,50 for the barcode item gives 26,45. Both sides are Currency, so
    // the comparison is exact.
    EXPECT_EQ(gConexao->ExecutaEscalar("SELECT SUM([Valor Total]) FROM Movimento_Venda_Conveniencia WHERE [Numero do Cupom] = ?"
                                       " AND Data = ?",
                                       {numero.toInt(), QDate(2024, 6, 15)})
                  .toCurrency(),
              kvt::Currency::parse("26.45").value());
    d.key(QStringLiteral("txt_produto"), Qt::Key_F10);
    EXPECT_EQ(kvt::devices::FiscalPrinterSim().drawerOpenings(), gavetas + 1);
    d.focus(QStringLiteral("txt_valor_recebido")).typeHere(QStringLiteral("30")).enter();
    // 30,00 received less 26,45 leaves 3,55.
    EXPECT_EQ(t->lbl_valor_troco->text(), "3,55");
    d.click(QStringLiteral("cmd_ok2"));
    EXPECT_EQ(t->estadoVenda(), "F");
    EXPECT_TRUE(t->textoVenda().contains(u"QUEIJO MUSSARELA KG"_qs));
    // The sale has two lines, and both must carry the form of payment and the full 30 received,
    // not a share of it.
    EXPECT_EQ(gConexao->ExecutaEscalar("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Numero do Cupom] = ? AND"
                                       " Data = ? AND [Forma de Pagamento] = 1 AND [Valor Recebido] = 30",
                                       {numero.toInt(), QDate(2024, 6, 15)})
                  .toInt(),
              2);
    // The shift's product-sale entry and the shop's sub-stock.
    EXPECT_EQ(gConexao->ExecutaEscalar("SELECT Valor FROM MovimentoCaixaPista WHERE Empresa = 1 AND Data = ? AND"
                                       " Complemento = 'LUBRIFICANTES Per:1 Ilha:1 S.Est:2 T.Mov:1'",
                                       {QDate(2024, 6, 15)})
                  .toCurrency(),
              kvt::Currency::parse("26.45").value());
    // Half a kilo sold leaves 99,5, so the shop's sub-stock of the cheese stood at 100 before the
    // sale.
    EXPECT_EQ(gConexao->ExecutaEscalar("SELECT Quantidade FROM SubEstoque WHERE Empresa = 1 AND [Codigo do Produto2] = 304"
                                       " AND [Codigo do Tipo do SubEstoque] = 2")
                  .toCurrency(),
              kvt::Currency::parse("99.5").value());
    ui.respostas.push_back({QStringLiteral("Deseja realmente sair do pedido de compra?"), kvt::ui::vbYes});
    d.close();
}

// A sale closed at the shop till, then "Ca&ncela Pedido": the order-cancellation screen shows the
// shift's line, the clerk cancels it with a justification, and its stock and shift entry go back.
TEST_F(ProgramaLoja, ShopLineCancelledFromTheTill)
{
    const QString barra = gConexao->ExecutaEscalar("SELECT [Codigo de Barra] FROM Produto WHERE Codigo = 302").toString();
    // Queries the database at every call, so the same lambda gives the stock before the sale,
    // after it and after the cancellation.
    const auto subEstoque = [] {
        return gConexao->ExecutaEscalar("SELECT Quantidade FROM SubEstoque WHERE Empresa = 1 AND [Codigo do Produto2] = 302"
                                        " AND [Codigo do Tipo do SubEstoque] = 2")
            .toCurrency();
    };
    const kvt::Currency antes = subEstoque();
    auto* t = abre(QStringLiteral("Venda de Conveniência"), QStringLiteral("MovimentoVendaConveniencia2"));
    ASSERT_TRUE(t);
    ScreenDriver d(t);
    d.type(QStringLiteral("txt_funcionario_ponto"), QStringLiteral("2")).enter();
    d.type(QStringLiteral("txt_senha_ponto"), QStringLiteral("2222")).enter();
    const int numero = t->txt_numero_cupom->text().toInt();
    d.replace(QStringLiteral("txt_produto"), barra).tab();
    d.key(QStringLiteral("txt_produto"), Qt::Key_F10);
    d.click(QStringLiteral("cmd_ok2"));
    // The sale must be closed and one unit out of the sub-stock before anything is cancelled;
    // without that, finding the old quantity at the end would prove nothing.
    ASSERT_EQ(t->estadoVenda(), "F");
    ASSERT_EQ(subEstoque(), antes - kvt::Currency(1));

    // Row and justification are set before the click, because the cancellation and justification
    // screens both open and close within it.
    ui.linhaCancelada = 0;
    ui.justificativa = QStringLiteral("CLIENTE DESISTIU");
    d.click(QStringLiteral("cmdCancelaVenda"));
    // Both scripts used up shows that the two screens really appeared; the database checks below
    // then show what they did.
    EXPECT_EQ(ui.linhaCancelada, -1);
    EXPECT_TRUE(ui.justificativa.isEmpty());
    // The cancelled line stays in the table: it is flagged and joined to its justification, not
    // deleted.
    EXPECT_EQ(gConexao->ExecutaEscalar("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia v JOIN Movimento_Justificativa j"
                                       " ON j.Codigo = v.[Numero da Justificativa] WHERE v.[Numero do Cupom] = ? AND v.Data = ?"
                                       " AND v.[Item Cancelado] = 1 AND j.Justificativa = 'CLIENTE DESISTIU'",
                                       {numero, QDate(2024, 6, 15)})
                  .toInt(),
              1);
    EXPECT_EQ(subEstoque(), antes);
    // This was the shift's sole product sale, so its entry has to disappear, not stay with a value
    // of zero.
    EXPECT_EQ(gConexao->ExecutaEscalar("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Empresa = 1 AND Data = ? AND"
                                       " Complemento = 'LUBRIFICANTES Per:1 Ilha:1 S.Est:2 T.Mov:1'",
                                       {QDate(2024, 6, 15)})
                  .toInt(),
              0);
    ui.respostas.push_back({QStringLiteral("Deseja realmente sair da venda de conveniência?"), kvt::ui::vbYes});
    d.close();
}

}  // namespace
