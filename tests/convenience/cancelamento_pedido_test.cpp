// The order-cancellation screen: the lines of a shift of every till, a line of the opening till
// cancelled with a justification and returned, each edit one transaction of the line, its stock
// and its postings; a till killed at each statement of an edit, and two tills cancelling and
// returning lines of one shift at the same time.

#include "loja_fixture.h"

#include "../devices/child_process.h"
#include "convenience/cancelamento_pedido.h"
#include "platform/format.h"
#include "platform/net.h"
#include "pos_services/lancamentos_venda.h"
#include "records/cConfiguracao.h"
#include "records/cMovimentoLubrificante.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "records/movimenta_registro.h"
#include "support/caixas_filhos.h"
#include "support/livros.h"
#include "support/screen_driver.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTableWidget>
#include <csignal>
#include <gtest/gtest.h>
#include <vector>

using namespace kvt;
using namespace kvt::convenience;
using kvt::test::kLata;
using kvt::test::kSalgado;
using kvt::test::ScreenDriver;

namespace {

const QString kTurno = QStringLiteral("15/06/2024|@|1|@|7|@|2|@|CON03|@|");

// The order-cancellation screen opened with the five fields the till hands over.
std::unique_ptr<cancelamento_venda_conveniencia> telaPedido(const QString& campos = kTurno)
{
    gString = campos;
    auto c = std::make_unique<cancelamento_venda_conveniencia>();
    c->setAttribute(Qt::WA_DeleteOnClose, false);
    return c;
}

// The Situação cell of the row typed: "X" cancels the line, a blank returns it. The screen is
// active again after the justification dialog closed, as the window manager makes it.
void situacao(ScreenDriver& d, int linha, const QString& texto)
{
    d.form()->activateWindow();
    ScreenDriver::settle();
    d.click(QStringLiteral("fgd_composicao_caixa"), linha, 9).typeHere(texto).enter();
}

// What a shift's lines are: item cancelled and justification of every line, in order.
QString linhas(kvt::db::cConexao& c)
{
    const kvt::db::Recordset rs = c.AbreRecordset(
        "SELECT [Origem da Venda], [Numero do Cupom], Ordem, [Item Cancelado], [Cupom Cancelado],"
        "       CASE WHEN [Numero da Justificativa] > 0 THEN 1 ELSE 0 END"
        "  FROM Movimento_Venda_Conveniencia ORDER BY [Origem da Venda], [Numero do Cupom], Ordem");
    QStringList s;
    for (int r = 0; r < rs.count(); ++r)
        s << rs.at(r, 0).toString() + ':' + rs.at(r, 1).toString() + '.' + rs.at(r, 2).toString() + '=' +
                 rs.at(r, 3).toString() + rs.at(r, 4).toString() + rs.at(r, 5).toString();
    return s.join(' ');
}

// The company keeps its stock: cancellations give stock, ledger and product sale back.
void guardaEstoque()
{
    cConfiguracao configuracao;
    configuracao.Empresa = 1;
    configuracao.AtualizaEstoque = true;
    ASSERT_TRUE(configuracao.Incluir());
}

class CancelamentoPedidoTest : public kvt::test::LojaVendaTest {
protected:
    void SetUp() override
    {
        LojaVendaTest::SetUp();
        guardaEstoque();
    }
    // The till sells 10,00, 5,50 and 10,00 and closes the sale in cash.
    void vendeTres()
    {
        auto t = abre();
        ScreenDriver d(t.get());
        entra(d);
        le(d, kLata);
        le(d, kSalgado);
        le(d, kLata);
        fecha(d);
        d.click("cmd_ok2");
        sai(d, *t);
    }
};

// A discounted line and a plain one cancelled, then both returned: the ledger moves by what the
// line took both ways, the product-sale record of a line's whole quantity goes and comes back, and
// stock, sub-stock, ledger and product-sale sums end as sold. Leaving the editor unchanged, or
// the justification with "&Sair", changes nothing.
TEST_F(CancelamentoPedidoTest, LinesCancelledAndReturnedLeaveThePostingsAsSold)
{
    vendeTres();
    // Line 1's share of a closing discount, taken out of the postings by the closing's own step.
    db->ExecutaSQL("UPDATE Movimento_Venda_Conveniencia SET [Valor do Desconto] = 1 WHERE Ordem = 1");
    cMovimentoVendaConveniencia venda;
    ASSERT_TRUE(venda.LocalizarCodigo(1, 1, QDate(2024, 6, 15), 2, QStringLiteral("CON03"), 1));
    ASSERT_TRUE(kvt::pos_services::AbateDescontoVenda(kvt::pos_services::ContextoLoja(QStringLiteral("MovimentoVendaConveniencia2"), 2), venda));
    const QString vendido = postado();
    auto c = telaPedido();
    ScreenDriver d(c.get());
    kvt::test::expectAllHandlersWired(c.get());
    ASSERT_EQ(c->fgd_composicao_caixa->rowCount(), 3);
    EXPECT_EQ(c->fgd_composicao_caixa->item(0, 8)->text(), "9,00");
    EXPECT_EQ(c->lbl_total->text(), "24,50");
    EXPECT_EQ(c->msk_data->text(), "15/06/2024");
    EXPECT_EQ(c->cbo_periodo->currentText(), "1");

    d.click("fgd_composicao_caixa", 0, 9).enter().enter();   // the editor opened and left blank
    justifica(QString());
    situacao(d, 0, "X");
    EXPECT_EQ(c->fgd_composicao_caixa->item(0, 9)->text(), "Normal");
    EXPECT_EQ(postado(), vendido);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Auditoria WHERE [Nome Interno do Programa] = 'cancelamento_venda_conveniencia'"
                    " AND Operacao = 10"),
              0);

    justifica("AVARIA");
    situacao(d, 0, "X");
    justifica("PRECO ERRADO");
    situacao(d, 1, "x");
    EXPECT_EQ(linhas(db.con()), "CON03:1.1=101 CON03:1.2=101 CON03:1.3=000");
    EXPECT_EQ(texto("SELECT Formulario || '/' || [Codigo do Funcionario] FROM Movimento_Justificativa WHERE Justificativa = 'AVARIA'"),
              "cancelamento_venda_conveniencia/7");
    EXPECT_EQ(valor("SELECT Valor FROM MovimentoCaixaPista"), Currency(10));
    EXPECT_EQ(valor("SELECT Quantidade FROM SubEstoque WHERE [Codigo do Produto2] = 102"), Currency(50));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Lubrificante WHERE [Codigo do Produto2] = 102"), 0);
    EXPECT_EQ(valor("SELECT Quantidade FROM Movimento_Lubrificante WHERE [Codigo do Produto2] = 101"), Currency(1));
    EXPECT_EQ(c->lbl_total->text(), "10,00");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Auditoria WHERE [Nome Interno do Programa] = 'cancelamento_venda_conveniencia'"
                    " AND Operacao = 10"),
              4);

    situacao(d, 1, " ");
    situacao(d, 0, " ");
    EXPECT_EQ(postado(), vendido);
    EXPECT_EQ(linhas(db.con()), "CON03:1.1=000 CON03:1.2=000 CON03:1.3=000");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Justificativa"), 0);
    // The entry rewritten with the sum: new typing stamps, no alteration stamps.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE [Data da Alteracao] IS NULL AND [Data da Digitacao] = ?",
                    {QDate(2024, 6, 15)}),
              1);
    EXPECT_EQ(c->lbl_total->text(), "24,50");
    d.key("fgd_composicao_caixa", Qt::Key_F6);
    EXPECT_FALSE(c->isVisible());
}

