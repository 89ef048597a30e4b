// The litre calculator and the item-cancel dialog, driven by events.

#include "pos_fixture.h"

#include "pos/dialogos_item.h"
#include "support/screen_driver.h"

#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QFontMetrics>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::pos;

namespace {

class DialogoTest : public kvt::test::PosTest {
protected:
    void TearDown() override
    {
        gString.clear();
        gPrecoVenda = Currency();
        PosTest::TearDown();
    }
};

TEST_F(DialogoTest, LitreCalculator)
{
    gPrecoVenda = *Currency::parseBR("5,899");
    {
        calc_litro c;
        kvt::test::ScreenDriver d(&c);
        kvt::test::expectAllHandlersWired(&c);
        EXPECT_EQ(d.get<QLabel>("lbl_preco_venda")->text(), "5,8990");
        d.focus("txt_total_venda").typeHere("50.00").enter();   // "." is the comma; Enter goes to Ok
        EXPECT_EQ(d.get<QLineEdit>("txt_total_venda")->text(), "50,00");
        EXPECT_EQ(d.get<QLabel>("lbl_quantidade_litros")->text(), "8,48");
        EXPECT_EQ(d.focusedName(), "cmd_ok");
        d.click("cmd_ok");
        EXPECT_EQ(gPrecoVenda, *Currency::parseBR("8,48"));
        EXPECT_EQ(gString, "8.48|@|50|@|");
    }
    {
        // A text that is no amount is told, never taken for 0; Cancelar answers nothing.
        gPrecoVenda = *Currency::parseBR("5,899");
        calc_litro c;
        kvt::test::ScreenDriver d(&c);
        d.focus("txt_total_venda").typeHere("5a");
        ui.expectMessage("Informe o total do valor da venda.");
        d.focus("cmd_ok");
        EXPECT_EQ(d.focusedName(), "txt_total_venda");
        // F11 leaves the box as a click on Ok does: told again, Ok does not run.
        ui.expectMessage("Informe o total do valor da venda.");
        d.key(Qt::Key_F11);
        EXPECT_EQ(d.focusedName(), "txt_total_venda");
        EXPECT_EQ(gPrecoVenda, *Currency::parseBR("5,899")) << "Ok answered nothing";
        // Cancelar leaves without the box's check.
        d.key(Qt::Key_F12);
        EXPECT_EQ(gPrecoVenda, Currency());
        EXPECT_EQ(gString, "");
    }
}

TEST_F(DialogoTest, ItemCancelMarksOneItem)
{
    auto cancelada = linha(90, 2, 20);
    cancelada.ItemCancelado = true;
    grava(linha(90, 1, 10));
    grava(cancelada);
    grava(linha(90, 3, 30));
    gString = "3|@|15/06/2024|@|90|@|";
    CancelamentoItemCupom c;
    kvt::test::ScreenDriver d(&c);
    kvt::test::expectAllHandlersWired(&c);
    auto* g = d.get<QTableWidget>("fgd_composicao_caixa");
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->item(1, 6)->text(), "Cancelado");
    EXPECT_EQ(d.get<QLabel>("lbl_total")->text(), "40,00");
    EXPECT_EQ(gString, "");

    // "x" in lower case marks the first row; the total falls by its value.
    g->setCurrentCell(0, 6);
    d.focus("fgd_composicao_caixa").typeHere("x").enter();
    EXPECT_EQ(g->item(0, 6)->text(), "Cancelado");
    EXPECT_EQ(d.get<QLabel>("lbl_total")->text(), "30,00");
    EXPECT_EQ(c.ordemMarcada(), 1);

    // A second mark is refused; an item already cancelled cannot be marked.
    g->setCurrentCell(2, 6);
    ui.expectMessage("Já tem ítem marcado para cancelamento!");
    d.focus("fgd_composicao_caixa").typeHere("X").enter();
    EXPECT_EQ(g->item(2, 6)->text(), "Normal");
    g->setCurrentCell(1, 6);
    ui.expectMessage("ítem já está cancelado");
    d.focus("fgd_composicao_caixa").typeHere(" ").enter();
    EXPECT_EQ(g->item(1, 6)->text(), "Cancelado");

    // Unmarked again, the total rises; the next mark is taken and Ok answers its order.
    g->setCurrentCell(0, 6);
    d.focus("fgd_composicao_caixa").typeHere(" ").enter();
    EXPECT_EQ(d.get<QLabel>("lbl_total")->text(), "40,00");
    g->setCurrentCell(2, 6);
    d.focus("fgd_composicao_caixa").typeHere("X").enter();
    d.click("cmd_ok");
    EXPECT_EQ(gString, "3|@|");
}

// Heads and amounts are not cut; a coupon without lines shows no row to choose.
TEST_F(DialogoTest, ItemCancelGridFitsItsTextsAndAnEmptyCouponHasNoRow)
{
    grava(linha(91, 1, 1234));
    gString = "3|@|15/06/2024|@|91|@|";
    {
        CancelamentoItemCupom c;
        kvt::test::ScreenDriver d(&c);
        auto* g = d.get<QTableWidget>("fgd_composicao_caixa");
        ASSERT_EQ(g->rowCount(), 1);
        const QFontMetrics fm(g->horizontalHeader()->font());
        for (int col = 0; col < g->columnCount(); ++col) {
            const QString cabeca = g->horizontalHeaderItem(col)->text();
            EXPECT_GE(g->columnWidth(col), fm.horizontalAdvance(cabeca)) << cabeca.toStdString();
            EXPECT_GE(g->columnWidth(col), g->fontMetrics().horizontalAdvance(g->item(0, col)->text())) << cabeca.toStdString();
        }
        d.click("cmd_sair");
    }
    gString = "3|@|15/06/2024|@|92|@|";
    CancelamentoItemCupom vazio;
    kvt::test::ScreenDriver d(&vazio);
    auto* g = d.get<QTableWidget>("fgd_composicao_caixa");
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_TRUE(g->selectedItems().isEmpty());
}

}  // namespace
