// A shop sale from its items to its closing, as the operator runs it: each item posted to the
// shift's product-sale entry and the operator's product-sale record, the closing step with its
// payment, discount, change and customer, the fuelling notes of a note sale, the hide-payment
// till, the older screen's cash drawer per printer brand.

#include "receivables/movimento_duplicata_receber.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cParametro.h"
#include "support/livros.h"
#include "loja_fixture.h"

#include "devices/fiscal_printer_sim.h"
#include "records/cCliente.h"
#include "records/cConfiguracao.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::convenience;
using kvt::test::ScreenDriver;

namespace {

using kvt::test::kLata;
using kvt::test::kSalgado;

class FechamentoLojaTest : public kvt::test::LojaVendaTest {};

// Two items of 10,00 and 5,50: one shift entry of 15,50 (the first one replaced), with the shop's
// complement, key and origin and no document; the same product twice by one operator is one
// product-sale record, by another operator a second one.
TEST_F(FechamentoLojaTest, ItemsPostToOneShiftEntryAndTheOperatorsProductRecords)
{
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    le(d, kLata);
    le(d, kSalgado);
    ASSERT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista"), 1);
    EXPECT_EQ(valor("SELECT Valor FROM MovimentoCaixaPista"), Currency::parse("15.5").value());
    EXPECT_EQ(texto("SELECT Complemento FROM MovimentoCaixaPista"), "LUBRIFICANTES Per:1 Ilha:2 S.Est:2 T.Mov:1");
    EXPECT_EQ(texto("SELECT [Dados Interno] || '/' || Origem || '/' || [Tipo do Movimento] || '/' || [Numero da Ilha] ||"
                    " '/' || COALESCE([Numero do Documento], '') || '/' || [Numero da Conta Credito] FROM MovimentoCaixaPista"),
              "LUBRI|@|2|@|/1/1/2//3.1.02");
    le(d, kLata);
    EXPECT_EQ(valor("SELECT Valor FROM MovimentoCaixaPista"), Currency::parse("25.5").value());
    EXPECT_EQ(texto("SELECT Quantidade || '/' || [Valor Total] || '/' || [Valor Venda] FROM Movimento_Lubrificante"
                    " WHERE [Codigo do Produto2] = 101 AND [Codigo do Funcionario] = 7 AND [Codigo do Tipo do SubEstoque] = 2"
                    " AND [Tipo do Movimento] = 1"),
              kvt::test::onPostgres() ? "2.0000/20.0000/10.0000" : "2/20/10");
    EXPECT_EQ(valor("SELECT Quantidade FROM SubEstoque WHERE [Codigo do Produto2] = 101"), Currency(48));

    // Closed, then the other operator sells the same product.
    fecha(d);
    d.click("cmd_ok2");
    d.click("cmd_senha");
    entra(d, "8", "5678");
    le(d, kLata);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Lubrificante WHERE [Codigo do Produto2] = 101"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista"), 1);
    EXPECT_EQ(valor("SELECT Valor FROM MovimentoCaixaPista"), Currency::parse("35.5").value());
    sai(d, *t);
}

// Without the integration the items are recorded and their stock taken out, and nothing reaches
// the ledger or the product-sale record.
TEST_F(FechamentoLojaTest, WithoutTheIntegrationOnlyTheLineAndTheStock)
{
    db->ExecutaSQL("DELETE FROM Integracao_Caixa WHERE Nome = 'VENDA DE LUBRIFICANTES'");
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    ui.expectMessage("Não será possível integrar com o caixa!");
    le(d, kLata);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia"), 1);
    EXPECT_EQ(valor("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 101"), Currency(49));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Lubrificante"), 0);
    sai(d, *t);
}