// Two screens on one shift, the other at another workstation: a line it cancelled or returned
// after this grid showed it is refused here in the system's words and shown as stored; its value
// leaves (or comes back to) the shift's entry, the product-sale record and the stock once, and the
// justification typed here goes.
TEST_F(CancelamentoPedidoTest, ALineCancelledOrReturnedAtAnotherStationIsNotCancelledOrReturnedAgain)
{
    vendeTres();
    const QString vendido = postado();
    auto outra = db.another();
    ASSERT_TRUE(outra);
    for (const bool cancela : {true, false}) {
        SCOPED_TRACE(cancela ? "cancelled there first" : "returned there first");
        auto aqui = telaPedido();
        ScreenDriver d(aqui.get());
        {
            kvt::db::cConexao* propria = gConexao;
            gConexao = outra.get();
            auto la = telaPedido();
            ScreenDriver d2(la.get());
            if (cancela) justifica("AVARIA");
            situacao(d2, 0, cancela ? "X" : " ");
            gConexao = propria;
        }
        const QString depois = postado(), marcas = linhas(db.con());
        ASSERT_NE(depois, cancela ? vendido : QString());
        if (cancela) justifica("PRECO ERRADO");
        ui.expectMessage(kvt::records::TextoRegistroAlterado());
        situacao(d, 0, cancela ? "X" : " ");
        EXPECT_EQ(aqui->fgd_composicao_caixa->item(0, 9)->text(), cancela ? "Cancelado" : "Normal");
        EXPECT_EQ(postado(), depois);
        EXPECT_EQ(linhas(db.con()), marcas);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Justificativa"), cancela ? 1 : 0);
        kvt::test::ConfereLivros(db.con());
    }
    EXPECT_EQ(postado(), vendido);
}

