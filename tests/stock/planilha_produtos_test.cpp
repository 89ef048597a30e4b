// The product sheet: the station's products two to a line by subgroup, the columns read down, with
// the nozzles on the first page and the cash and tank blocks on request.

#include "oleo_fixture.h"

#include "platform/codec.h"
#include "records/cBomba.h"
#include "records/cComposicaoCaixa.h"
#include "records/cSubGrupo.h"
#include "stock/emissao_planilha_produtos.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QCheckBox>

namespace {

using kvt::Currency;
using kvt::stock::emissao_planilha_produtos;
using kvt::test::ScreenDriver;

// Joins the station database of OleoTest to the report answers of RespostasRelatorio; the tests
// insert products, run the screen through visualiza and compare what was printed, reduced by pares
// where only the layout matters.
class PlanilhaProdutos : public kvt::test::OleoTest, public kvt::test::RespostasRelatorio {
protected:
    // OleoTest is the first base, so it is built before RespostasRelatorio receives ui.
    PlanilhaProdutos() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        // The base set-up must come first: the records below are inserted into the database it
        // prepares.
        OleoTest::SetUp();
        for (auto [codigo, nome] : {std::pair{1, "ADITIVOS"}, std::pair{2, "BORRACHARIA"}}) {
            cSubGrupo s;
            s.Codigo = codigo;
            s.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(s.Incluir());
        }
        // The fixture's oils and filters stand in no subgroup: never on the sheet.
        cBomba b;
        b.Empresa = 1;
        b.Codigo = 1;
        b.TipoCombustivel = QStringLiteral("G ");
        // Printed with a decimal comma, as 6,299 in the nozzle line the second test looks for.
        b.PrecoVenda = *Currency::parse(QStringLiteral("6.299"));
        b.TipoPreco = QStringLiteral("V");
        ASSERT_TRUE(b.Incluir());
        cComposicaoCaixa c;
        c.Codigo = 1;
        c.Nome = QStringLiteral("DINHEIRO");
        c.Ordem = 1;
        ASSERT_TRUE(c.Incluir());
    }
    // Adds a product and its stock row for company 1. A failed ASSERT returns from this helper
    // alone, so the calling test goes on.
    void produto(int codigo, const char* nome, int subGrupo)
    {
        cProduto p;
        p.Codigo = codigo;
        p.Nome = QString::fromLatin1(nome);
        p.CodigoGrupo = 3;
        p.CodigoSubGrupo = subGrupo;
        p.ExclusivoPosto = true;
        ASSERT_TRUE(p.Incluir());
        cEstoque e;
        e.Empresa = 1;
        e.CodigoProduto = codigo;
        // The price equals the code, so each product's price is distinct: 201 sells at 201.
        e.PrecoVenda = Currency(codigo);
        ASSERT_TRUE(e.Incluir());
    }
    // Runs the report once and returns its script as text. The printer and preview answers are set
    // before F9, because the key press starts the report that needs them.
    QString visualiza(ScreenDriver& d, const QString& selecao = QStringLiteral("Geral"))
    {
        // Cleared so that a second run on the same screen is judged by its own output.
        roteiro.clear();
        d.choose(QStringLiteral("cboSelecionar"), selecao);
        aceitaImpressora();
        esperaPreview();
        d.key(QStringLiteral("cboSelecionar"), Qt::Key_F9);
        ScreenDriver{d.form()};
        // The script is held as Windows-1252 bytes; decoding it lets accented text be compared as
        // QString.
        return kvt::codec::fromWindows1252(roteiro);
    }
    // The left and right names of each product line.
    static QStringList pares(const QString& texto)
    {
        QStringList out;
        for (QString l : texto.split(QStringLiteral("\r\n"))) {
            if (!l.startsWith(QStringLiteral("@Printer.Print |"))) continue;
            // Drops the 15 characters of "@Printer.Print ", so the columns below count from the
            // opening bar.
            l = l.mid(15);
            // Both names are 28 characters wide, at columns 6 and 74. On a line too short for the
            // right half, mid gives an empty string, hence "P A|".
            const QString esquerda = l.mid(6, 28).trimmed(), direita = l.mid(74, 28).trimmed();
            // Only subgroup headings and names beginning with "P " pass, which keeps out the
            // nozzle, cash and tank lines; test products must therefore be named that way.
            if (esquerda.startsWith(QStringLiteral("P ")) || esquerda.startsWith(QStringLiteral("**")))
                out << esquerda + u'|' + direita;
        }
        return out;
    }
};

