// The inventory list: the company's products by group with their stock, price and value and
// their tax rate (or its kind), a sub-stock's quantity where the product keeps it, the counting
// sheet, the shop's default, 92 lines a page on a graphic printer.

#include "entrada_fixture.h"

#include "platform/codec.h"
#include "platform/format.h"
#include "records/cAliquota.h"
#include "records/cGrupo.h"
#include "records/cTipoSubEstoque.h"
#include "stock/lst_inventario_produto.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

using kvt::stock::lst_inventario_produto;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Seeds a small product catalogue, runs the inventory report from its screen with F9 and checks
// the text it sends to the printer. SetUp fixes the groups, tax rates and sub-stocks that the
// expected figures rest on. Each test then builds the screen, sets its boxes and lists, and calls
// emite, which queues the answers to the printer and preview windows before pressing the key. The
// raw script stays in roteiro for the golden comparison, while the decoded text goes through
// linhaDe to reach one product's line.
class ListaInventario : public kvt::test::EntradaTest, public kvt::test::RespostasRelatorio {
protected:
    // EntradaTest is the first base, so its ui is already constructed when it is handed to
    // RespostasRelatorio; the order of the bases matters.
    ListaInventario() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        // The base goes first: the statements below need its open db and its products.
        EntradaTest::SetUp();
        db->ExecutaSQL(QStringLiteral("DELETE FROM TipoSubEstoque WHERE Codigo = 3"));
        cTipoSubEstoque t;
        t.Codigo = 4;
        t.Nome = QStringLiteral("OFICINA");
        ASSERT_TRUE(t.Incluir());
        cGrupo g;
        // Only group 1 is registered, so a product of group 2 must fall under the report's heading
        // for unknown groups.
        g.Codigo = 1;
        g.Nome = QStringLiteral("LUBRIFICANTES");
        ASSERT_TRUE(g.Incluir());
        struct A {
            int codigo;
            const char* descricao;
            const char* taxa;
        };
        // Rates 2 and 3 are both zero, so the percentage alone cannot tell ISENTA from SUB.TR in
        // the printed column.
        for (const A& a : {A{1, "TRIBUTADO 18%", "18"}, A{2, "ISENTO", "0"}, A{3, "SUBSTITUICAO TRIBUTARIA", "0"}}) {
            cAliquota r;
            r.SerieEcf = QStringLiteral("X");
            r.Codigo = a.codigo;
            r.Descricao = QString::fromLatin1(a.descricao);
            r.AliquotaImposto = *kvt::Currency::parse(QString::fromLatin1(a.taxa));
            ASSERT_TRUE(r.Incluir());
        }
        // The update of the whole table must come before the two exceptions for 102 and 103, or it
        // would overwrite them.
        db->ExecutaSQL(QStringLiteral("UPDATE Produto SET [Exclusivo Posto] = 1, [Codigo da Aliquota] = 1"));
        db->ExecutaSQL(QStringLiteral("UPDATE Produto SET [Codigo da Aliquota] = 2 WHERE Codigo = 102"));
        db->ExecutaSQL(QStringLiteral("UPDATE Produto SET [Codigo da Aliquota] = 3, [Exclusivo Loja] = 1, [Exclusivo Posto] = 0"
                                      " WHERE Codigo = 103"));
        // 102 keeps no row in the forecourt sub-stock.
        db->ExecutaSQL(QStringLiteral("DELETE FROM SubEstoque WHERE [Codigo do Produto2] = 102 AND [Codigo do Tipo do SubEstoque] = 2"));
    }
    // Can be called more than once in a test, on the same screen with other options. It returns
    // decoded text, so accented words compare as text, and leaves the undecoded bytes in roteiro.
    QString emite(lst_inventario_produto& tela)
    {
        ScreenDriver d(&tela);
        aceitaImpressora();
        esperaPreview();
        // Nothing from an earlier call may remain, or a search could find a product's line from
        // the previous report.
        roteiro.clear();
        d.key(Qt::Key_F9);
        return kvt::codec::fromWindows1252(roteiro);
    }
    // Gives the first line holding the text, or an empty string, on which a contains check fails.
    // Splitting at the newline alone keeps any carriage return, so checks of a line's end trim
    // first.
    static QString linhaDe(const QString& texto, const QString& produto)
    {
        for (const QString& l : texto.split(u'\n'))
            if (l.contains(produto)) return l;
        return {};
    }
};