// Another till's line is refused before any justification is asked; a failed product-sale step
// undoes the whole edit, the justification typed for it too; a shift without its ledger entry
// still cancels; a line cancelled only with its whole sale comes back taking its stock out and
// posts a new entry and product-sale record.
TEST_F(CancelamentoPedidoTest, RefusalsFailuresAndMissingPostings)
{
    vendeTres();
    auto outra = linha(1, 1, Currency(4));
    outra.OrigemVenda = QStringLiteral("CON04");
    grava(outra);
    auto soCupom = linha(2, 1, Currency(8), QDate(2024, 6, 15), 102);
    soCupom.CupomCancelado = true;
    soCupom.Operador = 9;
    soCupom.PrecoCusto = Currency(3);
    grava(soCupom);
    const QString vendido = postado();
    auto c = telaPedido();
    ScreenDriver d(c.get());
    ASSERT_EQ(c->fgd_composicao_caixa->rowCount(), 5);
    EXPECT_EQ(c->fgd_composicao_caixa->item(1, 9)->text(), "Normal");   // CON04 sorts among the lines of number 1
    EXPECT_EQ(c->lbl_total->text(), "29,50");
    const int outraLinha = [&] {
        for (int r = 0; r < 5; ++r)
            if (c->fgd_composicao_caixa->item(r, 8)->text() == u"4,00") return r;
        return -1;
    }();
    ASSERT_GE(outraLinha, 0);

    ui.expectMessage("Venda não Encontrada!");
    situacao(d, outraLinha, "X");
    EXPECT_EQ(c->fgd_composicao_caixa->item(outraLinha, 9)->text(), "Normal");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Justificativa"), 0);

    // A failed ledger or product-sale step is told in the screen's words and undoes the edit.
    const struct {
        const char* tabela;
        std::vector<const char*> mensagens;
    } falhas[] = {
        {"movimentocaixapista", {"Não foi possível alterar o movimento do caixa!", "Não foi possível integrar no caixa!"}},
        {"movimento_lubrificante", {"Não foi possível alterar o registro Venda Produto!"}},
    };
    for (const auto& f : falhas) {
        SCOPED_TRACE(f.tabela);
        recusaInclusoes(f.tabela, "UPDATE");
        justifica("TESTE");
        for (const char* m : f.mensagens) ui.expectMessage(QString::fromUtf8(m));
        situacao(d, 0, "X");
        EXPECT_EQ(postado(), vendido);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Justificativa"), 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Item Cancelado] = 1"), 0);
        EXPECT_EQ(c->fgd_composicao_caixa->item(0, 9)->text(), "Normal");
        retiraRecusa();
    }

    db->ExecutaSQL("DELETE FROM MovimentoCaixaPista");
    justifica("SEM CAIXA");
    situacao(d, 0, "X");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Item Cancelado] = 1"), 1);
    EXPECT_EQ(valor("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 101"), Currency(49));
    EXPECT_EQ(valor("SELECT [Valor Total] FROM Movimento_Lubrificante WHERE [Codigo do Produto2] = 101"), Currency(10));

    const int ultima = 4;
    ASSERT_EQ(c->fgd_composicao_caixa->item(ultima, 9)->text(), "Cancelado");
    situacao(d, ultima, " ");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Numero do Cupom] = 2 AND [Cupom Cancelado] = 0"
                    " AND [Item Cancelado] = 0"),
              1);
    EXPECT_EQ(valor("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 102"), Currency(48));
    EXPECT_EQ(valor("SELECT Valor FROM MovimentoCaixaPista"), Currency(8));
    EXPECT_EQ(texto("SELECT [Dados Interno] || '/' || Complemento FROM MovimentoCaixaPista"), "LUBRI|@|2|@|/LUBRIFICANTES Per:1 Ilha:2 S.Est:2 T.Mov:1");
    cMovimentoLubrificante v;
    ASSERT_TRUE(v.LocalizarCodigo(1, QDate(2024, 6, 15), 1, 2, 1, 2, 102, 9));
    EXPECT_EQ(v.ValorCusto, Currency(3));
    EXPECT_EQ(v.ValorVenda, Currency(8));
    EXPECT_EQ(v.ValorTotal, Currency(8));
    EXPECT_EQ(v.OrdemDigitacao, 1);
    // The ledger taken away above held the oils entry of the lines still sold: made whole again
    // for the books.
    kvt::test::AcertaLancamentosDeLubrificantes(*gConexao);
}

