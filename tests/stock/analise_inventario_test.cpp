// The inventory analysis: the station's stock valued at cost and at sale price, with the shares
// of the totals; products without stock listed on request, adding nothing to the totals.

#include "analise_fixture.h"

#include "stock/emissao_analise_inventario.h"
#include "support/golden.h"

namespace {

using kvt::Currency;
using kvt::stock::emissao_analise_inventario;
using kvt::test::ScreenDriver;

// Gives each product of the station a different edge case, prints the inventory report with F9 and
// compares the printed cells. SetUp changes rows that the base fixture has stored and adds a
// product of its own. Both tests read the report through visualiza and celulas, which find a line
// by the product's name or the total's label. The first test prints twice on the same screen, so
// its second half builds on the state left by the first.
class AnaliseInventario : public kvt::test::AnaliseTest {
protected:
    void SetUp() override
    {
        // Must run first: the two updates below change existing rows of products 102 and 1.
        AnaliseTest::SetUp();
        db->ExecutaSQL(QStringLiteral("UPDATE Estoque SET Quantidade = -3 WHERE [Codigo do Produto2] = 102"));
        db->ExecutaSQL(QStringLiteral("UPDATE Produto SET [Preco de Custo] = 0 WHERE Codigo = 1"));
        cProduto p;
        p.Codigo = 103;
        p.Nome = QStringLiteral("FLANELA");
        p.Unidade = QStringLiteral("UN");
        // The third decimal matters: 10 x 1,333 gives 13,33, while the printed 1,33 would give
        // 13,30.
        p.PrecoCusto = *Currency::parse(QStringLiteral("1.333"));
        ASSERT_TRUE(p.Incluir());
        cEstoque e;
        e.Empresa = 1;
        e.CodigoProduto = 103;
        e.Quantidade = Currency(10);
        ASSERT_TRUE(e.Incluir());
    }
};

TEST_F(AnaliseInventario, StockValuedAtCostAndSalePriceWithShares)
{
    emissao_analise_inventario tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_grupo"));
    db->resetStatementCount();
    QStringList l = visualiza(d);
    // Baseline for the second print, which has 40 more products to read.
    const int instrucoes = db->statementCount();
    EXPECT_EQ(titulo, QStringLiteral("Análise do Inventário"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("analise_inventario.txt"), roteiro));
    // A name that is not printed gives an empty line, and celulas turns that into an empty list.
    EXPECT_TRUE(celulas(l, QStringLiteral("FILTRO DE OLEO")).isEmpty()) << "negative stock left out";
    // 50 x 12 and 50 x 20; 10 x 1,333 = 13,33 at cost and no sale price; the fuel without cost.
    EXPECT_EQ(celulas(l, QStringLiteral("OLEO 20W50")),
              (QStringList{"101", "OLEO 20W50", "UN", "50", "12,00", "600,00", "66,67%", "97,83%", "20,00", "1.000,00", "40,%",
                           "76,07%"}));
    // The mark-up of -100 % runs over its cell's bar, as its mask is wide.
    EXPECT_EQ(celulas(l, QStringLiteral("FLANELA")),
              (QStringList{"103", "FLANELA", "UN", "10", "1,33", "13,33-100,00%", "2,17%", "0,00", "", ",%", ""}));
    EXPECT_EQ(celulas(l, QStringLiteral("GASOLINA")),
              (QStringList{"001", "GASOLINA COMUM", "LT", "50", "0,00", "", "100,00%", "", "6,29", "314,50", "100,%", "23,93%"}));
    // The cost total worked out again from the tables: 600 + 13,33 + 0. Without the quantity
    // condition product 102 would take off 60.
    const Currency custo = db->AbreRecordset(QStringLiteral("SELECT SUM(e.Quantidade * p.[Preco de Custo]) FROM Estoque e INNER JOIN"
                                                            " Produto p ON p.Codigo = e.[Codigo do Produto2] WHERE e.Quantidade > 0"))
                               .at(0, 0)
                               .toCurrency();
    EXPECT_EQ(custo.round(2, kvt::Rounding::HalfAwayFromZero), *Currency::parse(QStringLiteral("613.33")));
    // Mark-up is profit over cost, 701,17 / 613,33 = 114,32%; margin is profit over sales, 701,17
    // / 1.314,50 = 53,34%.
    EXPECT_EQ(celulas(l, QStringLiteral("*** TOTAL")),
              (QStringList{"*** TOTAL", "110", "", "613,33", "114,32%", "100,00%", "", "1.314,50", "53,34%", "100,00%"}));

    // Asked for, the negative stock is listed with its prices and adds nothing.
    d.click(QStringLiteral("chkImprimeEstoqueZerado"));
    // F9 goes to the focused field, so the focus leaves the box first.
    d.focus(QStringLiteral("cbo_grupo"));
    for (int i = 0; i < 40; ++i) {
        cEstoque e;
        e.Empresa = 1;
        e.CodigoProduto = 200 + i;
        ASSERT_TRUE(e.Incluir());
        db->ExecutaSQL(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Inativo) VALUES (?, ?, 0)"), {200 + i, QStringLiteral("ZERADO")});
    }
    // Keeps the inserts above out of the count.
    db->resetStatementCount();
    l = visualiza(d);
    EXPECT_EQ(celulas(l, QStringLiteral("FILTRO DE OLEO")),
              (QStringList{"102", "FILTRO DE OLEO", "UN", "-3", "20,00", "-60,00", "75,00%", "", "35,00", "-105,00", "42,86%", ""}));
    EXPECT_EQ(celulas(l, QStringLiteral("*** TOTAL"))[3], QStringLiteral("613,33"));
    EXPECT_EQ(db->statementCount(), instrucoes) << "one query, however many products";
}

TEST_F(AnaliseInventario, WithoutAnyCostTheTotalMarkUpIsZero)
{
    db->ExecutaSQL(QStringLiteral("UPDATE Produto SET [Preco de Custo] = 0"));
    emissao_analise_inventario tela;
    ScreenDriver d(&tela);
    const QStringList total = celulas(visualiza(d), QStringLiteral("*** TOTAL"));
    // Guards the indexes below, since a missing total line would give an empty list.
    ASSERT_EQ(total.size(), 10);
    EXPECT_EQ(total[3], QStringLiteral("0,00"));
    EXPECT_EQ(total[4], QStringLiteral(",%"));
    // The cost share stays at 100% even when the cost total is zero.
    EXPECT_EQ(total[5], QStringLiteral("100,00%"));
}

}  // namespace
