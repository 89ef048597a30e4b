// The cancellations of the shop sale screens as the operator runs them: F8 with the item and
// justification dialogs, F12 on the till's last sale, the older screen's F8 on its last item;
// each a take-back of stock, sub-stock, ledger and product-sale record together with the mark.
// And the two dialogs on their own.

#include "loja_fixture.h"

#include "convenience/cancelamento_item.h"
#include "convenience/justificativa.h"
#include "records/cConfiguracao.h"
#include "records/cMovimentoJustificativa.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "support/livros.h"
#include "support/screen_driver.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::convenience;
using kvt::test::kLata;
using kvt::test::kSalgado;
using kvt::test::ScreenDriver;

namespace {

class CancelamentoLojaTest : public kvt::test::LojaDevolveEstoqueTest {
protected:
    // Three items: 10,00, 5,50 and 10,00.
    static void vendeTres(ScreenDriver& d)
    {
        le(d, kLata);
        le(d, kSalgado);
        le(d, kLata);
    }
    // F12 answered Yes; `resultado` the message that follows.
    void f12(ScreenDriver& d, const QString& resultado = {},
             const QString& pergunta = QStringLiteral("Deseja cancelar a última Venda de Conveniência?"))
    {
        ui.expectMessage(pergunta, kvt::ui::vbYes);
        if (!resultado.isEmpty()) ui.expectMessage(resultado);
        d.key("txt_produto", Qt::Key_F12);
    }
};

// F8 on item 2 of 3 takes it back with its justification; F8 again finds it cancelled; F12 then
// takes back items 1 and 3 only: stock, ledger and product-sale records are as before the sale.
TEST_F(CancelamentoLojaTest, ItemThenSaleCancelledTakeEverythingBack)
{
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    const QString antes = postado();
    vendeTres(d);
    marcaItem(1);
    justifica("CLIENTE DESISTIU");
    f8(d);
    EXPECT_EQ(texto("SELECT [Item Cancelado] || '/' || [Numero da Justificativa] FROM Movimento_Venda_Conveniencia WHERE Ordem = 2"),
              "1/" + texto("SELECT MAX(Codigo) FROM Movimento_Justificativa"));
    EXPECT_EQ(texto("SELECT Justificativa || '/' || Formulario || '/' || [Codigo do Funcionario] FROM Movimento_Justificativa"),
              "CLIENTE DESISTIU/MovimentoVendaConveniencia2/7");
    EXPECT_EQ(valor("SELECT Valor FROM MovimentoCaixaPista"), Currency(20));
    EXPECT_EQ(valor("SELECT Quantidade FROM SubEstoque WHERE [Codigo do Produto2] = 102"), Currency(50));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Lubrificante WHERE [Codigo do Produto2] = 102"), 0);
    EXPECT_EQ(t->txt_ordem->text(), "4");
    EXPECT_FALSE(t->textoVenda().isEmpty());

    // The dialog shows item 2 cancelled: marking it is refused, nothing is answered.
    ui.expectModal(QStringLiteral("CancelamentoItemConveniencia"), [this](QDialog* dialogo) {
        ScreenDriver dd(dialogo);
        dd.get<QTableWidget>("fgd_composicao_caixa")->setCurrentCell(1, 6);
        ui.expectMessage("Este ítem já está cancelado!");
        dd.focus("fgd_composicao_caixa").typeHere("X").enter();
        dd.click("cmd_ok");
    });
    f8(d);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Justificativa"), 1);

    f12(d);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Cupom Cancelado] = 1"), 3);
    EXPECT_EQ(postado(), antes);
    // The cancelled sale is over: the next item opens sale 2.
    EXPECT_EQ(t->estadoVenda(), "F");
    EXPECT_EQ(t->txt_numero_cupom->text(), "2");
    le(d, kLata);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Numero do Cupom] = 2"), 1);
    fecha(d);
    d.click("cmd_ok2");
    sai(d, *t);
}