TEST_F(PlanilhaProdutos, EntriesArePlacedDownTwoColumns)
{
    // Headings count as entries. With n entries there are n/2 lines, rounded up, and line i pairs
    // entry i with the one that many places later: five entries make three lines, so the fourth,
    // BORRACHARIA, stands beside the first.
    struct Caso {
        std::vector<std::tuple<int, const char*, int>> produtos;
        QStringList linhas;
    } casos[] = {
        // Three products of one subgroup: four entries on two lines.
        {{{201, "P A", 1}, {202, "P B", 1}, {203, "P C", 1}}, {"** ADITIVOS **|P B", "P A|P C"}},
        // An odd count leaves the right half of the last line blank.
        {{{201, "P A", 1}, {202, "P B", 1}}, {"** ADITIVOS **|P B", "P A|"}},
        // The second subgroup's heading opens the right column.
        {{{201, "P A", 1}, {202, "P B", 1}, {301, "P D", 2}}, {"** ADITIVOS **|** BORRACHARIA **", "P A|P D", "P B|"}},
    };
    for (const Caso& c : casos) {
        // Removes the previous case's products, whose codes are reused; produto writes both
        // tables, so both are emptied above 200.
        db->ExecutaSQL(QStringLiteral("DELETE FROM Produto WHERE Codigo > 200"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM Estoque WHERE [Codigo do Produto2] > 200"));
        for (auto [codigo, nome, sub] : c.produtos) produto(codigo, nome, sub);
        emissao_planilha_produtos tela;
        ScreenDriver d(&tela);
        EXPECT_EQ(pares(visualiza(d)), c.linhas) << c.produtos.size();
    }
}

TEST_F(PlanilhaProdutos, NozzlesOnTheFirstPageAndTheBlocksOnRequest)
{
    for (int i = 0; i < 3; ++i) produto(201 + i, i == 1 ? "P B" : i == 0 ? "P A" : "P C", 1);
    emissao_planilha_produtos tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    // The block option has not been touched yet, so this run also shows that it starts ticked.
    QString t = visualiza(d);
    EXPECT_EQ(titulo, QStringLiteral("Relatório do Inventário de Produtos"));
    // Compares the raw bytes, not the decoded text, so the encoding is checked too.
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("planilha_produtos.txt"), roteiro));
    // The nozzle table appears once although the report has two pages.
    EXPECT_EQ(t.count(QStringLiteral("|N.|   ABERTURA")), 1);
    EXPECT_EQ(t.count(QStringLiteral("@@Printer.NewPage")), 1) << "the blocks on a page of their own";
    EXPECT_TRUE(t.contains(QStringLiteral("|01|_____________|_____________|_________|_____6,299|______________| A VISTA|G |")));
    for (const char* tanque : {"01", "04", "05", "08"}) EXPECT_TRUE(t.contains(QStringLiteral("| %1 |").arg(QLatin1String(tanque)))) << tanque;
    EXPECT_TRUE(t.contains(QStringLiteral("| 001 | DINHEIRO")));

    // Without products: the heading, the nozzles and the blocks on one page.
    t = visualiza(d, QStringLiteral("Nao Imprimir Produtos"));
    // No pair at all means the subgroup headings are left out along with the products.
    EXPECT_TRUE(pares(t).isEmpty());
    EXPECT_EQ(t.count(QStringLiteral("|N.|   ABERTURA")), 1);
    EXPECT_FALSE(t.contains(QStringLiteral("@@Printer.NewPage")));
    EXPECT_FALSE(t.contains(QStringLiteral("TOTAL DOS PRODUTOS")));
    EXPECT_TRUE(t.contains(QStringLiteral("MED.REGUA")));

    // Without the blocks: the products alone.
    d.click(QStringLiteral("chkImprimeBomba"));
    // The default argument selects "Geral" again, undoing the previous run's choice.
    t = visualiza(d);
    // The same box governs the nozzle table as well as the tank block.
    EXPECT_FALSE(t.contains(QStringLiteral("ABERTURA")));
    EXPECT_FALSE(t.contains(QStringLiteral("MED.REGUA")));
    // One heading and three products are four entries, hence two lines.
    EXPECT_EQ(pares(t).size(), 2);
}

}  // namespace