// With the stock kept, the till's F12 gave the sale's stock back: returning its line here takes
// the stock out again with the ledger and the product sale, as when the line was sold.
TEST_F(CancelamentoPedidoTest, ALineOfASaleCancelledAtTheTillReturnsWithItsStock)
{
    QString vendido;
    {
        auto t = abre();
        ScreenDriver d(t.get());
        entra(d);
        le(d, kLata);
        vendido = postado();
        ui.expectMessage("Deseja cancelar a última Venda de Conveniência?", kvt::ui::vbYes);
        d.key("txt_produto", Qt::Key_F12);
        ASSERT_NE(postado(), vendido);
        sai(d, *t);
    }
    auto c = telaPedido();
    ScreenDriver d(c.get());
    ASSERT_EQ(c->fgd_composicao_caixa->item(0, 9)->text(), "Cancelado");
    situacao(d, 0, " ");
    EXPECT_EQ(postado(), vendido);
}

// A company that keeps no stock: the till's F8 only marked the item, so putting it back here
// re-posts nothing, and cancelling here takes nothing back; only marks and justifications move.
TEST_F(CancelamentoPedidoTest, WithoutStockKeepingOnlyTheMarksMove)
{
    db->ExecutaSQL("UPDATE Configuracao SET [Atualiza Estoque] = 0");
    QString vendido;
    {
        auto t = abre();
        ScreenDriver d(t.get());
        entra(d);
        le(d, kLata);
        le(d, kSalgado);
        vendido = postado();
        marcaItem(1);
        justifica("SEM ESTOQUE");
        f8(d);
        ASSERT_EQ(postado(), vendido);
        fecha(d);
        d.click("cmd_ok2");
        sai(d, *t);
    }
    vendido = postado();
    auto c = telaPedido();
    ScreenDriver d(c.get());
    ASSERT_EQ(c->fgd_composicao_caixa->item(1, 9)->text(), "Cancelado");
    situacao(d, 1, " ");
    EXPECT_EQ(linhas(db.con()), "CON03:1.1=000 CON03:1.2=000");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Justificativa"), 0);
    EXPECT_EQ(postado(), vendido);
    justifica("AVARIA");
    situacao(d, 0, "X");
    EXPECT_EQ(linhas(db.con()), "CON03:1.1=101 CON03:1.2=000");
    EXPECT_EQ(postado(), vendido);
    EXPECT_EQ(c->lbl_total->text(), "5,50");
}