// A sale of 25,50 closed with a discount of 5,00 and 50,00 received: the shift's entry and the
// operator's product-sale records hold the 20,50 the sale took, the totals shown add up
// (20,50 + 29,50 = 50,00), and F12 then takes back exactly what was posted.
TEST_F(CancelamentoLojaTest, ADiscountedSalePostsWhatItTookAndItsCancellationTakesThatBack)
{
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    const QString antes = postado();
    vendeTres(d);
    fecha(d);
    d.replace("txt_valor_desconto", "5").enter();
    d.typeHere("50").enter();
    d.click("cmd_ok2");
    const Currency liquido = *Currency::parse(QStringLiteral("20.50"));
    EXPECT_EQ(valor("SELECT Valor FROM MovimentoCaixaPista"), liquido);
    EXPECT_EQ(valor("SELECT SUM([Valor Total]) FROM Movimento_Lubrificante"), liquido);
    EXPECT_EQ(valor("SELECT SUM(Quantidade) FROM Movimento_Lubrificante"), Currency(3));
    EXPECT_EQ(t->lblTotCompra2->text(), "20,50");
    EXPECT_EQ(t->lblTotValorRecebido2->text(), "50,00");
    EXPECT_EQ(t->lblTotTroco2->text(), "29,50");
    kvt::test::ConfereLivros(db.con(), 1);

    f12(d);
    EXPECT_EQ(postado(), antes);
    kvt::test::ConfereLivros(db.con(), 1);
    sai(d, *t);
}

// F12 twice, F12 with no sale yet, a sale all of whose items were cancelled one by one, F8 on the
// first item still being typed.
TEST_F(CancelamentoLojaTest, RefusedCancellations)
{
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    ui.expectMessage("Não existe ítem a ser cancelado!");
    f8(d);
    f12(d, "Não foi possível localizar a última Venda de Conveniência para cancelar!");

    le(d, kLata);
    marcaItem(0);
    justifica("ERRO DE LEITURA");
    f8(d);
    f12(d, "Última Venda de Conveniência encontra-se totalmente cancelada!");
    // Leaving either dialog cancels nothing.
    le(d, kSalgado);
    marcaItem(-1);
    f8(d);
    marcaItem(1);
    justifica(QString());
    f8(d);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Item Cancelado] = 1"), 1);

    f12(d);
    f12(d, "Esta Venda de Conveniência já encontra-se cancelada.");
    EXPECT_EQ(valor("SELECT COALESCE(SUM(Valor), 0) FROM MovimentoCaixaPista"), Currency());
    sai(d, *t);
}

// A ledger step that fails undoes the take-back: the line stays valid and the stock as it was, so
// a repeat never gives it back twice.
TEST_F(CancelamentoLojaTest, AFailedLedgerStepLeavesNothingChanged)
{
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    vendeTres(d);
    const QString antes = postado();
    recusaInclusoes("movimento_lubrificante", "UPDATE");
    marcaItem(0);
    justifica("TESTE");
    ui.expectMessage("Não foi possível alterar venda de produtos.");
    f8(d);
    EXPECT_EQ(postado(), antes);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Item Cancelado] = 1"), 0);
    fecha(d);
    d.click("cmd_ok2");
    sai(d, *t);
}

// A company that keeps no stock marks the item with its justification and takes nothing back.
TEST_F(CancelamentoLojaTest, WithoutStockKeepingTheItemIsOnlyMarked)
{
    db->ExecutaSQL("UPDATE Configuracao SET [Atualiza Estoque] = 0");
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    vendeTres(d);
    const QString antes = postado();
    marcaItem(2);
    justifica("SEM ESTOQUE");
    f8(d);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE Ordem = 3 AND [Item Cancelado] = 1"
                    " AND [Numero da Justificativa] > 0"),
              1);
    EXPECT_EQ(postado(), antes);
    fecha(d);
    d.click("cmd_ok2");
    sai(d, *t);
}

