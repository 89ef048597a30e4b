// The customer side of a sale: the agreement member of the typed-items screen, the product's
// message window, and the credit limit against the customer's open bills and fuelling notes.

#include "pos_fixture.h"

#include "pos/telas_venda.h"
#include "records/cAliquota.h"
#include "records/cCliente.h"
#include "records/cClienteConveniado.h"
#include "records/cDuplicataReceber.h"
#include "records/cEstoque.h"
#include "records/cLimiteCreditoCliente.h"
#include "records/cMensagemProduto.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "shell/kvt_dialogos.h"
#include "support/screen_driver.h"

#include <QApplication>
#include <QComboBox>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>

using namespace kvt;
using namespace kvt::pos;
using kvt::test::ScreenDriver;

namespace {

// Runs the customer checks of a sale in two ways: two tests drive the typed-items screen as an
// operator would, by typing and moving the focus, and the last one calls the sale logic directly
// without a form. SetUp stores the customers and agreement members that the tests look up. The
// screen tests then sign in through abreManual, while the credit test adds its own limit, bills
// and notes. Expected messages are registered before the step that raises them, so that order has
// to be kept when steps are added.
class ClienteVendaTest : public kvt::test::PosTelaTest {
protected:
    void SetUp() override
    {
        PosTelaTest::SetUp();
        // gString is shared beyond a single test, so it is emptied here; the product message test
        // later expects to find it still empty.
        gString.clear();
        cliente(50, "FROTA NORTE TRANSPORTES", 9);   // agreement 9
        cliente(51, "COOPERATIVA SEM CONVENIO", 0);
        cliente(7, "AUTO PECAS BOM JESUS", 1);
        // Both members belong to agreement 9, the one customer 50 carries, so codes 1 and 2 are
        // accepted for that customer and any other code is not.
        for (const auto& [codigo, nome] : {std::pair{1, "MOTORISTA ANA"}, std::pair{2, "MOTORISTA BETO"}}) {
            cClienteConveniado m;
            m.CodigoConvenio = 9;
            m.CodigoConveniado = codigo;
            m.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(m.Incluir());
        }
    }
    // tipo is stored as TipoCliente, which serves as the agreement code in these tests. The ASSERT
    // only leaves this helper, but a fatal failure during SetUp still keeps the test body from
    // running.
    static void cliente(int codigo, const char* nome, int tipo)
    {
        cCliente c;
        c.Codigo = codigo;
        c.Empresa = 1;
        c.RazaoSocial = QString::fromLatin1(nome);
        c.TipoCliente = tipo;
        c.ControlaLimite = true;
        ASSERT_TRUE(c.Incluir());
    }
    // Returns the form with the operator already signed in. The driver comes back through d as a
    // raw pointer that the caller must own; callers wrap it after the form, so it is destroyed
    // before the form it drives.
    std::unique_ptr<movimento_cupom_fiscal> abreManual(ScreenDriver*& d)
    {
        auto t = std::make_unique<movimento_cupom_fiscal>();
        // The unique_ptr owns the form; with delete-on-close left on, Qt would delete it as well
        // after close().
        t->setAttribute(Qt::WA_DeleteOnClose, false);
        d = new ScreenDriver(t.get());
        d->type("txt_funcionario_ponto", "7").enter();
        d->type("txt_senha_ponto", "1234").enter();
        return t;
    }
};

// A customer with an agreement leads to its member: typed by code (the name follows) or refused
// when the agreement has no such member.
TEST_F(ClienteVendaTest, AgreementMemberOnTheTypedItemsScreen)
{
    ScreenDriver* dp = nullptr;
    auto t = abreManual(dp);
    std::unique_ptr<ScreenDriver> d(dp);
    d->type("txt_cliente", "50");
    // Moving the focus off txt_cliente triggers the customer lookup, which fills the member combo
    // and sends the focus on to the member code.
    d->focus("dtcboCliente");
    EXPECT_EQ(d->focusedName(), "txt_cliente_conveniado");
    EXPECT_EQ(t->dtcboClienteConveniado->count(), 2);

    ui.expectMessage("Cliente conveniado não cadastro.");
    // 7 exists as a customer but not as a member of agreement 9, so the focus stays put and the
    // combo has no selection.
    d->typeHere("7").enter();
    EXPECT_EQ(d->focusedName(), "txt_cliente_conveniado");
    EXPECT_EQ(t->dtcboClienteConveniado->currentIndex(), -1);
    EXPECT_FALSE(t->ValidaClienteConveniado());

    d->replace("txt_cliente_conveniado", "2").enter();
    EXPECT_EQ(t->dtcboClienteConveniado->currentText(), "MOTORISTA BETO");
    // The first Enter resolved the code to a name; this second one moves on to the product.
    d->enter();
    EXPECT_EQ(d->focusedName(), "txt_produto");
    EXPECT_TRUE(t->ValidaClienteConveniado());

    // An ordinary customer needs no member; one whose agreement code is 0 never passes.
    d->replace("txt_cliente", "7");
    d->focus("dtcboCliente");
    EXPECT_EQ(d->focusedName(), "txt_produto");
    EXPECT_TRUE(t->txt_cliente_conveniado->text().isEmpty());
    EXPECT_TRUE(t->ValidaClienteConveniado());
    d->replace("txt_cliente", "51");
    d->focus("dtcboCliente");
    EXPECT_FALSE(t->ValidaClienteConveniado());
    // Customer 0 passes without a member, unlike customer 51, whose record exists but has
    // agreement code 0.
    d->replace("txt_cliente", "0");
    d->focus("dtcboCliente");
    EXPECT_TRUE(t->ValidaClienteConveniado());
    ui.expectMessage("", kvt::ui::vbYes);
    d->close();
}

// A product with a message opens the message window beside the sale.
TEST_F(ClienteVendaTest, ProductMessageWindowOnTheTypedItemsScreen)
{
    cProduto p;
    p.Codigo = 30;
    p.Nome = QStringLiteral("ADITIVO RADIADOR");
    p.CodigoGrupo = 1;
    p.Unidade = QStringLiteral("UN");
    p.CodigoAliquota = 3;
    p.ImprimeCupomFiscal = true;
    ASSERT_TRUE(p.Incluir());
    // The rate shares code 3 with the product's CodigoAliquota, and the stock row below ties
    // product 30 to company 1 with its price and quantity.
    cAliquota a;
    a.SerieEcf = QStringLiteral("BE0001");
    a.Codigo = 3;
    a.CodigoFiscal = QStringLiteral("II");
    ASSERT_TRUE(a.Incluir());
    cEstoque e;
    e.Empresa = 1;
    e.CodigoProduto = 30;
    e.PrecoVenda = Currency(12);
    e.Quantidade = Currency(40);
    ASSERT_TRUE(e.Incluir());
    cParametro ncm;
    ncm.Empresa = 1;
    ncm.Nome = QStringLiteral("ECF: Exige NCM");
    ncm.ValorLogico = false;
    ncm.Incluir();
    cMensagemProduto m;
    m.Empresa = 1;
    m.Tipo = 1;
    m.CodigoProduto = 30;
    m.Mensagem = QStringLiteral("Ofereça a troca do fluido a cada 40.000 km.");
    ASSERT_TRUE(m.Incluir());

    ScreenDriver* dp = nullptr;
    auto t = abreManual(dp);
    std::unique_ptr<ScreenDriver> d(dp);
    d->type("txt_cliente", "0");
    d->type("txt_produto", "30");
    // Leaving the product code is what looks the product up and opens its message window.
    d->focus("txt_quantidade");
    kvt::shell::MensagemImportante* janela = nullptr;
    // The screen hands out no pointer to the message window, so it is searched for among the
    // application's top-level widgets; hidden ones are skipped.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* j = qobject_cast<kvt::shell::MensagemImportante*>(w); j && j->isVisible()) janela = j;
    // Must be fatal, since the lines below dereference the pointer.
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->lblTitulo->text(), "Mensagem do Produto");
    EXPECT_EQ(janela->txtMensagem->toPlainText(), "Ofereça a troca do fluido a cada 40.000 km.");
    EXPECT_TRUE(gString.isEmpty());
    janela->close();
    // Lets pending events run, so the message window is done closing before the sale form is
    // closed.
    ScreenDriver::settle();
    ui.expectMessage("", kvt::ui::vbYes);
    d->close();
}