// Opened with nothing handed over (from the menu) the screen shows its header alone; a level-5
// user outside the shop's release window keeps the grid of the date and period shown.
TEST_F(CancelamentoPedidoTest, EmptyOpeningAndReleaseWindow)
{
    {
        auto c = telaPedido(QString());
        ScreenDriver d(c.get());
        EXPECT_EQ(c->fgd_composicao_caixa->rowCount(), 0);
        EXPECT_EQ(c->fgd_composicao_caixa->columnCount(), 10);
        EXPECT_EQ(c->lbl_total->text(), "0,00");
    }
    vendeTres();
    gNivelAcessoUsuario = 5;
    gDataInicial = gDataFinal = QDate(2024, 6, 15);
    gPeriodoInicial = QStringLiteral("1");
    gPeriodoFinal = QStringLiteral("2");
    auto c = telaPedido();
    ScreenDriver d(c.get());
    ASSERT_EQ(c->fgd_composicao_caixa->rowCount(), 3);
    d.replace("msk_data", "16/06/2024").enter();
    ui.expectMessage("A data do movimento deve estar entre 15/06/2024 a 15/06/2024.");
    d.tab();
    EXPECT_EQ(c->fgd_composicao_caixa->rowCount(), 3);
    EXPECT_EQ(d.focusedName(), "msk_data");
    d.replace("msk_data", "15/06/2024").enter();
    d.choose("cbo_periodo", "3");
    ui.expectMessage("O período deve estar entre 1 ao 2.");
    d.tab();
    EXPECT_EQ(c->fgd_composicao_caixa->rowCount(), 3);
    d.choose("cbo_periodo", "2").tab();
    EXPECT_EQ(c->fgd_composicao_caixa->rowCount(), 0);

    // The period list drops down as it takes the focus; Enter takes the period marked in it and
    // moves to the grid, which shows that period.
    d.focus("msk_data").enter();
    EXPECT_EQ(d.focusedName(), "cbo_periodo");
    EXPECT_TRUE(c->cbo_periodo->view()->isVisible());
    d.key(Qt::Key_Up).enter();
    EXPECT_FALSE(c->cbo_periodo->view()->isVisible());
    EXPECT_EQ(c->cbo_periodo->currentText(), "1");
    EXPECT_EQ(d.focusedName(), "fgd_composicao_caixa");
    EXPECT_EQ(c->fgd_composicao_caixa->rowCount(), 3);
}

// "Ca&ncela Pedido" between sales hands the till's date, period, operator, island and origin to
// the screen; the clerk cancels the sale's second line there, and the till redraws its sale.
TEST_F(CancelamentoPedidoTest, OpenedFromTheTill)
{
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    le(d, kLata);
    le(d, kSalgado);
    fecha(d);
    d.click("cmd_ok2");
    registraTelasConveniencia();
    cancelaNoPedido(1, "DEVOLVIDO");
    d.click("cmdCancelaVenda");
    EXPECT_TRUE(gString.isEmpty());
    EXPECT_EQ(linhas(db.con()), "CON03:1.1=000 CON03:1.2=101");
    EXPECT_EQ(valor("SELECT Valor FROM MovimentoCaixaPista"), Currency(10));
    sai(d, *t);
}

// --- A till killed at each statement of an edit -------------------------------------------------

int gComandosAteMorte = 0;
void morreNaTransacao(bool emTransacao)
{
    if (emTransacao && --gComandosAteMorte == 0) ::raise(SIGKILL);
}

