// The differentiated price book: the products whose sale price differs between the companies of
// the group, one line per price, highest first, with the lowest company at that price named.

#include "analise_fixture.h"

#include "records/cEmpresa.h"
#include "stock/EmissaoLivroPrecoDiferenciado.h"
#include "support/golden.h"

#include <QCheckBox>
#include <QRegularExpression>

namespace {

using kvt::Currency;
using kvt::stock::EmissaoLivroPrecoDiferenciado;
using kvt::test::ScreenDriver;

class LivroPreco : public kvt::test::AnaliseTest {
protected:
    // The detail lines of the book: a product code in the first cell.
    QStringList detalhes(ScreenDriver& d)
    {
        static const QRegularExpression codigo(QStringLiteral("^\\|\\s+[0-9.]+\\s+\\|"));
        return visualiza(d).filter(codigo);
    }
    void SetUp() override
    {
        AnaliseTest::SetUp();
        for (auto [codigo, nome] : {std::pair{1, "POSTO CENTRAL"}, std::pair{2, "POSTO NORTE"}, std::pair{3, "POSTO SUL"},
                                    std::pair{51, "POSTO CINQUENTA E UM"}}) {
            cEmpresa e;
            e.Codigo = codigo;
            e.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(e.Incluir());
        }
        // The oil at 4,50 in three companies and 4,90 in company 51; the filter at one price.
        db->ExecutaSQL(QStringLiteral("UPDATE Estoque SET [Preco de Venda] = 4.5 WHERE [Codigo do Produto2] = 101"));
        for (int empresa : {2, 3, 51}) {
            estoque(empresa, 101, empresa == 51 ? "4.9" : "4.5");
            estoque(empresa, 102, "35");
        }
    }
    void estoque(int empresa, int produto, const char* preco)
    {
        cEstoque e;
        e.Empresa = empresa;
        e.CodigoProduto = produto;
        e.PrecoVenda = *Currency::parse(QString::fromLatin1(preco));
        ASSERT_TRUE(e.Incluir());
    }
};

TEST_F(LivroPreco, OneLinePerPriceHighestFirstWithTheLowestCompanyNamed)
{
    EmissaoLivroPrecoDiferenciado tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
    EXPECT_TRUE(tela.chkExclusivoPosto->isChecked());
    d.focus(QStringLiteral("cbo_grupo"));
    db->resetStatementCount();
    const QStringList l = detalhes(d);
    const int instrucoes = db->statementCount();
    EXPECT_EQ(titulo, QStringLiteral("Relatório do Livro de Preço Diferenciado"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("livro_preco_diferenciado.txt"), roteiro));
    // The oil only: the filter (one price) and the fuel (one company) print nothing.
    ASSERT_EQ(l.size(), 2);
    // A name longer than its cell runs over the bar at 109.
    EXPECT_EQ(celulas(l[0]), (QStringList{"101", "OLEO 20W50", "UN", "4,90", "POSTO CINQUENTA E UM", "1"}));
    EXPECT_EQ(celulas(l[1]), (QStringList{"101", "OLEO 20W50", "UN", "4,50", "POSTO CENTRAL", "", "3"}));
    EXPECT_EQ(db->AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM Estoque WHERE [Codigo do Produto2] = 101 AND [Preco de Venda] = ?"),
                                {*Currency::parse(QStringLiteral("4.5"))})
                  .at(0, 0)
                  .toInt(),
              3);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));

    // Ten times the products: the same statements.
    for (int i = 0; i < 27; ++i) {
        cProduto r;
        r.Codigo = 300 + i;
        r.Nome = QStringLiteral("ADITIVO %1").arg(i, 2, 10, QChar(u'0'));
        r.ExclusivoPosto = true;
        ASSERT_TRUE(r.Incluir());
        estoque(1, 300 + i, "10");
        estoque(2, 300 + i, "11");
    }
    db->resetStatementCount();
    EXPECT_EQ(detalhes(d).size(), 56);
    EXPECT_EQ(db->statementCount(), instrucoes);
}

TEST_F(LivroPreco, ExclusiveBoxesSelectTheProducts)
{
    db->ExecutaSQL(QStringLiteral("UPDATE Produto SET [Exclusivo Posto] = 0, [Exclusivo Loja] = 1 WHERE Codigo = 101"));
    EmissaoLivroPrecoDiferenciado tela;
    ScreenDriver d(&tela);
    // The station's products alone: every one at one price, only the heading.
    EXPECT_TRUE(detalhes(d).isEmpty());
    EXPECT_FALSE(roteiro.isEmpty());
    d.click(QStringLiteral("chkExclusivoLoja"));
    EXPECT_EQ(detalhes(d).size(), 2);
    d.click(QStringLiteral("chkExclusivoPosto"));
    EXPECT_EQ(detalhes(d).size(), 2);
    d.click(QStringLiteral("chkExclusivoLoja"));
    ui.expectMessage(QStringLiteral("Selecione se é exclusivo posto e/ou exclusivo loja."));
    d.key(QStringLiteral("chkExclusivoLoja"), Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("chkExclusivoPosto"));
}

}  // namespace