// The credit limit counts the customer's open bills and fuelling notes of the company, as the
// program reads them from their tables; an overdue bill is the one due first.
TEST_F(ClienteVendaTest, CreditLimitCountsOpenBillsAndNotes)
{
    cLimiteCreditoCliente l;
    l.CodigoCliente = 7;
    l.LimiteCredito = Currency(300);
    l.DiasTolerancia = 5;
    ASSERT_TRUE(l.Incluir());
    // Each bill differs only in company, number, customer, due date and value. The 999,00 rows are
    // decoys: counting one would lift the total from 150 to 1149.
    auto duplicata = [](int empresa, int numero, int cliente, const QDate& vencimento, const char* valor) {
        cDuplicataReceber d;
        d.Empresa = empresa;
        d.NumeroDocumento = numero;
        d.CodigoCliente = cliente;
        d.DataEmissao = QDate(2024, 5, 1);
        d.DataVencimento = vencimento;
        d.ValorVencimento = *Currency::parseBR(QString::fromLatin1(valor));
        ASSERT_TRUE(d.Incluir());
    };
    duplicata(1, 1, 7, QDate(2024, 6, 30), "100,00");
    duplicata(1, 2, 7, QDate(2024, 6, 1), "50,00");
    duplicata(2, 3, 7, QDate(2024, 6, 1), "999,00");   // another company
    duplicata(1, 4, 8, QDate(2024, 6, 1), "999,00");   // another customer
    auto nota = [](int numero, int cliente, const char* valor) {
        cMovimentoNotaAbastecimento n;
        n.Empresa = 1;
        n.CodigoCliente = cliente;
        n.DataAbastecimento = QDate(2024, 6, 14);
        n.NumeroNota = numero;
        n.CodigoProduto2 = 10;
        n.Periodo = QStringLiteral("1");
        n.ValorTotal = *Currency::parseBR(QString::fromLatin1(valor));
        ASSERT_TRUE(n.Incluir());
    };
    nota(10, 7, "60,00");
    nota(11, 7, "40,00");
    nota(12, 8, "999,00");

    MotorVenda motor(TipoTela::Automacao);
    ItemVenda item(motor);
    // The services are built from the item itself, so they can only be assigned once it exists.
    item.servicos = ServicosDoPrograma(item);
    EXPECT_EQ(item.servicos.totalDuplicatas(1, 7), Currency(150));
    EXPECT_EQ(item.servicos.totalNotas(1, 7), Currency(100));
    item.tela.cliente = QStringLiteral("7");
    item.tela.clienteCombo = 7;
    item.tela.valorTotal = QStringLiteral("50,00");
    // 150 in bills plus 100 in notes plus this 50 makes 300, equal to the limit and still
    // accepted. The screen total of 50,00 is not added on top, or the sum would be 350.
    EXPECT_TRUE(item.VerificaLimiteCredito(Currency(50)));   // exactly the limit
    ui.expectMessage("Valor das Duplicatas: 150,00\r\nValor das Notas de Abastecimento: 100,00");
    // One cent more gives 300,01 and is refused, although tela.valorTotal still reads 50,00: the
    // argument decides.
    EXPECT_FALSE(item.VerificaLimiteCredito(*Currency::parseBR(QStringLiteral("50,01"))));
    EXPECT_EQ(ui.messages().back().title, "Crédito Insuficiente!");

    // The bill due on 01/06 is 14 days late, past the 5 days tolerated.
    ui.expectMessage("Vencimento: 01/06/2024\nValor: 50,00\nCom 14 dias de atraso.");
    // 14 days after 01/06 puts the current date at 15/06/2024, so the bill due on 30/06 is not
    // late. The two 999,00 bills are also due on 01/06 but belong to another company or customer,
    // so the message must name the 50,00 one.
    EXPECT_FALSE(item.VerificaDuplicataVencida());
}

}  // namespace