TEST_F(ListaInventario, ProductsByGroupWithSubStockRateKindsAndTheCountingSheet)
{
    lst_inventario_produto tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_TRUE(tela.chkExclusivoPosto->isChecked());
    EXPECT_FALSE(tela.chkExclusivoLoja->isChecked());
    EXPECT_EQ(tela.cbo_preco->currentText(), QStringLiteral("Venda"));
    EXPECT_EQ(tela.cboTipoEstoque->count(), 4) << "Geral and the types 1, 2, 4";
    d.choose(QStringLiteral("cboTipoEstoque"), QStringLiteral("PISTA"));
    d.choose(QStringLiteral("cbo_preco"), QStringLiteral("Custo"));
    const QString texto = emite(tela);
    EXPECT_EQ(titulo, QStringLiteral("Relatório do Inventário de Produtos"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("inventario_pista.txt"), roteiro));
    EXPECT_TRUE(texto.contains(QStringLiteral("GRUPO: LUBRIFICANTES")));
    EXPECT_TRUE(texto.contains(QStringLiteral("GRUPO: ** Grupo Não Cadastrado **"))) << "group 2 is not registered";
    EXPECT_FALSE(texto.contains(QStringLiteral("ADITIVO"))) << "a shop product";
    // 101: 10 in the forecourt at 12,00; 102 has no forecourt row: its stock, 50 at 20,00.
    EXPECT_TRUE(linhaDe(texto, QStringLiteral("OLEO 20W50")).contains(QStringLiteral("|            10   |            12,00   |           120,00   |  18% |")))
        << linhaDe(texto, QStringLiteral("OLEO 20W50")).toStdString();
    EXPECT_TRUE(linhaDe(texto, QStringLiteral("FILTRO DE OLEO")).contains(QStringLiteral("1.000,00   |ISENTA|")))
        << linhaDe(texto, QStringLiteral("FILTRO DE OLEO")).toStdString();
    // The quantity adds the same three lines: 10 + 50 + 10 = 70.
    EXPECT_TRUE(linhaDe(texto, QStringLiteral("TOTAL DO RELATÓRIO")).contains(QStringLiteral("            70                                  1.170,00")))
        << "10 x 12 + 50 x 20 + 10 x 5 (the fuel's forecourt row): " << linhaDe(texto, QStringLiteral("TOTAL DO RELATÓRIO")).toStdString();

    // The counting sheet: every quantity and value at zero, the shop's product with its kind of rate.
    tela.chk_quantidade->setChecked(false);
    tela.chkExclusivoLoja->setChecked(true);
    d.choose(QStringLiteral("cboTipoEstoque"), QStringLiteral("Geral"));
    const QString folha = emite(tela);
    EXPECT_TRUE(linhaDe(folha, QStringLiteral("ADITIVO RADIADOR")).contains(QStringLiteral("SUB.TR"))) << folha.toStdString();
    EXPECT_TRUE(linhaDe(folha, QStringLiteral("OLEO 20W50")).contains(QStringLiteral("|             0   |")));
    // The space before 0,00 matters: a total such as 120,00 also ends in 0,00.
    EXPECT_TRUE(linhaDe(folha, QStringLiteral("TOTAL DO RELATÓRIO")).trimmed().endsWith(QStringLiteral("| 0,00")) ||
                linhaDe(folha, QStringLiteral("TOTAL DO RELATÓRIO")).trimmed().endsWith(QStringLiteral(" 0,00")))
        << linhaDe(folha, QStringLiteral("TOTAL DO RELATÓRIO")).toStdString();

    tela.chkExclusivoPosto->setChecked(false);
    tela.chkExclusivoLoja->setChecked(false);
    // With both boxes clear the screen stops at this message, so the test presses F9 itself
    // instead of calling emite, which would queue printer and preview answers.
    ui.expectMessage(QStringLiteral("Selecione produto a imprimir."));
    d.key(Qt::Key_F9);
}

