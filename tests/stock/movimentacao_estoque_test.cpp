// The stock card and the stock movement analysis of June: page goldens (the 57-line breaks, the
// "=" entry, the opening balance) and their totals against the sums of the sources.

#include "estoque_fixture.h"

#include "platform/codec.h"
#include "platform/format.h"
#include "stock/EmissaoAnaliseMovEstoque.h"
#include "stock/lst_movimentacao_estoque.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QCheckBox>

namespace {

using kvt::test::ScreenDriver;

class MovimentacaoEstoque : public kvt::test::EstoqueTest {
protected:
    // June previewed with F9 from the final date; the script's lines.
    // `mensagem`: what the report tells once the printer is chosen.
    QStringList visualiza(ScreenDriver& d, const QString& mensagem = {})
    {
        d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024"));
        d.replace(QStringLiteral("msk_data_f"), QStringLiteral("30062024"));
        kvt::test::RespostasRelatorio r(ui);
        r.aceitaImpressora();
        if (!mensagem.isEmpty()) ui.expectMessage(mensagem);
        r.esperaPreview();
        d.key(Qt::Key_F9);
        titulo = r.titulo;
        roteiro = r.roteiro;
        return kvt::codec::fromWindows1252(r.roteiro).split(QStringLiteral("\r\n"));
    }
    static QString linhaCom(const QStringList& l, const QString& texto)
    {
        for (const QString& s : l)
            if (s.contains(texto)) return s;
        return {};
    }
    QString soma(const QString& sql) { return Format(db->AbreRecordset(sql).at(0, 0).toCurrency(), QStringLiteral("########0.00")).trimmed(); }
    QString titulo;
    QByteArray roteiro;
};

TEST_F(MovimentacaoEstoque, TheStockCardOfCouponSalesBreaksItsPagesAndOpensWithTheArchive)
{
    // Enough coupon sales of the filter for a second page.
    for (int i = 0; i < 60; ++i) cupom(1, QDate(2024, 6, 2 + i % 25), 300 + i, 102, 2, 1, false, "  ", i % 2 ? "2" : "1");
    kvt::stock::lst_movimentacao_estoque tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
    d.click(QStringLiteral("chkCupomFiscal"));
    const QStringList l = visualiza(d, QStringLiteral("CFOP inexistente!\nCfop: 9999"));
    EXPECT_EQ(titulo, QStringLiteral("Relatório de Movimentação do Estoque"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("movimentacao_estoque_cupom.txt"), roteiro));
    EXPECT_GE(l.filter(QStringLiteral("@@Printer.NewPage")).size(), 1);
    // The filter's exits are its coupon lines and its leaving entry, as the tables sum them.
    const QString saidas = soma(QStringLiteral(
        "SELECT SUM(Quantidade) + 2 FROM Movimento_Cupom_Fiscal WHERE Empresa = 1 AND [Codigo do Produto] = 102"
        " AND Data >= '2024-06-01' AND Data <= '2024-06-30' AND [Item Cancelado] = 0 AND [Cupom Cancelado] = 0"));
    const QString total = l.filter(QStringLiteral("TOTAL DO PRODUTO")).value(1);
    EXPECT_TRUE(total.contains(u' ' + saidas + u'|')) << qPrintable(total);
    // The additive opens with the archive of 31/05 and keeps its "=" entry without a quantity.
    EXPECT_TRUE(linhaCom(l, QStringLiteral("ADITIVO RADIADOR")).contains(QStringLiteral("777,00")));
    EXPECT_TRUE(linhaCom(l, QStringLiteral("NF103")).endsWith(QStringLiteral("|            |            |      777,00|   |")))
        << qPrintable(linhaCom(l, QStringLiteral("NF103")));
    // The fuel sold only on coupons has its card too.
    EXPECT_FALSE(linhaCom(l, QStringLiteral("GASOLINA COMUM")).isEmpty());
}

TEST_F(MovimentacaoEstoque, WithoutCouponsTheCardShowsTheSundrySalesFromZero)
{
    kvt::stock::lst_movimentacao_estoque tela;
    ScreenDriver d(&tela);
    const QStringList l = visualiza(d, QStringLiteral("CFOP inexistente!"));
    EXPECT_TRUE(linhaCom(l, QStringLiteral("GASOLINA COMUM")).isEmpty());
    EXPECT_TRUE(linhaCom(l, QStringLiteral("ADITIVO RADIADOR")).endsWith(QStringLiteral(" 0,00    |")));
    // Oil: entries 10 + 5 + 3 + 50 (the adjustment), sundry sales 4 + 2.
    const QStringList totais = l.filter(QStringLiteral("TOTAL DO PRODUTO"));
    ASSERT_FALSE(totais.isEmpty());
    EXPECT_TRUE(totais.back().contains(QStringLiteral("68,00|        6,00|       62,00|"))) << qPrintable(totais.back());
    EXPECT_EQ(l.filter(QStringLiteral("SAIDA POR VENDAS")).size(), 3) << "each sundry line by itself";
    EXPECT_EQ(l.filter(QStringLiteral("Per.2")).size(), 1);
    EXPECT_TRUE(l.filter(QStringLiteral("INV1")).isEmpty()) << "inventories are never shown";
}

TEST_F(MovimentacaoEstoque, TheCardRefusesDatesThatAreNone)
{
    kvt::stock::lst_movimentacao_estoque tela;
    ScreenDriver d(&tela);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("31022024"));
    ui.expectMessage(QStringLiteral("Informe a data inicial."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01062024"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("  /  /    "));
    ui.expectMessage(QStringLiteral("Informe a data final."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_f"));
}

TEST_F(MovimentacaoEstoque, TheAnalysisOpensWithTheArchiveAndCountsCouponSalesOnly)
{
    kvt::stock::EmissaoAnaliseMovEstoque tela;
    ScreenDriver d(&tela);
    db->resetStatementCount();
    const QStringList l = visualiza(d);
    EXPECT_EQ(titulo, QStringLiteral("Análise da Movimentação do Estoque"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("analise_movimentacao_estoque.txt"), roteiro));
    // Oil: no archive, entries of every type (30 + 10 + 5 + 3 + 50), coupons 3 + 1; the sundry
    // sales are no outputs here.
    EXPECT_TRUE(linhaCom(l, QStringLiteral("OLEO 20W50")).endsWith(QStringLiteral("|       0|      98|       4|      94|")))
        << qPrintable(linhaCom(l, QStringLiteral("OLEO 20W50")));
    EXPECT_TRUE(linhaCom(l, QStringLiteral("ADITIVO RADIADOR")).endsWith(QStringLiteral("|     777|      11|       1|     787|")));
    // The fuel went below zero and moved: listed.
    EXPECT_FALSE(linhaCom(l, QStringLiteral("GASOLINA")).isEmpty());
    // Three grouped figures and the products, whatever their number (and the audit row).
    EXPECT_LE(db->statementCount(), 7);
}

}  // namespace
