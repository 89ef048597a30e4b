// Item entry on the shop sale screens: the code box's grammar (quantity prefix, barcode, scale
// label, code), the amounts, the checks, the print question and the line recorded with its
// stock decrement on sub-stock 2.

#include "loja_fixture.h"

#include "convenience/venda_conveniencia.h"
#include "records/cEstoque.h"
#include "records/cSubEstoque.h"
#include "shell/kvt_listas_empresas.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt;
using namespace kvt::convenience;
using kvt::test::ScreenDriver;

namespace {

class ItemLojaTest : public kvt::test::LojaTest {
protected:
    void SetUp() override
    {
        LojaTest::SetUp();
        estoque(101, "5.0000", "50");
        estoque(102, "1.3333", "50");
        db->ExecutaSQL("UPDATE Produto SET [Codigo de Barra] = '7891000100103' WHERE Codigo = 101");
        db->ExecutaSQL("UPDATE Produto SET [Codigo de Barra] = '123' WHERE Codigo = 102");
        // Product 15 and product 400 (group 4, sold by amount).
        produto(15, "CHOCOLATE", "UN", 1);
        estoque(15, "2.5000", "50");
        produto(400, "GAS DE COZINHA", "KG", 1);
        db->ExecutaSQL("UPDATE Produto SET [Codigo do Grupo] = 4 WHERE Codigo = 400");
        estoque(400, "8.0000", "0");
    }
    int linhas() { return db->ExecutaEscalar("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia").toInt(); }
    Currency quantidadeGravada(int ordem)
    {
        return db->ExecutaEscalar("SELECT Quantidade FROM Movimento_Venda_Conveniencia WHERE Ordem = ?", {ordem}).toCurrency();
    }
};

// The code box's grammar: a prefix and a barcode record at once, a prefix and a code ask the
// print question, a scale label records its amount, six digits are a barcode.
TEST_F(ItemLojaTest, EntryGrammarOfTheCodeBox)
{
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    EXPECT_EQ(d.focusedName(), "txt_produto");

    d.type("txt_produto", "3*7891000100103").tab();
    ASSERT_EQ(linhas(), 1);
    EXPECT_EQ(quantidadeGravada(1), Currency(3));
    EXPECT_EQ(t->estadoVenda(), "A");
    EXPECT_EQ(t->txt_ordem->text(), "2");
    EXPECT_FALSE(t->frm_botoes->isVisible());
    EXPECT_TRUE(t->cmdFinalizaVenda->isVisible());

    d.replace("txt_produto", "2*15").tab();
    EXPECT_EQ(t->txt_quantidade->text(), "2");
    EXPECT_EQ(t->txt_valor_unitario->text(), "2,5000");
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
    d.focus("txt_valor_total").enter();
    ASSERT_EQ(linhas(), 2);
    EXPECT_EQ(quantidadeGravada(2), Currency(2));

    // Label 2 0123 00012 50 x: 12,50 at 1,3333 of product 102 (barcode 123).
    d.replace("txt_produto", "2012300012509").tab();
    ASSERT_EQ(linhas(), 3);
    EXPECT_EQ(db->ExecutaEscalar("SELECT [Valor Total] FROM Movimento_Venda_Conveniencia WHERE Ordem = 3").toCurrency(),
              Currency::parse("12.5").value());
    EXPECT_EQ(quantidadeGravada(3), Currency::parse("9.375").value());

    // Six digits are a barcode: one that no product has.
    ui.expectMessage("Codigo de Barra não cadastrado!");
    d.replace("txt_produto", "123456").tab();
    EXPECT_TRUE(t->txt_produto->text().isEmpty());
    EXPECT_EQ(linhas(), 3);
    // A prefix without digits is refused.
    ui.expectMessage("Informe a quantidade.");
    d.replace("txt_produto", "*15").tab();
    EXPECT_EQ(linhas(), 3);

    // The stock of each line went down on sub-stock 2 as well.
    EXPECT_EQ(db->ExecutaEscalar("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = 101").toCurrency(), Currency(47));
    EXPECT_EQ(db->ExecutaEscalar("SELECT Quantidade FROM SubEstoque WHERE [Codigo do Produto2] = 15 AND"
                                 " [Codigo do Tipo do SubEstoque] = 2").toCurrency(),
              Currency(0));
    EXPECT_TRUE(t->textoVenda().contains(u"CHOCOLATE"_qs));
    sai(d, *t);
}

// After an item is recorded, whichever way, the quantity and total boxes are empty for the next one
// (the next item never shows the last one's figures), on both shop screens and at both levels.
TEST_F(ItemLojaTest, TheQuantityAndTotalAreEmptyAfterEachItem)
{
    for (const TipoLoja tipo : {TipoLoja::Venda2, TipoLoja::Pedido}) {
        for (const int nivel : {1, 3}) {
            SCOPED_TRACE(nivel);
            gNivelAcessoUsuario = nivel;
            auto t = abre(tipo);
            ScreenDriver d(t.get());
            entra(d);
            const auto vazias = [&](const char* como) {
                SCOPED_TRACE(como);
                ScreenDriver::settle();
                EXPECT_EQ(d.focusedName(), "txt_produto");
                EXPECT_EQ(t->txt_quantidade->text(), QString());
                EXPECT_EQ(t->txt_valor_total->text(), QString());
            };
            const int antes = linhas();
            d.type("txt_produto", "3*7891000100103").tab();
            vazias("barcode");
            d.replace("txt_produto", "2012300012509").tab();
            vazias("scale label");
            ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
            d.replace("txt_produto", "15").tab();
            d.replace("txt_quantidade", "2").enter();
            if (nivel == 1) d.enter();   // level 1 confirms in the total box; the others on reaching it
            vazias("typed code");
            EXPECT_EQ(linhas(), antes + 3);
            sai(d, *t);
        }
    }
}

// The statements an item costs do not grow with the sale: the line, its stock, the next number
// and the sale text are fixed queries.
TEST_F(ItemLojaTest, StatementsOfAnItemDoNotGrowWithTheSale)
{
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    std::vector<int> custos;
    for (int i = 0; i < 4; ++i) {
        d.replace("txt_produto", "7891000100103");
        db->resetStatementCount();
        d.tab();
        custos.push_back(db->statementCount());
    }
    ASSERT_EQ(linhas(), 4);
    EXPECT_EQ(custos[1], custos[2]);
    EXPECT_EQ(custos[2], custos[3]);
    sai(d, *t);
}

// The prefixed key of the companies named for it.
TEST_F(ItemLojaTest, ScaleLabelWithThePrefixedKey)
{
    ASSERT_TRUE(kvt::shell::GravaListaEmpresas("EmpresasEtiquetaBalancaPrefixada", "POSTO KAVETRA*"));
    db->ExecutaSQL("UPDATE Produto SET [Codigo de Barra] = '2012300' WHERE Codigo = 102");
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    d.type("txt_produto", "2012300012509").tab();
    ASSERT_EQ(linhas(), 1);
    sai(d, *t);
}

// 1000 accepted and 1000,01 refused; 3 at 1,3333 is 3,99; "No" to the question records nothing.
TEST_F(ItemLojaTest, AmountsChecksAndTheQuestion)
{
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    d.type("txt_produto", "102").tab();
    d.replace("txt_quantidade", "3").tab();
    EXPECT_EQ(t->txt_valor_total->text(), "3,99");
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbNo);
    d.focus("txt_valor_total").enter();
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(d.focusedName(), "txt_produto");