// Each value is added at the cent it is printed with: four lines of 3,70 total 14,80.
TEST_F(ListaInventario, TheLinesAddUpToTheTotalAsPrinted)
{
    // The price is chosen so that rounding shows: 3 x 1,2345 = 3,7035, printed 3,70. Four printed
    // values make 14,80, whereas the unrounded sum, 14,814, would print as 14,81.
    db->ExecutaSQL(QStringLiteral("UPDATE Produto SET [Preco de Custo] = 1.2345, [Exclusivo Posto] = 1, [Exclusivo Loja] = 1"));
    db->ExecutaSQL(QStringLiteral("UPDATE Estoque SET Quantidade = 3 WHERE Empresa = 1"));
    lst_inventario_produto tela;
    ScreenDriver d(&tela);
    tela.chkExclusivoLoja->setChecked(true);
    d.choose(QStringLiteral("cbo_preco"), QStringLiteral("Custo"));
    const QString texto = emite(tela);
    int linhas = 0;
    for (const QString& l : texto.split(u'\n'))
        if (l.contains(QStringLiteral("|             3   |             1,23   |             3,70   |"))) ++linhas;
    EXPECT_EQ(linhas, 4) << texto.toStdString();
    EXPECT_TRUE(linhaDe(texto, QStringLiteral("TOTAL DO RELATÓRIO")).contains(QStringLiteral("            12                                     14,80")))
        << linhaDe(texto, QStringLiteral("TOTAL DO RELATÓRIO")).toStdString();
}

TEST_F(ListaInventario, AShopsCompanyListsTheShopAndAGraphicPageHolds92Lines)
{
    // Set before the screen is built, because the product boxes are checked right after
    // construction, with no option touched.
    gNomeEmpresa = QStringLiteral("LOJA DO POSTO");
    for (int i = 0; i < 95; ++i) {
        cProduto p;
        p.Codigo = 500 + i;
        // Three padded digits keep the names in the order of their codes and stop one item's name
        // from matching inside another's.
        p.Nome = QStringLiteral("ITEM %1").arg(i, 3, 10, QLatin1Char('0'));
        p.CodigoGrupo = 1;
        p.Unidade = QStringLiteral("UN");
        p.ExclusivoLoja = true;
        ASSERT_TRUE(p.Incluir());
        estoque(1, 500 + i, 1, 1);
    }
    lst_inventario_produto tela;
    ScreenDriver d(&tela);
    EXPECT_FALSE(tela.chkExclusivoPosto->isChecked());
    EXPECT_TRUE(tela.chkExclusivoLoja->isChecked());
    const QString texto = emite(tela);
    EXPECT_TRUE(texto.contains(QStringLiteral("Página: 002")));
    // The group's 2 heading lines, the shop's additive and 89 items on the first page, the group's
    // heading again on the second.
    const int segunda = texto.indexOf(QStringLiteral("Página: 002"));
    // 2 + 1 + 89 = 92 lines, so the items 000 to 088 fit and 089 opens the next page. Without a
    // second page indexOf gives -1 and left returns the whole text, so the check that 089 is
    // absent would fail.
    EXPECT_TRUE(texto.left(segunda).contains(QStringLiteral("ITEM 088")));
    EXPECT_FALSE(texto.left(segunda).contains(QStringLiteral("ITEM 089")));
    EXPECT_TRUE(texto.mid(segunda).contains(QStringLiteral("GRUPO: LUBRIFICANTES")));
}

}  // namespace