// The closing step: purchase value and change, a short payment still confirmed, the discount on
// the sale to the cent; "Cancela&r" goes back to the open sale with its next item.
TEST_F(FechamentoLojaTest, ClosingWithDiscountChangeAndTheWayBack)
{
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    // "Finaliza &Venda" and F10 with no open sale do nothing.
    d.key("txt_produto", Qt::Key_F10);
    EXPECT_FALSE(t->frmFechamentoCupom->isVisible());
    le(d, "2*" + QString::fromLatin1(kLata));
    le(d, kSalgado);
    le(d, kSalgado);   // 20,00 + 5,50 + 5,50 = 31,00
    EXPECT_EQ(t->txt_ordem->text(), "4");

    fecha(d);
    EXPECT_TRUE(t->frmFechamentoCupom->isVisible());
    EXPECT_FALSE(t->frmDados->isVisible());
    EXPECT_EQ(t->cbo_forma_pagamento->currentText(), "1 - Dinheiro");
    EXPECT_EQ(t->lbl_valor_compra->text(), "31,00");
    EXPECT_EQ(t->txt_valor_recebido->text(), "31,00");
    EXPECT_EQ(d.focusedName(), "cbo_forma_pagamento");
    // Back to the open sale: item 4 is proposed.
    d.click("cmd_cancelar2");
    EXPECT_FALSE(t->frmFechamentoCupom->isVisible());
    EXPECT_EQ(t->estadoVenda(), "A");
    EXPECT_EQ(t->txt_ordem->text(), "4");
    EXPECT_EQ(d.focusedName(), "txt_produto");

    d.click("cmdFinalizaVenda");
    d.replace("txt_valor_desconto", "6").enter();
    EXPECT_EQ(d.focusedName(), "txt_valor_recebido");
    EXPECT_EQ(t->lbl_valor_compra->text(), "25,00");
    EXPECT_EQ(t->txt_valor_recebido->text(), "25,00");
    d.typeHere("50").enter();
    EXPECT_EQ(d.focusedName(), "cmd_ok2");
    EXPECT_EQ(t->lbl_valor_troco->text(), "25,00");
    EXPECT_EQ(t->lblTotTroco2->text(), "25,00");
    d.focus("txt_valor_recebido").typeHere("15").enter();
    EXPECT_EQ(t->lbl_valor_troco->text(), "-10,00");
    // A negative discount is refused.
    d.replace("txt_valor_desconto", "-1");
    ui.expectMessage("O desconto concedido não pode ser negativo.");
    d.click("cmd_ok2");
    EXPECT_EQ(d.focusedName(), "txt_valor_desconto");
    d.replace("txt_valor_desconto", "6").enter().typeHere("15").enter();
    d.click("cmd_ok2");

    EXPECT_EQ(t->estadoVenda(), "F");
    EXPECT_FALSE(t->frmFechamentoCupom->isVisible());
    EXPECT_TRUE(t->frm_botoes->isVisible());
    EXPECT_EQ(t->txt_numero_cupom->text(), "2");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Forma de Pagamento] = 1 AND [Valor Recebido] = 15"
                    " AND Operador = 7"),
              3);
    EXPECT_EQ(valor("SELECT SUM([Valor do Desconto]) FROM Movimento_Venda_Conveniencia"), Currency(6));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento"), 0);
    sai(d, *t);
}

// F10 pressed with the focus still in the code box reads the code typed there first, as leaving
// the box does: an unknown code is told once and kept selected, with no closing step; a known one
// is sold as Tab would sell it, and the closing step then counts it.
TEST_F(FechamentoLojaTest, F10InTheCodeBoxReadsTheCodeTypedThereFirst)
{
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    le(d, kSalgado);
    d.replace("txt_produto", "999");
    ui.expectMessage("Produto não cadastrado.");
    d.key(Qt::Key_F10);
    EXPECT_FALSE(t->frmFechamentoCupom->isVisible());
    EXPECT_EQ(d.focusedName(), "txt_produto");
    EXPECT_EQ(t->txt_produto->selectedText(), "999");
    d.replace("txt_produto", QString::fromLatin1(kSalgado)).key(Qt::Key_F10);
    EXPECT_TRUE(t->frmFechamentoCupom->isVisible());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia"), 2);
    EXPECT_EQ(t->lbl_valor_compra->text(), "11,00");
    d.click("cmd_cancelar2");
    sai(d, *t);
}