// The older screen's F8 cancels its last item without dialogs; its F12 asks for the order.
TEST_F(CancelamentoLojaTest, OlderScreenCancelsItsLastItemAndOrder)
{
    auto t = abre(TipoLoja::Pedido);
    ScreenDriver d(t.get());
    entra(d);
    const QString antes = postado();
    le(d, kLata);
    le(d, kSalgado);
    ui.expectMessage("Deseja cancelar o último item?", kvt::ui::vbYes);
    d.key("txt_produto", Qt::Key_F8);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE Ordem = 2 AND [Item Cancelado] = 1"
                    " AND [Numero da Justificativa] = 0"),
              1);
    EXPECT_EQ(valor("SELECT Valor FROM MovimentoCaixaPista"), Currency(10));
    f12(d, {}, "Deseja cancelar o último pedido de compra?");
    EXPECT_EQ(postado(), antes);
    sai(d, *t);
}

// A note sale of sale 123 whose item 2 was cancelled: one entry of 30,00 and one note, 12301
// after the till's printer (3).
TEST_F(CancelamentoLojaTest, NoteSaleAfterAnItemCancelled)
{
    auto anterior = linha(122, 1, Currency(3), QDate(2024, 6, 14));
    anterior.FormaPagamento = 1;
    grava(anterior);
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    le(d, "3*" + QString::fromLatin1(kLata));
    le(d, kSalgado);
    marcaItem(1);
    justifica("TROCA");
    f8(d);
    fecha(d);
    EXPECT_EQ(t->txt_valor_recebido->text(), "30,00");
    d.choose("cbo_forma_pagamento", "5 - Nota Vinculada").tab();
    d.replace("txtCliente", "30").enter();
    d.click("cmd_ok2");
    EXPECT_EQ(valor("SELECT Valor FROM MovimentoCaixaPista WHERE Origem = 3"), Currency(30));
    EXPECT_EQ(texto("SELECT [Numero da Nota] FROM Movimento_Nota_Abastecimento"), "300012301");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento"), 1);
    // Till 4 sold a sale of the same number on note to the same customer.
    cMovimentoNotaAbastecimento outra;
    outra.Empresa = 1;
    outra.CodigoCliente = 30;
    outra.DataAbastecimento = QDate(2024, 6, 15);
    outra.NumeroNota = 400012301;
    outra.CodigoProduto2 = 1;
    outra.Periodo = QStringLiteral("1");
    outra.ValorTotal = Currency(7);
    outra.NumeroCupom = 123;
    outra.CodigoEcf = 4;
    ASSERT_TRUE(outra.Incluir());
    kvt::test::LancaOrigensSemLancamento(*gConexao);
    // F12 takes this till's note and its entry back with the sale; till 4's note stays.
    f12(d);
    EXPECT_GT(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Numero do Cupom] = 123 AND [Cupom Cancelado] = 1"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 3"), 0);
    EXPECT_EQ(texto("SELECT [Numero da Nota] FROM Movimento_Nota_Abastecimento"), "400012301");
    sai(d, *t);
}

// A sale on note whose note the receivables already settled (moved out of the open notes) is
// refused before anything changes.
TEST_F(CancelamentoLojaTest, NoteSaleWithASettledNoteIsNotCancelled)
{
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    le(d, kLata);
    le(d, kSalgado);
    fecha(d);
    d.choose("cbo_forma_pagamento", "5 - Nota Vinculada").tab();
    d.replace("txtCliente", "30").enter();
    d.click("cmd_ok2");
    ASSERT_EQ(conta("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento"), 2);
    baixaNota(QStringLiteral("[Numero da Nota] = (SELECT MAX([Numero da Nota]) FROM Movimento_Nota_Abastecimento)"));
    const Currency estoque = valor("SELECT SUM(Quantidade) FROM Estoque");
    const Currency caixa = valor("SELECT SUM(Valor) FROM MovimentoCaixaPista");
    f12(d, QStringLiteral("Existem notas desta venda já baixadas. A venda não poderá ser cancelada."));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Cupom Cancelado] = 1"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento"), 1);
    EXPECT_EQ(valor("SELECT SUM(Quantidade) FROM Estoque"), estoque);
    EXPECT_EQ(valor("SELECT SUM(Valor) FROM MovimentoCaixaPista"), caixa);
    sai(d, *t);
}

