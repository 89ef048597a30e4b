// The shop till over a cashier's day, at the cashier's levels: a sale open at midnight, a sale
// resumed by the next operator and then cancelled, a closing discount over the sale's lines, a
// scale label cancelled, an unknown code after a known one, and the older screen's login frame
// under a sale. Each checks the sale text, the lines, the shift's entry, the stock and the notes
// to the cent.

#include "loja_fixture.h"

#include "convenience/venda_conveniencia.h"
#include "platform/clock.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QGroupBox>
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

const QDate kDia(2024, 6, 15);

class TurnoLojaTest : public kvt::test::LojaDevolveEstoqueTest {
protected:
    static constexpr int kNiveis[] = {1, 4};
    // F10, the payment form (5: on note to customer 30), the discount and O&K.
    void fechaCom(ScreenDriver& d, int forma, const char* desconto = nullptr)
    {
        d.key("txt_produto", Qt::Key_F10);
        if (forma == 5) {
            d.choose("cbo_forma_pagamento", "5 - Nota Vinculada").tab();
            d.replace("txtCliente", "30").enter();
        }
        if (desconto) d.replace("txt_valor_desconto", QString::fromLatin1(desconto)).enter();
        d.click("cmd_ok2");
    }
    void f12(ScreenDriver& d)
    {
        ui.expectMessage("Deseja cancelar a última Venda de Conveniência?", kvt::ui::vbYes);
        d.key("txt_produto", Qt::Key_F12);
    }
    // The sale's lines: "date:number.item=product total-discount form operator" in item order.
    QString linhas()
    {
        QStringList s;
        const auto rs = db->AbreRecordset(
            "SELECT Data, [Numero do Cupom], Ordem, [Codigo do Produto], [Valor Total], COALESCE([Valor do Desconto], 0),"
            " [Forma de Pagamento], Operador, [Valor Recebido], [Item Cancelado] + [Cupom Cancelado]"
            " FROM Movimento_Venda_Conveniencia ORDER BY Data, [Numero do Cupom], Ordem");
        for (int r = 0; r < rs.count(); ++r)
            s << QStringLiteral("%1:%2.%3=%4 %5-%6 f%7 op%8 r%9%10")
                     .arg(rs.at(r, 0).toDate().toString(QStringLiteral("dd")), rs.at(r, 1).toString(), rs.at(r, 2).toString(),
                          rs.at(r, 3).toString(), rs.at(r, 4).toCurrency().toPlainString(), rs.at(r, 5).toCurrency().toPlainString(),
                          rs.at(r, 6).toString(), rs.at(r, 7).toString(), rs.at(r, 8).toCurrency().toPlainString())
                     .arg(rs.at(r, 9).toInt() ? QStringLiteral(" C") : QString());
        return s.join(QStringLiteral(" | "));
    }
    Currency estoque(int produto) { return valor("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = ?", {produto}); }
    Currency subEstoque(int produto)
    {
        return valor("SELECT Quantidade FROM SubEstoque WHERE [Codigo do Produto2] = ? AND [Codigo do Tipo do SubEstoque] = 2",
                     {produto});
    }
    Currency entrada() { return valor("SELECT COALESCE(SUM(Valor), 0) FROM MovimentoCaixaPista WHERE Complemento LIKE 'LUBRIFICANTES%'"); }
    // The product-sale records: "product/operator=total" by product and operator.
    QString registros()
    {
        QStringList s;
        const auto rs = db->AbreRecordset("SELECT [Codigo do Produto2], [Codigo do Funcionario], [Valor Total], Quantidade"
                                          " FROM Movimento_Lubrificante ORDER BY 1, 2");
        for (int r = 0; r < rs.count(); ++r)
            s << QStringLiteral("%1/%2=%3x%4").arg(rs.at(r, 0).toString(), rs.at(r, 1).toString(), rs.at(r, 3).toCurrency().toPlainString(),
                                                   rs.at(r, 2).toCurrency().toPlainString());
        return s.join(' ');
    }
    // The notes: "number=total" and the note entry.
    QString notas()
    {
        QStringList s;
        const auto rs = db->AbreRecordset("SELECT [Numero da Nota], [Valor Total] FROM Movimento_Nota_Abastecimento ORDER BY 1");
        for (int r = 0; r < rs.count(); ++r) s << rs.at(r, 0).toString() + '=' + rs.at(r, 1).toCurrency().toPlainString();
        s << "entrada " + valor("SELECT COALESCE(SUM(Valor), 0) FROM MovimentoCaixaPista WHERE Origem = 3").toPlainString();
        return s.join(' ');
    }
};