// A card passes the amount received straight to "O&K"; a note sale needs its customer; the
// customer boxes find the customer by code and refuse an unknown or inactive one.
// The amount received typed while the payment list has the focus is the amount: "50,00" leaves
// the form chosen (not "5 - Nota Vinculada") and goes into the amount box.
TEST_F(FechamentoLojaTest, AnAmountTypedOnThePaymentListIsTheAmountReceived)
{
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    le(d, kSalgado);
    fecha(d);
    ASSERT_EQ(d.focusedName(), "cbo_forma_pagamento");
    d.typeHere("50,00");
    EXPECT_EQ(t->cbo_forma_pagamento->currentText(), "1 - Dinheiro");
    EXPECT_EQ(d.focusedName(), "txt_valor_recebido");
    EXPECT_EQ(t->txt_valor_recebido->text(), "50,00");
    d.click("cmd_cancelar2");
}

TEST_F(FechamentoLojaTest, CardNoteAndTheCustomerBoxes)
{
    cliente(31, "CLIENTE INATIVO", true);
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    le(d, kLata);
    fecha(d);
    d.choose("cbo_forma_pagamento", "4 - Cartão de Crédito").enter();
    EXPECT_EQ(d.focusedName(), "cmd_ok2");
    EXPECT_EQ(t->txt_valor_recebido->text(), "10,00");

    d.choose("cbo_forma_pagamento", "5 - Nota Vinculada").enter();
    EXPECT_EQ(d.focusedName(), "txtCliente");
    EXPECT_EQ(t->codigoCliente(), 0);
    ui.expectMessage("Escolha um cliente.");
    d.click("cmd_ok2");
    EXPECT_EQ(d.focusedName(), "dtcboCliente");

    ui.expectMessage("Cliente não cadastro.");
    d.replace("txtCliente", "99").tab();
    EXPECT_EQ(d.focusedName(), "txtCliente");
    ui.expectMessage("O cliente CLIENTE INATIVO está inativo.");
    d.replace("txtCliente", "31").tab();
    EXPECT_EQ(d.focusedName(), "txtCliente");
    d.replace("txtCliente", "30").enter();
    EXPECT_EQ(t->dtcboCliente->currentText(), "TRANSPORTADORA BOM FRETE LTDA");
    EXPECT_EQ(d.focusedName(), "cmd_ok2");
    EXPECT_EQ(t->codigoCliente(), 30);
    d.click("cmd_ok2");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Forma de Pagamento] = 5"
                    " AND [Codigo do Cliente] = 30"),
              1);
    sai(d, *t);
}