// The item dialog's marks: one item at a time, a cancelled line never marked, the mark taken off
// by a blank; the total counts the normal lines before discount.
TEST_F(CancelamentoLojaTest, ItemDialogMarkingRules)
{
    grava(linha(5, 1, Currency(10)));
    auto dois = linha(5, 2, Currency(4));
    dois.ItemCancelado = true;
    grava(dois);
    auto tres = linha(5, 3, Currency(6));
    tres.ValorDesconto = Currency(1);
    grava(tres);
    grava(linha(5, 1, Currency(99), QDate(2024, 6, 14)));   // another date
    gString = QStringLiteral("15/06/2024|@|5|@|2|@|CON03|@|");
    CancelamentoItemConveniencia c;
    ScreenDriver d(&c);
    kvt::test::expectAllHandlersWired(&c);
    EXPECT_TRUE(gString.isEmpty());
    ASSERT_EQ(c.fgd_composicao_caixa->rowCount(), 3);
    EXPECT_EQ(c.lbl_total->text(), "16,00");
    auto marca = [&](int linha, const char* texto) {
        c.fgd_composicao_caixa->setCurrentCell(linha, 6);
        d.focus("fgd_composicao_caixa").typeHere(texto).enter();
    };
    const struct {
        int linha;
        const char* texto;
        const char* mensagem;
        const char* celula;
        int marcado;
    } casos[] = {
        {1, "X", "Este ítem já está cancelado!", "Cancelado", 0},
        {1, " ", "ítem já está cancelado", "Cancelado", 0},
        {0, "x", nullptr, "Cancelado", 1},
        {0, "X", "Este ítem já está marcado para ser cancelado!", "Cancelado", 1},
        {2, "X", "Já tem ítem marcado para cancelamento!", "Normal", 1},
        {0, " ", nullptr, "Normal", 0},
        {2, "X", nullptr, "Cancelado", 3},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::to_string(k.linha) + k.texto);
        if (k.mensagem) ui.expectMessage(k.mensagem);
        marca(k.linha, k.texto);
        EXPECT_EQ(c.fgd_composicao_caixa->item(k.linha, 6)->text(), k.celula);
        EXPECT_EQ(c.marcado(), k.marcado);
    }
    EXPECT_EQ(c.lbl_total->text(), "10,00");
    d.click("cmd_ok");
    EXPECT_EQ(gString, "3|@|");
}

// A justification of blanks is refused; one typed is stored as typed, with its audit records.
TEST_F(CancelamentoLojaTest, JustificationDialog)
{
    gString = QStringLiteral("Cancela Venda de Conveniência|@|cancelamento_venda_conveniencia|@|7|@|");
    MovimentoJustificativa j;
    ScreenDriver d(&j);
    kvt::test::expectAllHandlersWired(&j);
    EXPECT_EQ(j.lblOperacao->text(), "Cancela Venda de Conveniência");
    EXPECT_TRUE(gString.isEmpty());
    d.type("txtJustificativa", "   ");
    ui.expectMessage("Informe a justificativa desta operação.");
    d.click("cmd_ok");
    EXPECT_EQ(d.focusedName(), "txtJustificativa");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Justificativa"), 0);
    d.replace("txtJustificativa", " PRODUTO VENCIDO ").key(Qt::Key_F11);
    const int codigo = conta("SELECT Codigo FROM Movimento_Justificativa");
    EXPECT_EQ(gString, "OK|@|" + QString::number(codigo) + "|@|");
    cMovimentoJustificativa r;
    ASSERT_TRUE(r.LocalizarCodigo(codigo));
    EXPECT_EQ(r.Justificativa, " PRODUTO VENCIDO ");
    EXPECT_EQ(r.Formulario, "cancelamento_venda_conveniencia");
    EXPECT_EQ(r.CodigoFuncionario, 7);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Auditoria WHERE [Nome Interno do Programa] = 'MovimentoJustificativa' AND Operacao = 10"), 2);
    EXPECT_TRUE(r.Excluir(codigo));
}

}  // namespace