// A sale open at midnight: the item read after midnight joins the sale of the 15th, the closing
// and the note cover both items, and the sale text and F10 see the whole sale.
TEST_F(TurnoLojaTest, SaleOpenAtMidnightKeepsItsDate)
{
    struct Caso {
        int nivel;
        int forma;
    };
    for (const Caso c : {Caso{1, 1}, Caso{4, 5}}) {
        SCOPED_TRACE("level " + std::to_string(c.nivel) + ", form " + std::to_string(c.forma));
        for (const char* tabela : {"Movimento_Venda_Conveniencia", "MovimentoCaixaPista", "Movimento_Lubrificante",
                                   "Movimento_Nota_Abastecimento"})
            db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        db->ExecutaSQL("UPDATE Estoque SET Quantidade = 50");
        db->ExecutaSQL("UPDATE SubEstoque SET Quantidade = 50");
        gNivelAcessoUsuario = c.nivel;
        kvt::clock::set(QDateTime(kDia, QTime(23, 59, 40)));
        auto t = abre();
        ScreenDriver d(t.get());
        entra(d);
        le(d, kLata);
        kvt::clock::set(QDateTime(kDia.addDays(1), QTime(0, 0, 20)));
        le(d, kSalgado);
        le(d, kLata);
        EXPECT_EQ(t->msk_data->text(), "15/06/2024");
        EXPECT_EQ(t->txt_ordem->text(), "4");
        EXPECT_TRUE(t->textoVenda().contains(u"REFRIGERANTE LATA"_qs) && t->textoVenda().contains(u"SALGADINHO"_qs));
        // F8 finds the item sold before midnight and takes it back.
        marcaItem(0);
        justifica("CLIENTE DESISTIU");
        f8(d);
        EXPECT_EQ(estoque(101), Currency(49));
        d.key("txt_produto", Qt::Key_F10);
        EXPECT_EQ(t->lbl_valor_compra->text(), "15,50");
        d.click("cmd_cancelar2");
        fechaCom(d, c.forma);
        const QString forma = QString::number(c.forma);
        EXPECT_EQ(linhas(), "15:1.1=101 10-0 f" + forma + " op7 r15.5 C | 15:1.2=102 5.5-0 f" + forma + " op7 r15.5 | 15:1.3=101 10-0 f" +
                                forma + " op7 r15.5");
        EXPECT_EQ(entrada(), Currency::parse("15.5").value());
        EXPECT_EQ(registros(), "101/7=1x10 102/7=1x5.5");
        EXPECT_EQ(estoque(101), Currency(49));
        EXPECT_EQ(subEstoque(102), Currency(49));
        EXPECT_EQ(notas(), c.forma == 5 ? "300000102=5.5 300000103=10 entrada 15.5" : "entrada 0");
        EXPECT_EQ(t->txt_numero_cupom->text(), "2");
        sai(d, *t);
    }
    kvt::clock::set(QDateTime(kDia, QTime(10, 0)));
}

// The till left with a sale open before midnight and started again after it: the sale of the
// 15th is open again at the login and its next item and payment join it.
TEST_F(TurnoLojaTest, SaleLeftOpenAtMidnightGoesOnAfterTheRestart)
{
    for (int nivel : kNiveis) {
        SCOPED_TRACE("level " + std::to_string(nivel));
        db->ExecutaSQL("DELETE FROM Movimento_Venda_Conveniencia");
        gNivelAcessoUsuario = nivel;
        kvt::clock::set(QDateTime(kDia, QTime(23, 58, 0)));
        {
            auto t = abre();
            ScreenDriver d(t.get());
            entra(d);
            le(d, kLata);
            sai(d, *t);
        }
        kvt::clock::set(QDateTime(kDia.addDays(1), QTime(0, 5, 0)));
        auto t = abre();
        ScreenDriver d(t.get());
        entra(d);
        EXPECT_EQ(t->estadoVenda(), "A");
        EXPECT_EQ(t->txt_numero_cupom->text(), "1");
        EXPECT_EQ(t->txt_ordem->text(), "2");
        EXPECT_EQ(t->msk_data->text(), "15/06/2024");
        le(d, kSalgado);
        fechaCom(d, 1);
        EXPECT_EQ(linhas(), "15:1.1=101 10-0 f1 op7 r15.5 | 15:1.2=102 5.5-0 f1 op7 r15.5");
        EXPECT_EQ(t->txt_numero_cupom->text(), "2");
        sai(d, *t);
    }
    kvt::clock::set(QDateTime(kDia, QTime(10, 0)));
}

