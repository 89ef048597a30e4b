// Fuel orders: the six lines of the fuel register with their stock and nozzle cost, the line and
// order totals, the checks before an order is stored and the key that refuses a second order.

#include "combustivel_fixture.h"

#include "fuel/movimento_pedido_combustivel.h"
#include "records/cPedidoCombustivel.h"

#include "support/duas_estacoes.h"
#include <QLabel>
#include <QPushButton>

namespace {

using kvt::fuel::movimento_pedido_combustivel;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// The helpers find widgets by object name and compare the text they display, so the expectations
// include the number format: five thousand litres must read 5.000,0 and a unit price shows four
// decimals.
class PedidoCombustivel : public kvt::test::CombustivelTest {
protected:
    static QString rotulo(const ScreenDriver& d, const QString& nome) { return d.get<QLabel>(nome)->text(); }
    // Joins name, stock, unit price, quantity and total of line i, counted from 0. A line without
    // an order ends in "||", because its quantity and its total are both empty.
    static QString linha(const ScreenDriver& d, int i)
    {
        return rotulo(d, QStringLiteral("lbl_nome_combustivel_%1").arg(i)) + u'|' +
               rotulo(d, QStringLiteral("lbl_estoque_combustivel_%1").arg(i)) + u'|' +
               d.get<QLineEdit>(QStringLiteral("txt_preco_unitario_%1").arg(i))->text() + u'|' +
               d.get<QLineEdit>(QStringLiteral("txt_quantidade_combustivel_%1").arg(i))->text() + u'|' +
               rotulo(d, QStringLiteral("lbl_total_combustivel_%1").arg(i));
    }
};

// The parts build on one another: the order stored first is the one the second order collides
// with, and the one deleted at the end. A step moved or dropped changes what the later ones find.
TEST_F(PedidoCombustivel, AnOrderShowsItsTotalsIsCheckedAndRefusedTwice)
{
    movimento_pedido_combustivel tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Pedido de Combustíveis"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    EXPECT_FALSE(d.get<QPushButton>(QStringLiteral("cmd_alterar"))->isEnabled()) << "no order yet";
    // The fuel register in code order: alcohol, diesel, gasoline.
    EXPECT_EQ(linha(d, 0), QStringLiteral("ALCOOL HIDRATADO|5.000,0|5,1000||"));
    EXPECT_EQ(linha(d, 2), QStringLiteral("GASOLINA COMUM|10.000,0|5,1000||"));

    d.click(QStringLiteral("cmd_novo"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data"))->text(), QStringLiteral("15/06/2024")) << "the working date";
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_entrega"));
    d.typeHere(QStringLiteral("17062024")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_quantidade_combustivel_0"));
    // Two Enters go on from the first quantity without typing litres. The price box is then
    // addressed by name, so the next step does not depend on where they land.
    d.enter().enter();
    d.replace(QStringLiteral("txt_preco_unitario_2"), QStringLiteral("2.5")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_quantidade_combustivel_2"));
    // typeHere writes into whichever box has the focus, which is why the focus is checked first.
    // The total follows from 5000 litres at 2,5000: 12.500,0 on the line and 12.500,00 for the
    // order.
    d.typeHere(QStringLiteral("5000")).enter();
    EXPECT_EQ(linha(d, 2), QStringLiteral("GASOLINA COMUM|10.000,0|2,5000|5.000,0|12.500,0"));
    EXPECT_EQ(rotulo(d, QStringLiteral("lbl_total_valor_pedido")), QStringLiteral("12.500,00"));
    EXPECT_EQ(rotulo(d, QStringLiteral("txt_total_quantidade_combustivel")), QStringLiteral("5.000,0"));
    // The stock total covers more than the ordered line: alcohol and gasoline give 15.000,0 of it,
    // the other lines the remaining 8.000,0.
    EXPECT_EQ(rotulo(d, QStringLiteral("lbl_total_estoque_combustivel")), QStringLiteral("23.000,0"));
    // The expected message is registered before the key that raises it. F11 finds no order number,
    // stores nothing and moves the focus to the number box, where the next typing goes.
    ui.expectMessage(QStringLiteral("Informe o número do pedido."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_pedido"));
    d.typeHere(QStringLiteral("12a3")).enter();
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_pedido"))->text(), QStringLiteral("123")) << "digits only";
    d.key(Qt::Key_F11);
    cPedidoCombustivel p;
    ASSERT_TRUE(p.LocalizarCodigo(1, QDate(2024, 6, 15), QStringLiteral("123")));
    EXPECT_EQ(p.DataParaEntrega, QDate(2024, 6, 17));
    EXPECT_EQ(p.QuantidadeD, kvt::Currency(5000)) << "line 2 is stored in the third code's columns";
    // Raw values count ten-thousandths, so 25000 is the typed 2,5000 and 51000 is 5,1000. The
    // alcohol line was left without litres, yet its unit cost is stored with the order.
    EXPECT_EQ(p.PrecoCustoD, kvt::Currency::fromRaw(25000));
    EXPECT_EQ(p.EstoqueAnteriorD, kvt::Currency(10000));
    EXPECT_EQ(p.PrecoCustoA, kvt::Currency::fromRaw(51000));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));

    // An order without litres, then a second order of that day and number.
    d.click(QStringLiteral("cmd_novo")).enter().typeHere(QStringLiteral("18062024"));
    // The number repeats on purpose. With the same company and day it makes the same key, and the
    // new delivery date does not make it another order.
    d.replace(QStringLiteral("txt_pedido"), QStringLiteral("123"));
    ui.expectMessage(QStringLiteral("Pedido não pode ser feito sem quantidade."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_quantidade_combustivel_0"));
    // With litres on a line the order passes the quantity check, so this F11 gets as far as the
    // insert, which the existing key refuses.
    d.typeHere(QStringLiteral("100")).enter();
    ui.expectMessage(QStringLiteral("Pedido de Combustível já Cadastrado!"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro na Tabela: PEDIDO_COMBUSTIVEL"));

    // Cancelling returns to browsing: F11 then does nothing; the order is deleted on Yes.
    d.key(Qt::Key_F12);
    d.key(Qt::Key_F11);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_pedido"))->text(), QStringLiteral("123"));
    ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes);
    d.key(Qt::Key_F4);
    // The search that found the order after it was stored now fails, which shows that the row
    // itself is gone and not merely cleared from the screen.
    EXPECT_FALSE(p.LocalizarCodigo(1, QDate(2024, 6, 15), QStringLiteral("123")));
    ui.expectMessage(QStringLiteral("Não há registros nesta empresa."));
    d.key(Qt::Key_F10);
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria")).toInt(), 0)
        << "the screen writes no audit rows";
}

// An order another workstation changed or deleted while this screen showed it is never written
// back from the screen.
TEST_F(PedidoCombustivel, AnOrderChangedOrDeletedAtAnotherStationIsNeverWrittenBackFromTheScreen)
{
    auto outra = db.another();
    ASSERT_TRUE(outra);
    // Renders the stored orders as text, starting with number and ISO delivery date, as in
    // "123|2024-06-17|", followed by the litres and cost of the gasoline columns. It reads the
    // table afresh at every call.
    const auto pedidos = [] {
        QStringList out;
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT numero, [Data para Entrega], [Quantidade D], [Preco de Custo D] FROM Pedido_Combustivel"));
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toString() + u'|' + rs.at(r, 1).toDate().toString(Qt::ISODate) + u'|' +
                       rs.at(r, 2).toCurrency().toPlainString() + u'|' + rs.at(r, 3).toCurrency().toPlainString();
        return out;
    };
    // Three different quantities tell the writers apart: 5000 is the stored order, 6000 is typed
    // on the screen and 5500 is set by the other station. The box with index 2 matches the columns
    // ending in D.
    kvt::test::ConfereDuasEstacoes(
        {.grava =
             [] {
                 cPedidoCombustivel p;
                 p.Empresa = 1;
                 p.DataPedido = QDate(2024, 6, 15);
                 p.Numero = QStringLiteral("123");
                 p.DataParaEntrega = QDate(2024, 6, 17);
                 p.QuantidadeD = kvt::Currency(5000);
                 p.PrecoCustoD = kvt::Currency::fromRaw(25000);
                 ASSERT_TRUE(p.Incluir());
             },
         .tela = [] { return std::make_unique<movimento_pedido_combustivel>(); },
         .caixaAlterada = QStringLiteral("txt_quantidade_combustivel_2"),
         .textoAlterado = QStringLiteral("6000"),
         .perguntasExclusao = {{QStringLiteral("Deseja excluir este registro?"), kvt::ui::vbYes}},
         .semRegistros = QStringLiteral("Não há registros nesta empresa."),
         .limpa = {QStringLiteral("DELETE FROM Pedido_Combustivel")},
         .alteraLa = {QStringLiteral("UPDATE Pedido_Combustivel SET [Quantidade D] = 5500")},
         .excluiLa = {QStringLiteral("DELETE FROM Pedido_Combustivel")},
         .linhas = pedidos},
        *outra, ui);
}

}  // namespace
