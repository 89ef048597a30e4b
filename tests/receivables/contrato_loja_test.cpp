// The shop till refuses to cancel a sale on note once a note of it is settled (its open row is
// gone), and cancels it again once the settlement is reversed: the till's own routine over the
// rows the settlement screen moves.

#include "receber_fixture.h"

#include "pos_services/lancamentos_venda.h"
#include "receivables/baixa_nota_abastecimento.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cMovimentoVendaConveniencia.h"
#include "support/screen_driver.h"

#include <QTableWidget>

namespace {

using kvt::test::ReceberTest;
using kvt::test::ScreenDriver;
namespace ps = kvt::pos_services;

class ContratoLoja : public ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        ctx.loja = true;
        ctx.codigoEcf = 3;
        ctx.ilha = 1;
        ctx.formulario = QStringLiteral("MovimentoVendaConveniencia2");
        venda.Empresa = 1;
        venda.NumeroCupom = 1234;
        venda.Data = QDate(2024, 6, 14);
        venda.Ilha = 1;
        venda.OrigemVenda = QStringLiteral("L");
        venda.Ordem = 1;
        venda.CodigoProduto = 1;
        venda.Quantidade = kvt::Currency(10);
        venda.ValorTotal = *kvt::Currency::parse(QStringLiteral("58.99"));
        venda.FormaPagamento = 5;
        venda.CodigoCliente = 1;
        ASSERT_TRUE(cMovimentoVendaConveniencia(venda).Incluir());
        // The sale's ledger entry and its note, numbered by the till after its printer.
        cMovimentoCaixaPista m;
        m.Empresa = 1;
        m.Data = venda.Data;
        m.Valor = venda.ValorTotal;
        m.Origem = 3;
        ASSERT_TRUE(m.Incluir());
        cMovimentoNotaAbastecimento n = nota(1, 1, venda.Data, 1, 1, "10", "58.99");
        ASSERT_EQ(n.NumeroNota, ps::NumeroNotaAbastecimento(3, 1234, 1));
        n.NumeroMovimentoCaixa = m.NumeroMovimento;
        grava(n);
    }
    bool cancela(ps::Avisos& avisos)
    {
        kvt::db::Transacao t(*gConexao);
        const bool ok = ps::ExcluiNotasVendaLoja(ctx, venda, &avisos);
        if (ok) t.Confirma();
        return ok;
    }
    ps::ContextoVenda ctx;
    cMovimentoVendaConveniencia venda;
};

TEST_F(ContratoLoja, ASettledNoteKeepsTheSaleAndItsReversalLetsTheTillCancelIt)
{
    {
        kvt::receivables::baixa_nota_abastecimento tela;
        ScreenDriver d(&tela);
        d.type(QStringLiteral("txt_cliente"), QStringLiteral("1")).enter();
        d.key(QStringLiteral("MSFlexGrid"), Qt::Key_Return);
        ASSERT_EQ(tela.modo(), 1);
        d.key(Qt::Key_F11);
        ps::Avisos avisos;
        EXPECT_FALSE(cancela(avisos));
        ASSERT_FALSE(avisos.empty());
        EXPECT_EQ(avisos.back().texto, QStringLiteral("Existem notas desta venda já baixadas. A venda não poderá ser cancelada."));
        EXPECT_EQ(conta(QStringLiteral("MovimentoCaixaPista")), 1);

        ui.expectMessage(QStringLiteral("Deseja realmente extornar esta baixa?"), kvt::ui::vbYes);
        d.click(QStringLiteral("cmd_extornar"));
        d.click(QStringLiteral("cmd_sair"));
    }
    ps::Avisos avisos;
    EXPECT_TRUE(cancela(avisos));
    EXPECT_EQ(conta(QStringLiteral("Movimento_Nota_Abastecimento")), 0);
    EXPECT_EQ(conta(QStringLiteral("MovimentoCaixaPista")), 0);
}

}  // namespace