// The till cut with a sale open; the next operator logs in, finds it open, adds an item and
// closes it. Each line keeps the operator who sold it, so F12 (or the order-cancellation screen)
// takes every item back from its own product-sale record.
TEST_F(TurnoLojaTest, SaleResumedByAnotherOperatorIsClosedAndCancelled)
{
    registraTelasConveniencia();
    for (int nivel : kNiveis) {
        for (bool pelaTela : {false, true}) {
            SCOPED_TRACE("level " + std::to_string(nivel) + (pelaTela ? ", order cancellation" : ", F12"));
            for (const char* tabela : {"Movimento_Venda_Conveniencia", "MovimentoCaixaPista", "Movimento_Lubrificante",
                                       "Movimento_Justificativa"})
                db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
            db->ExecutaSQL("UPDATE Estoque SET Quantidade = 50");
            db->ExecutaSQL("UPDATE SubEstoque SET Quantidade = 50");
            gNivelAcessoUsuario = nivel;
            const QString antes = postado();
            {
                auto t = abre();
                ScreenDriver d(t.get());
                entra(d);
                le(d, kLata);
                sai(d, *t);
            }
            auto t = abre();
            ScreenDriver d(t.get());
            entra(d, QStringLiteral("8"), QStringLiteral("5678"));
            EXPECT_EQ(t->estadoVenda(), "A");
            le(d, kSalgado);
            fechaCom(d, 1);
            EXPECT_EQ(linhas(), "15:1.1=101 10-0 f1 op7 r15.5 | 15:1.2=102 5.5-0 f1 op8 r15.5");
            EXPECT_EQ(registros(), "101/7=1x10 102/8=1x5.5");
            if (pelaTela) {
                // The first operator's item taken back on the order-cancellation screen.
                cancelaNoPedido(0, "DEVOLVIDO");
                d.click("cmdCancelaVenda");
                EXPECT_EQ(linhas(), "15:1.1=101 10-0 f1 op7 r15.5 C | 15:1.2=102 5.5-0 f1 op8 r15.5");
                EXPECT_EQ(registros(), "102/8=1x5.5");
                EXPECT_EQ(entrada(), Currency::parse("5.5").value());
                EXPECT_EQ(estoque(101), Currency(50));
                EXPECT_EQ(subEstoque(102), Currency(49));
            } else {
                f12(d);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Cupom Cancelado] = 1"), 2);
                EXPECT_EQ(postado(), antes);
                EXPECT_EQ(registros(), "");
            }
            sai(d, *t);
        }
    }
}

// A closing discount above the first item: it is spread over the live items in order, none below
// zero; a cancelled item takes none; a discount above the sale is refused.
TEST_F(TurnoLojaTest, ClosingDiscountIsSpreadOverTheLiveLines)
{
    registraTelasConveniencia();
    for (int nivel : kNiveis) {
        SCOPED_TRACE("level " + std::to_string(nivel));
        for (const char* tabela : {"Movimento_Venda_Conveniencia", "MovimentoCaixaPista", "Movimento_Lubrificante",
                                   "Movimento_Justificativa"})
            db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        gNivelAcessoUsuario = nivel;
        auto t = abre();
        ScreenDriver d(t.get());
        entra(d);
        le(d, kSalgado);
        le(d, kLata);
        le(d, kSalgado);
        le(d, kLata);
        // Item 3 cancelled: 5,50 + 10,00 + 10,00 live.
        marcaItem(2);
        justifica("CLIENTE DESISTIU");
        f8(d);
        d.key("txt_produto", Qt::Key_F10);
        EXPECT_EQ(t->lbl_valor_compra->text(), "25,50");
        d.replace("txt_valor_desconto", "25,51").enter();
        ui.expectMessage("O desconto concedido não pode ser maior que o valor da compra.");
        d.click("cmd_ok2");
        EXPECT_EQ(d.focusedName(), "txt_valor_desconto");
        d.replace("txt_valor_desconto", "12,00").enter();
        EXPECT_EQ(t->txt_valor_recebido->text(), "13,50");
        d.click("cmd_ok2");
        EXPECT_EQ(linhas(), "15:1.1=102 5.5-5.5 f1 op7 r13.5 | 15:1.2=101 10-6.5 f1 op7 r13.5 | "
                            "15:1.3=102 5.5-0 f1 op7 r13.5 C | 15:1.4=101 10-0 f1 op7 r13.5");
        EXPECT_EQ(valor("SELECT SUM([Valor do Desconto]) FROM Movimento_Venda_Conveniencia"), Currency(12));
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia WHERE [Valor Total] < [Valor do Desconto]"), 0);
        // The shift's entry holds what the sale took; the text shows the sale received.
        EXPECT_EQ(entrada(), Currency::parse("13.5").value());
        EXPECT_TRUE(t->textoVenda().contains(u"13,50"_qs));
        // The order-cancellation screen shows each line net of its share, none below zero.
        QStringList totais;
        ui.expectModal(QStringLiteral("cancelamento_venda_conveniencia"), [&totais](QDialog* tela) {
            ScreenDriver dd(tela);
            auto* g = dd.get<QTableWidget>("fgd_composicao_caixa");
            for (int r = 0; r < g->rowCount(); ++r) totais << g->item(r, 8)->text().trimmed();
            dd.click("cmd_sair");
        });
        d.click("cmdCancelaVenda");
        EXPECT_EQ(totais, (QStringList{"0,00", "3,50", "5,50", "10,00"}));
        sai(d, *t);
    }
}