// A note sale of sale 123: one "NOTA ABASTECIMENTO" entry of the amount received under the
// customer's name, and one note per item with what it took (the discount of 1,50 taken from the
// first item), numbered 12301 and 12302 after the till's printer (3). The customer's bill for the
// period charges what the sale took, as its entry says.
TEST_F(FechamentoLojaTest, NoteSaleWritesOneEntryAndANotePerItem)
{
    auto anterior = linha(122, 1, Currency(3), QDate(2024, 6, 14));
    anterior.FormaPagamento = 1;
    grava(anterior);
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    EXPECT_EQ(t->txt_numero_cupom->text(), "123");
    le(d, "2*" + QString::fromLatin1(kLata));
    le(d, kSalgado);
    fecha(d);
    d.replace("txt_valor_desconto", "1,50").tab();
    d.choose("cbo_forma_pagamento", "5 - Nota Vinculada").tab();
    d.replace("txtCliente", "30").enter();
    d.click("cmd_ok2");

    ASSERT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 3"), 1);
    EXPECT_EQ(valor("SELECT Valor FROM MovimentoCaixaPista WHERE Origem = 3"), Currency(24));
    EXPECT_EQ(texto("SELECT Complemento || '/' || [Dados Interno] || '/' || [Numero do Documento] || '/' || [Tipo do Movimento]"
                    " || '/' || [Numero da Conta Debito] FROM MovimentoCaixaPista WHERE Origem = 3"),
              "TRANSPORTADORA BOM FRETE LTDA/NOTAA|@|30|@|102|@|/12302/1/1.1.05");
    const int movimento = conta("SELECT [Numero do Movimento] FROM MovimentoCaixaPista WHERE Origem = 3");
    EXPECT_EQ(texto("SELECT [Numero da Nota] || '/' || [Valor Total] || '/' || [Tipo do Movimento] || '/' || Emitente ||"
                    " '/' || [Numero do Cupom] || '/' || Ilha FROM Movimento_Nota_Abastecimento ORDER BY 1"),
              kvt::test::onPostgres() ? "300012301/18.5000/3/CONV./123/2" : "300012301/18.5/3/CONV./123/2");
    EXPECT_EQ(valor("SELECT [Valor Total] FROM Movimento_Nota_Abastecimento WHERE [Numero da Nota] = 300012302"),
              *Currency::parse(QStringLiteral("5.50")));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento WHERE [Codigo do Cliente] = 30"
                    " AND [Numero do Movimento Caixa] = ?",
                    {movimento}),
              2);
    sai(d, *t);

    // Billed with the period's trade bill: the bill is what the sale took.
    cIntegracaoCaixa dup;
    dup.Empresa = 1;
    dup.Nome = QStringLiteral("DUPLICATAS A RECEBER");
    dup.NumeroContaDebito = QStringLiteral("111010001");
    dup.NumeroContaCredito = QStringLiteral("112010001");
    dup.CodigoLancamentoPadrao = 5;
    ASSERT_TRUE(dup.Incluir());
    cParametro financeiro;
    financeiro.Empresa = 1;
    financeiro.Nome = QStringLiteral("Baixar Notas Abast. Pelo Financeiro");
    financeiro.ValorLogico = false;
    ASSERT_TRUE(financeiro.Incluir());
    {
        kvt::receivables::movimento_duplicata_receber tela;
        ScreenDriver b(&tela);
        b.click(QStringLiteral("cmd_novo"));
        b.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA BOM FRETE LTDA"));
        b.replace(QStringLiteral("msk_data_emissao"), QStringLiteral("30062024"));
        b.replace(QStringLiteral("msk_data_periodo_inicial"), QStringLiteral("01062024"));
        b.replace(QStringLiteral("msk_data_periodo_final"), QStringLiteral("30062024"));
        b.replace(QStringLiteral("msk_data_vencimento"), QStringLiteral("10072024"));
        b.focus(QStringLiteral("txt_valor_vencimento"));
        EXPECT_EQ(b.get<QLineEdit>(QStringLiteral("txt_valor_vencimento"))->text(), QStringLiteral("24,00"));
        b.focus(QStringLiteral("txt_valor_custo"));
        b.key(Qt::Key_F11);
    }
    EXPECT_EQ(valor("SELECT [Valor do Vencimento] FROM Duplicata_Receber"), Currency(24));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Baixa_Nota_Abastecimento WHERE [Codigo do Cliente] = 30"), 2);
    kvt::test::ConfereLivros(db.con());
}

// The note entry and the notes are one: a note that cannot be written leaves no entry.
TEST_F(FechamentoLojaTest, AFailedNoteLeavesNoEntry)
{
    // A note of that number and key is there already.
    db->ExecutaSQL("INSERT INTO Movimento_Nota_Abastecimento (Empresa, [Codigo do Cliente], [Data do Abastecimento],"
                   " [Numero da Nota], Ordem, [Codigo do Produto2], Periodo) VALUES (1, 30, ?, 300000102, 0, 102, '1')",
                   {QDate(2024, 6, 15)});
    kvt::test::LancaOrigensSemLancamento(*gConexao);
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    le(d, kLata);
    le(d, kSalgado);
    fecha(d);
    d.choose("cbo_forma_pagamento", "5 - Nota Vinculada").tab();
    d.replace("txtCliente", "30").enter();
    ui.expectMessage("Não foi possível incluir Nota de Abastecimento");
    d.click("cmd_ok2");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 3"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento"), 1);
    // The payment itself was written.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Forma de Pagamento] = 5"), 2);
    sai(d, *t);
}

