// An item typed on the automation screen as the operator does: customer 0, the product code, the
// quantity, and the total box reached — the item is priced, printed, recorded and shown.

#include "pos_fixture.h"

#include "platform/timer.h"
#include "pos/telas_venda.h"
#include "records/cConfiguracao.h"
#include "support/screen_driver.h"

#include <QLineEdit>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <QGroupBox>

using namespace kvt;
using namespace kvt::pos;
using kvt::test::ScreenDriver;

namespace {

class TelaItemTest : public kvt::test::PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        gString.clear();   // a lookup's answer left by an earlier screen
        ini("Tipo de Venda", "AUTOMACAO");
        oleoLubrificante();
        parametroLogico("ECF: Exige NCM", false);
        cConfiguracao c;
        c.Empresa = 1;
        c.AtualizaEstoque = true;
        ASSERT_TRUE(c.Incluir());
    }
    void parametroLogico(const QString& nome, bool valor)
    {
        cParametro p;
        p.Empresa = 1;
        p.Nome = nome;
        p.ValorLogico = valor;
        p.Incluir();
    }
};

TEST_F(TelaItemTest, ItemTypedPrintedAndShown)
{
    movimento_cupom_fiscal_auto t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(&t);
    d.type("txt_funcionario_ponto", "7").enter();
    d.type("txt_senha_ponto", "1234").enter();
    ASSERT_TRUE(t.frmDados->isEnabled());

    d.focus("txt_cliente");
    EXPECT_EQ(t.txt_cliente->text(), "0");
    d.focus("txt_produto").typeHere("2a0");   // the letter is filtered out
    d.focus("txt_quantidade");
    EXPECT_EQ(t.txt_produto->text(), "20");
    EXPECT_EQ(t.txt_valor_unitario->text(), "25,0000");
    d.typeHere("2");
    // Reaching the total records a product at once for an operator above level 1.
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
    d.focus("txt_valor_total");
    cMovimentoCupomFiscal l;
    ASSERT_TRUE(l.LocalizarUltimo(1, 3));
    EXPECT_EQ(l.Quantidade, Currency(2));
    EXPECT_EQ(l.ValorTotal, Currency(50));
    // The stock and the forecourt's sub-stock lowered, the product's sale row written.
    EXPECT_EQ(quantidadeEstoque(20), Currency(48));
    EXPECT_EQ(quantidadeSubEstoque(20), Currency(48));
    EXPECT_EQ(vendaProduto(20), std::pair(Currency(2), Currency(50)));
    EXPECT_TRUE(kvt::devices::FiscalPrinterSim::tape().contains("OLEO LUBRIFICANTE"));
    EXPECT_TRUE(t.txt_cupom_fiscal->toPlainText().contains("OLEO LUBRIFICANTE 1L"));
    EXPECT_TRUE(t.txt_produto->text().isEmpty());
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

}  // namespace