    d.replace("txt_produto", "15").tab();
    d.replace("txt_quantidade", "1000,01").tab();
    ui.expectMessage("Quantidade acima de 1.000 não será aceita.");
    d.focus("txt_valor_total").enter();
    EXPECT_EQ(linhas(), 0);
    d.replace("txt_quantidade", "1000").tab();
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
    d.focus("txt_valor_total").enter();
    EXPECT_EQ(linhas(), 1);
    sai(d, *t);
}

// Group 4 by name: the amount is typed and the quantity computed; no stock test. Sub-stock 2 of
// 2 refuses 3.
TEST_F(ItemLojaTest, AmountProductsAndTheSubStockTest)
{
    db->ExecutaSQL("INSERT INTO Configuracao (Empresa, [Valida SubEstoque]) VALUES (1, 1)");
    db->ExecutaSQL("UPDATE Produto SET [Exclusivo Loja] = 1");
    auto t = abre();
    ScreenDriver d(t.get());
    entra(d);
    d.choose("dtcboProduto", "GAS DE COZINHA").tab();
    EXPECT_EQ(d.focusedName(), "txt_valor_total");
    d.typeHere("20");
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
    d.enter();
    ASSERT_EQ(linhas(), 1);
    EXPECT_EQ(quantidadeGravada(1), Currency::parse("2.5").value());

    d.replace("txt_produto", "15").tab();
    d.replace("txt_quantidade", "3").tab();
    ui.expectMessage("A quantidade atual no SubEstoque é: 2,00.");
    d.focus("txt_valor_total").enter();
    EXPECT_EQ(linhas(), 1);
    sai(d, *t);
}

}  // namespace