// Character 4 of the company's options "S": no payment fields, the sale closes as "1 - Dinheiro"
// for its gross total.
TEST_F(FechamentoLojaTest, HidePaymentClosesInCashForTheGrossTotal)
{
    cConfiguracao c;
    c.Empresa = 1;
    c.OpcoesSistema = QStringLiteral("NNNSNN");
    ASSERT_TRUE(c.Incluir());
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    le(d, kLata);
    fecha(d);
    EXPECT_FALSE(t->cbo_forma_pagamento->isEnabled());
    EXPECT_FALSE(t->txt_valor_recebido->isVisible());
    EXPECT_FALSE(t->txt_valor_desconto->isVisible());
    EXPECT_EQ(d.focusedName(), "cmd_ok2");
    d.enter();
    EXPECT_EQ(t->estadoVenda(), "F");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Forma de Pagamento] = 1 AND [Valor Recebido] = 10"
                    " AND [Valor do Desconto] = 0"),
              1);
    sai(d, *t);
}

// The older screen opens the drawer by Ctrl+G and before the closing step through the printer its
// settings name; the other brands and the newer screen open nothing.
TEST_F(FechamentoLojaTest, CashDrawerPerBrand)
{
    const struct {
        const char* marca;
        int aberturas;   // by Ctrl+G and F10
    } casos[] = {{"BEMATECH", 2}, {"ELGIN", 2}, {"QUICK", 2}, {"MECAF", 0}, {"DARUMA", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.marca);
        ini("Impressora Fiscal", QString::fromLatin1(c.marca));
        ini("Porta ECF", "COM1");
        const int antes = kvt::devices::FiscalPrinterSim().drawerOpenings();
        auto t = abre(TipoLoja::Pedido);
        ScreenDriver d(t.get());
        entra(d);
        d.key("txt_produto", Qt::Key_G, Qt::ControlModifier);
        le(d, kLata);
        fecha(d);
        EXPECT_TRUE(t->frmFechamentoCupom->isVisible());
        EXPECT_TRUE(t->frmDados->isVisible());
        EXPECT_EQ(kvt::devices::FiscalPrinterSim().drawerOpenings() - antes, c.aberturas);
        d.click("cmd_ok2");
        sai(d, *t);
    }
    ini("Impressora Fiscal", "BEMATECH");
    const int antes = kvt::devices::FiscalPrinterSim().drawerOpenings();
    auto t = abre(TipoLoja::Venda2);
    ScreenDriver d(t.get());
    entra(d);
    d.key("txt_produto", Qt::Key_G, Qt::ControlModifier);
    le(d, kLata);
    fecha(d);
    EXPECT_EQ(kvt::devices::FiscalPrinterSim().drawerOpenings(), antes);
    d.click("cmd_ok2");
    sai(d, *t);
}

// A line already under the item number proposed (written by another program) keeps its posting:
// the entry moves on to the next free item of the open sale.
TEST_F(FechamentoLojaTest, AUsedItemNumberMovesTheEntryOn)
{
    auto t = abre(TipoLoja::Pedido);
    ScreenDriver d(t.get());
    entra(d);
    le(d, kLata);
    EXPECT_EQ(t->txt_ordem->text(), "2");
    grava(linha(1, 2, Currency(7)));
    fecha(d);
    ui.expectMessage("Venda de Conveniência Existente.");
    d.click("cmd_cancelar2");
    EXPECT_EQ(t->txt_ordem->text(), "3");
    le(d, kLata);
    EXPECT_EQ(valor("SELECT [Valor Total] FROM Movimento_Venda_Conveniencia WHERE Ordem = 2"), Currency(7));
    EXPECT_EQ(valor("SELECT [Valor Total] FROM Movimento_Venda_Conveniencia WHERE Ordem = 3"), Currency(10));
    sai(d, *t);
}