// The cancellation of a line, its till killed after each statement of its transaction: after the
// death the line and its postings are as sold or wholly cancelled, never half.
TEST_F(CancelamentoPedidoTest, TillKilledAtEachStatementOfACancellation)
{
    vendeTres();
    const QString vendido = postado();
    QString cancelado;
    int mortes = 0;
    for (int comando = 1; comando < 200; ++comando) {
        SCOPED_TRACE("killed after statement " + std::to_string(comando));
        const kvt::test::ChildEnd fim = kvt::test::inChild([&] {
            auto con = db.another();
            gConexao = con.get();
            auto c = telaPedido();
            ScreenDriver d(c.get());
            justifica("CORTE");
            gComandosAteMorte = comando;
            kvt::db::cConexao::setStatementProbe(morreNaTransacao);
            situacao(d, 1, "X");
            kvt::db::cConexao::setStatementProbe(nullptr);
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        const QString agora = linhas(db.con()) + ' ' + postado();
        if (!fim.killed) {
            EXPECT_EQ(fim.code, 0);
            EXPECT_EQ(linhas(db.con()), "CON03:1.1=000 CON03:1.2=101 CON03:1.3=000");
            break;
        }
        ++mortes;
        if (agora != "CON03:1.1=000 CON03:1.2=000 CON03:1.3=000 " + vendido) {
            // Only a death after the commit leaves the line cancelled, with all its take-back.
            if (cancelado.isEmpty()) {
                cancelado = agora;
                EXPECT_EQ(valor("SELECT Valor FROM MovimentoCaixaPista"), Currency(20));
                EXPECT_EQ(valor("SELECT Quantidade FROM SubEstoque WHERE [Codigo do Produto2] = 102"), Currency(50));
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Lubrificante WHERE [Codigo do Produto2] = 102"), 0);
            }
            EXPECT_EQ(agora, cancelado);
            break;
        }
    }
    EXPECT_GT(mortes, 5);
}

// --- A sale on note ----------------------------------------------------------------------------------

// The shop's notes, each with its value and the value of the entry it hangs on, then each printer's
// note entries (count and sum).
QString notas(kvt::db::cConexao& c)
{
    QStringList s;
    auto v = [](const kvt::db::Field& f) { return Format(f.toCurrency(), QStringLiteral("0.00")); };
    const kvt::db::Recordset n = c.AbreRecordset(
        "SELECT n.[Numero da Nota], n.[Valor Total], m.Valor FROM Movimento_Nota_Abastecimento n"
        "  LEFT JOIN MovimentoCaixaPista m ON m.Empresa = n.Empresa AND m.Data = n.[Data do Abastecimento]"
        "   AND m.[Numero do Movimento] = n.[Numero do Movimento Caixa] AND m.Origem = 3 ORDER BY 1");
    for (int r = 0; r < n.count(); ++r) s << n.at(r, 0).toString() + '=' + v(n.at(r, 1)) + '@' + v(n.at(r, 2));
    for (int ecf : {3, 4}) {
        const kvt::db::Recordset e = c.AbreRecordset(
            "SELECT COUNT(*), COALESCE(SUM(Valor), 0) FROM MovimentoCaixaPista WHERE Origem = 3 AND [Codigo da Ecf] = ?", {ecf});
        s << QStringLiteral("ECF%1:%2/%3").arg(ecf).arg(e.at(0, 0).toInt()).arg(v(e.at(0, 1)));
    }
    return s.join(' ');
}

// The till stops dead once its own transaction has taken the note of its sale's first item away.
bool gOlhaNota = false;
void morreSemANota(bool emTransacao)
{
    if (!emTransacao || gOlhaNota) return;
    gOlhaNota = true;
    const int n = gConexao->ExecutaEscalar("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento WHERE [Numero da Nota] = 300000101").toInt();
    gOlhaNota = false;
    if (n == 0) ::raise(SIGKILL);
}

// Tills 3 (this computer) and 4 (10.0.0.4) of island 2, each selling its sale 1 on note.
class CancelamentoPedidoNotaTest : public CancelamentoPedidoTest {
protected:
    void SetUp() override
    {
        CancelamentoPedidoTest::SetUp();
        ecf(4, 2, "10.0.0.4");
    }
    void TearDown() override
    {
        kvt::net::setForTest(QString(), QString());
        CancelamentoPedidoTest::TearDown();
    }
    // The till of address `ip` sells the products read and closes the sale on note to customer 30.
    void vendeNaNota(const char* ip, const char* operador, const char* senha, std::initializer_list<const char*> produtos)
    {
        kvt::net::setForTest(QStringLiteral("LOJA"), QString::fromLatin1(ip));
        auto t = abre();
        ScreenDriver d(t.get());
        entra(d, QString::fromLatin1(operador), QString::fromLatin1(senha));
        for (const char* p : produtos) le(d, QString::fromLatin1(p));
        fecha(d);
        d.choose("cbo_forma_pagamento", "5 - Nota Vinculada").tab();
        d.replace("txtCliente", "30").enter();
        d.click("cmd_ok2");
        sai(d, *t);
        kvt::net::setForTest(QStringLiteral("LOJA"), QStringLiteral("127.0.0.1"));
    }
public:
    // The grid's row of the opening till's line of order `ordem`.
    static int linhaDoCaixa(cancelamento_venda_conveniencia& c, int ordem)
    {
        for (int r = 0; r < c.fgd_composicao_caixa->rowCount(); ++r)
            if (c.fgd_composicao_caixa->item(r, 2)->text().toInt() == ordem && c.fgd_composicao_caixa->item(r, 9)->data(Qt::UserRole).toBool())
                return r;
        return -1;
    }
};

// Sale 1 of till 3 (10,00 and 5,50) and of till 4 (10,00) on note. Till 3's order cancelled line by
// line takes each line's note and its part of the note entry back, the entry going with the last
// note; returning the lines brings notes and entry back as sold. Till 4's note and entry never
// move. A cancellation killed inside its transaction leaves line, note and entry as they were; a
// line whose note the receivables settled refuses as F12 does, and nothing changes.
TEST_F(CancelamentoPedidoNotaTest, ANoteSaleCancelledLineByLineTakesItsNotesBackAndReturnsThem)
{
    vendeNaNota("127.0.0.1", "7", "1234", {kLata, kSalgado});
    vendeNaNota("10.0.0.4", "8", "5678", {kLata});
    const QString vendidas = notas(db.con());
    ASSERT_EQ(vendidas, "300000101=10,00@15,50 300000102=5,50@15,50 400000101=10,00@10,00 ECF3:1/15,50 ECF4:1/10,00");
    const QString vendido = postado();

    // Till 3 as a program of its own, killed inside the cancellation of its first line.
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KVT_CAIXA_FILHO"), QStringLiteral("1"));
        env.insert(QStringLiteral("KVT_BANCO_FILHO"), kvt::test::onPostgres() ? db.settings().database : db.settings().file);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CancelamentoPedidoFilho.CancelaNota")});
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << p.readAll().toStdString();
    }
    EXPECT_EQ(notas(db.con()), vendidas);
    EXPECT_EQ(postado(), vendido);
    EXPECT_EQ(linhas(db.con()), "CON03:1.1=000 CON03:1.2=000 CON04:1.1=000");

    auto c = telaPedido();
    ScreenDriver d(c.get());
    justifica("DESISTIU");
    situacao(d, linhaDoCaixa(*c, 2), "X");
    EXPECT_EQ(notas(db.con()), "300000101=10,00@10,00 400000101=10,00@10,00 ECF3:1/10,00 ECF4:1/10,00");
    justifica("DESISTIU");
    situacao(d, linhaDoCaixa(*c, 1), "X");
    EXPECT_EQ(notas(db.con()), "400000101=10,00@10,00 ECF3:0/0,00 ECF4:1/10,00");
    EXPECT_EQ(linhas(db.con()), "CON03:1.1=101 CON03:1.2=101 CON04:1.1=000");

    situacao(d, linhaDoCaixa(*c, 2), " ");
    EXPECT_EQ(notas(db.con()), "300000102=5,50@5,50 400000101=10,00@10,00 ECF3:1/5,50 ECF4:1/10,00");
    situacao(d, linhaDoCaixa(*c, 1), " ");
    EXPECT_EQ(notas(db.con()), vendidas);
    EXPECT_EQ(postado(), vendido);

    // Settled by the receivables: gone from the open notes.
    baixaNota(QStringLiteral("[Numero da Nota] = 300000101"));
    const QString baixada = notas(db.con());
    justifica("BAIXADA");
    ui.expectMessage("Existem notas desta venda já baixadas. A venda não poderá ser cancelada.");
    situacao(d, linhaDoCaixa(*c, 1), "X");
    EXPECT_EQ(ui.messages().back().title, "Cancelamento Negado!");
    EXPECT_EQ(c->fgd_composicao_caixa->item(linhaDoCaixa(*c, 1), 9)->text(), "Normal");
    EXPECT_EQ(notas(db.con()), baixada);
    EXPECT_EQ(postado(), vendido);
    EXPECT_EQ(linhas(db.con()), "CON03:1.1=000 CON03:1.2=000 CON04:1.1=000");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Justificativa WHERE Justificativa = 'BAIXADA'"), 0);
}

// Till 3 of CancelamentoPedidoNotaTest, run by it as a program of its own: the first line of its
// sale 1 cancelled, killed once its transaction has taken that line's note away.
TEST(CancelamentoPedidoFilho, CancelaNota)
{
    if (kvt::test::caixaFilho() <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    QDir().mkpath(filho.root.local(QStringLiteral("C:\\VB5\\KVT\\DATA")));
    ResetaVariaveisGlobais();
    gEmpresa = 1;
    gUsuario = 11;
    gNivelAcessoUsuario = 1;
    auto c = telaPedido();
    ScreenDriver d(c.get());
    kvt::test::respondeJustificativa(filho.ui, QStringLiteral("CORTE"));
    kvt::db::cConexao::setStatementProbe(morreSemANota);
    situacao(d, CancelamentoPedidoNotaTest::linhaDoCaixa(*c, 1), "X");
    kvt::db::cConexao::setStatementProbe(nullptr);
}

// --- Two tills on one shift ------------------------------------------------------------------------

constexpr int kLinhasPorCaixa = 6;

// Till 1 is CON03, till 2 CON04, both on island 2 and sold by operator 7 in period 1: each cancels
// every line of its own and returns every other one (its odd numbers), on the same shift entry and
// product-sale records.
TEST(CancelamentoPedidoFilho, CaixaFilho)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    QDir().mkpath(filho.root.local(QStringLiteral("C:\\VB5\\KVT\\DATA")));
    ResetaVariaveisGlobais();
    gEmpresa = 1;
    gUsuario = 10 + caixa;
    gNivelAcessoUsuario = 1;
    auto c = telaPedido(QStringLiteral("15/06/2024|@|1|@|7|@|2|@|CON0%1|@|").arg(caixa + 2));
    ScreenDriver d(c.get());
    ASSERT_EQ(c->fgd_composicao_caixa->rowCount(), 2 * kLinhasPorCaixa);
    // Till 1 sold numbers 1 to 6, till 2 numbers 11 to 16.
    const int base = caixa == 1 ? 0 : 10;
    std::vector<int> minhas;
    for (int r = 0; r < c->fgd_composicao_caixa->rowCount(); ++r) {
        const int numero = c->fgd_composicao_caixa->item(r, 1)->text().toInt();
        if (numero > base && numero <= base + kLinhasPorCaixa) minhas.push_back(r);
    }
    ASSERT_EQ(int(minhas.size()), kLinhasPorCaixa);
    for (int r : minhas) {
        kvt::test::respondeJustificativa(filho.ui, QStringLiteral("DOIS CAIXAS"));
        situacao(d, r, "X");
    }
    for (size_t i = 0; i < minhas.size(); i += 2) situacao(d, minhas[i], " ");
}

class DoisCaixasPedidoTest : public kvt::test::LojaTest {};

TEST_F(DoisCaixasPedidoTest, TwoTillsCancellingOneShiftLoseNothing)
{
    guardaEstoque();
    estoque(101, "10.0000", "100", 100);
    estoque(102, "5.5000", "100", 100);
    // Each till's sales of one line (CON03 numbers 1 to 6, CON04 11 to 16), 10,00 and 5,50 in turn, posted as the till posts them.
    for (const char* origem : {"CON03", "CON04"})
        for (int n = 1; n <= kLinhasPorCaixa; ++n) {
            auto l = linha(n + (origem[4] == '4' ? 10 : 0), 1, n % 2 ? Currency(10) : Currency::parse("5.5").value(), QDate(2024, 6, 15), n % 2 ? 101 : 102);
            l.OrigemVenda = QString::fromLatin1(origem);
            grava(l);
            const auto ctx = kvt::pos_services::ContextoLoja(QStringLiteral("MovimentoVendaConveniencia2"), 2);
            ASSERT_TRUE(kvt::pos_services::SubtraiEstoque(ctx, l.CodigoProduto, l.Quantidade, 2));
            ASSERT_TRUE(kvt::pos_services::AdicionaVendaProduto(ctx, l));
        }
    ASSERT_EQ(db->ExecutaEscalar("SELECT Valor FROM MovimentoCaixaPista").toCurrency(), Currency::parse("93").value());
    const QString banco = kvt::test::onPostgres() ? db.settings().database : db.settings().file;
    kvt::test::rodaCaixasFilhos(QStringLiteral("CancelamentoPedidoFilho.CaixaFilho"), banco);

    // Each till kept its sales 1, 3 and 5 (10,00 each) and cancelled 2, 4 and 6.
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Item Cancelado] = 1"
                                 " AND [Numero do Cupom] % 2 = 0 AND [Numero da Justificativa] > 0")
                  .toInt(),
              6);
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Item Cancelado] = 0").toInt(), 6);
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Movimento_Justificativa").toInt(), 6);
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM MovimentoCaixaPista").toInt(), 1);
    EXPECT_EQ(db->ExecutaEscalar("SELECT Valor FROM MovimentoCaixaPista").toCurrency(), Currency(60));
    EXPECT_EQ(db->ExecutaEscalar("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 101").toCurrency(), Currency(94));
    EXPECT_EQ(db->ExecutaEscalar("SELECT Quantidade FROM SubEstoque WHERE [Codigo do Produto2] = 102").toCurrency(), Currency(100));
    EXPECT_EQ(db->ExecutaEscalar("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Lubrificante").toCurrency(), Currency(60));
    EXPECT_EQ(db->ExecutaEscalar("SELECT COUNT(*) FROM Movimento_Lubrificante").toInt(), 1);
}

}  // namespace