// A scale label of 12,50 at 1,3333 sells 9,375 kg: the stock moves by the line's own quantity,
// and F12 gives exactly that back.
TEST_F(TurnoLojaTest, ScaleLabelMovesStockByTheLinesQuantity)
{
    db->ExecutaSQL("UPDATE Produto SET [Codigo de Barra] = '123' WHERE Codigo = 102");
    db->ExecutaSQL("UPDATE Estoque SET [Preco de Venda] = 1.3333 WHERE [Codigo do Produto2] = 102");
    for (int nivel : kNiveis) {
        SCOPED_TRACE("level " + std::to_string(nivel));
        gNivelAcessoUsuario = nivel;
        auto t = abre();
        ScreenDriver d(t.get());
        entra(d);
        le(d, QStringLiteral("2012300012509"));
        EXPECT_EQ(valor("SELECT Quantidade FROM Movimento_Venda_Conveniencia WHERE [Cupom Cancelado] = 0"),
                  Currency::parse("9.375").value());
        EXPECT_EQ(estoque(102), Currency::parse("40.625").value());
        EXPECT_EQ(subEstoque(102), Currency::parse("40.625").value());
        EXPECT_EQ(registros(), "102/7=9.375x12.5");
        fechaCom(d, 1);
        f12(d);
        EXPECT_EQ(estoque(102), Currency(50));
        EXPECT_EQ(subEstoque(102), Currency(50));
        EXPECT_EQ(registros(), "");
        EXPECT_EQ(entrada(), Currency());
        sai(d, *t);
    }
}

// A code that no product has, typed over a product found in the same entry, is refused every
// time the box is left, and nothing is recorded under it.
TEST_F(TurnoLojaTest, UnknownCodeIsRefusedEveryTime)
{
    for (int nivel : kNiveis) {
        SCOPED_TRACE("level " + std::to_string(nivel));
        db->ExecutaSQL("DELETE FROM Movimento_Venda_Conveniencia");
        gNivelAcessoUsuario = nivel;
        auto t = abre();
        ScreenDriver d(t.get());
        entra(d);
        d.type("txt_produto", "101").tab();
        EXPECT_EQ(t->dtcboProduto->currentText(), "REFRIGERANTE LATA");
        ui.expectMessage("Produto não cadastrado.");
        d.replace("txt_produto", "999").tab();
        EXPECT_EQ(d.focusedName(), "txt_produto");
        EXPECT_EQ(t->dtcboProduto->currentIndex(), -1);
        EXPECT_TRUE(t->txt_valor_unitario->text().isEmpty());
        ui.expectMessage("Produto não cadastrado.");
        d.tab();
        EXPECT_EQ(d.focusedName(), "txt_produto");
        ui.expectMessage("Produto não cadastrado.");
        d.focus("txt_produto").enter();
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia"), 0);
        EXPECT_EQ(estoque(101), Currency(50));
        sai(d, *t);
    }
}

// The older screen keeps its login frame behind the entry after the login, closed: nobody logs
// in there under a sale; "Sen&ha" (with its audit row) opens it again.
TEST_F(TurnoLojaTest, OlderScreensLoginFrameIsClosedUnderTheSale)
{
    for (int nivel : kNiveis) {
        SCOPED_TRACE("level " + std::to_string(nivel));
        gNivelAcessoUsuario = nivel;
        auto t = abre(TipoLoja::Pedido);
        ScreenDriver d(t.get());
        entra(d);
        EXPECT_TRUE(t->frm_ponto->isVisible());
        EXPECT_FALSE(t->frm_ponto->isEnabled());
        EXPECT_FALSE(t->txt_funcionario_ponto->isEnabled());
        EXPECT_FALSE(t->cmd_ok_ponto->isEnabled());
        EXPECT_TRUE(t->frmDados->isEnabled());
        d.click("cmd_senha");
        EXPECT_TRUE(t->frm_ponto->isEnabled());
        EXPECT_EQ(d.focusedName(), "txt_funcionario_ponto");
        entra(d, QStringLiteral("8"), QStringLiteral("5678"));
        EXPECT_EQ(t->operadorCodigo(), 8);
        EXPECT_FALSE(t->frm_ponto->isEnabled());
        sai(d, *t);
    }
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Auditoria WHERE Observacao LIKE 'Muda senha. Func.:%'"), 2);
}

}  // namespace