// "Px. &Caixa" whose closing record is refused keeps the shift's earlier closing record.
TEST_F(FechamentoLojaTest, ARefusedShiftClosingKeepsTheEarlierRecord)
{
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    le(d, kLata);
    fecha(d);
    d.click("cmd_ok2");
    ui.expectMessage("Deseja realmente fechar o caixa?", kvt::ui::vbYes);
    d.click("cmd_fecha_caixa");
    ASSERT_EQ(conta("SELECT COUNT(*) FROM Fechamento_Caixa"), 1);
    const QString antes = texto("SELECT Data || '/' || Periodo || '/' || [Numero do Cupom] FROM Fechamento_Caixa");
    // The same shift closed again, its new record refused.
    d.click("Command1");
    d.choose("cbo_periodo", "1");
    d.replace("msk_hora", "");
    recusaInclusoes("fechamento_caixa");
    db->ExecutaSQL("UPDATE LiberacaoDigitacao SET [Data Inicial] = ?, [Periodo Inicial] = '1'", {QDate(2024, 6, 15)});
    gDataInicial = QDate(2024, 6, 15);
    ui.expectMessage("Deseja realmente fechar o caixa?", kvt::ui::vbYes);
    ui.expectMessage("Não foi possível incluir registro de Fechamento de Caixa.");
    d.click("cmd_fecha_caixa");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Fechamento_Caixa"), 1);
    EXPECT_EQ(texto("SELECT Data || '/' || Periodo || '/' || [Numero do Cupom] FROM Fechamento_Caixa"), antes);
    sai(d, *t);
}

}  // namespace

// A discount the box does not take ("12,3,5") is told once with OK pressed from
// the box, the box keeps it selected and nothing is closed; an empty box is no discount, and a
// sub-cent one is the amount the box shows ("1,555" is 1,56).
TEST_F(FechamentoLojaTest, ADiscountThatIsNoAmountClosesNothing)
{
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    le(d, kSalgado);
    le(d, kSalgado);   // 11,00
    for (const char* recusado : {"12,3,5", "abc"}) {
        SCOPED_TRACE(recusado);
        fecha(d);
        d.replace("txt_valor_desconto", QString::fromLatin1(recusado));
        ui.expectMessage("Informe o valor do desconto.");
        d.key(Qt::Key_K, Qt::AltModifier);
        EXPECT_EQ(ui.messages().back().title, "Atenção!");
        EXPECT_EQ(d.focusedName(), "txt_valor_desconto");
        EXPECT_EQ(t->txt_valor_desconto->selectedText(), QString::fromLatin1(recusado));
        EXPECT_EQ(t->estadoVenda(), "A");
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Forma de Pagamento] <> 0"), 0);
        d.typeHere("0");   // over the selection
        EXPECT_EQ(t->txt_valor_desconto->text(), "0");
        d.click("cmd_cancelar2");
    }
    fecha(d);
    d.replace("txt_valor_desconto", "").key(Qt::Key_Backspace).enter();
    EXPECT_EQ(t->txt_valor_desconto->text(), "0,00");
    EXPECT_EQ(t->lbl_valor_compra->text(), "11,00");
    d.replace("txt_valor_desconto", "1,555").enter();
    EXPECT_EQ(t->txt_valor_desconto->text(), "1,56");
    EXPECT_EQ(t->lbl_valor_compra->text(), "9,44");
    d.typeHere("10");
    d.key(Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(t->estadoVenda(), "F");
    EXPECT_EQ(valor("SELECT SUM([Valor do Desconto]) FROM Movimento_Venda_Conveniencia"), *Currency::parse(QStringLiteral("1.56")));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Valor Recebido] = 10"), 2);
    sai(d, *t);
}
