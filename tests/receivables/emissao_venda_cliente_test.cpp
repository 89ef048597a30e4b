// The sales per customer report: the settled notes of the customer found by code or list, over
// the range, of every company, with totals that are the table's sums; the checks, a run refused
// before a customer is found, and an unknown code.

#include "receber_fixture.h"
#include "support/livros.h"

#include "platform/format.h"
#include "receivables/emissao_venda_cliente.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "shell/kvt_relatorio.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using kvt::receivables::emissao_venda_cliente;
using kvt::test::ScreenDriver;

class VendaCliente : public kvt::test::ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        kvt::receivables::registraRelatorioVendaCliente();
        struct Baixa {
            int empresa, cliente;
            QDate data;
            int ordem, produto;
            const char *quantidade, *total;
        };
        const Baixa baixas[] = {
            {1, 1, QDate(2024, 6, 3), 1, 1, "40.000", "235.96"}, {1, 1, QDate(2024, 6, 3), 2, 4, "10.500", "61.94"},
            {2, 1, QDate(2024, 6, 9), 1, 4, "100.000", "589.90"},  // another company: listed too
            {1, 1, QDate(2024, 5, 31), 1, 1, "1.000", "5.90"},      // before the range
            {1, 2, QDate(2024, 6, 4), 1, 1, "7.000", "41.29"},      // another customer
        };
        for (const Baixa& b : baixas) {
            cBaixaNotaAbastecimento n;
            n.Empresa = b.empresa;
            n.CodigoCliente = b.cliente;
            n.DataAbastecimento = b.data;
            n.NumeroNota = 300000000 + b.data.day() * 100 + b.ordem;
            n.Ordem = b.ordem;
            n.CodigoProduto2 = b.produto;
            n.Periodo = QStringLiteral("2");
            n.Quantidade = *kvt::Currency::parse(QString::fromLatin1(b.quantidade));
            n.ValorTotal = *kvt::Currency::parse(QString::fromLatin1(b.total));
            n.ValorPago = n.ValorTotal;
            n.ValorUnitario = *kvt::Currency::parse(QStringLiteral("5.899"));
            n.Placa = QStringLiteral("ABC1234");
            n.DataPagamento = n.DataBaixa = QDate(2024, 6, 14);
            ASSERT_TRUE(n.Incluir());
        }
        kvt::test::LancaOrigensSemLancamento(*gConexao);
    }
    kvt::test::RespostasRelatorio respostas{ui};
};

TEST_F(VendaCliente, TheCustomersSettledNotesOfEveryCompanyAgainstTheTablesSums)
{
    emissao_venda_cliente tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_cliente"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_i"))->text(), QStringLiteral("15/06/2024"));
    // A run before any customer is found is refused.
    ui.expectMessage(QStringLiteral("Selecione um cliente."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("dtcboCliente"));
    // An unknown code keeps the focus; a known one chooses the customer in the list.
    ui.expectMessage(QStringLiteral("Cliente não cadastro."));
    d.replace(QStringLiteral("txt_cliente"), QStringLiteral("99")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_cliente"));
    d.replace(QStringLiteral("txt_cliente"), QStringLiteral("2")).enter();
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("dtcboCliente"))->currentText(), QStringLiteral("AUTO ESCOLA CENTRAL LTDA"));
    // The list chosen after the code replaces it.
    d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA")).enter();
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_cliente"))->text(), QStringLiteral("1"));
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(QStringLiteral("msk_data_f"), Qt::Key_F9);
    EXPECT_EQ(respostas.titulo, QStringLiteral("Relação de Vendas por Cliente"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("venda_cliente.txt"), respostas.roteiro));
    const auto soma = db->ExecutaEscalar(QStringLiteral("SELECT SUM([Valor Total]) FROM Baixa_Nota_Abastecimento WHERE [Codigo do Cliente] = 1"
                                                        " AND [Data do Abastecimento] >= ? AND [Data do Abastecimento] <= ?"),
                                         {QDate(2024, 6, 1), QDate(2024, 6, 15)})
                          .toCurrency();
    EXPECT_EQ(Format(soma, QStringLiteral("###,###,##0.00")), QStringLiteral("887,80"));
    EXPECT_EQ(respostas.roteiro.count("887,80"), 2) << "total and paid";
}

TEST_F(VendaCliente, TheDatesInTheirOrder)
{
    confereDatas<emissao_venda_cliente>(QStringLiteral("Data final deve ser maior ou igual a 02/06/2024."));
}

}  // namespace
