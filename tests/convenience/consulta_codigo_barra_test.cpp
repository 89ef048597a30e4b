// The product lookups: by barcode, every active product of the code with its stock row, group and
// subgroup, by name, the code matched exactly and only as a value; by any column of the product,
// in the sale counters' view or in full, with the screen's last condition.

#include "loja_fixture.h"

#include "convenience/consulta_produto.h"
#include "convenience/consulta_produto_codigo_barra.h"
#include "shell/kvt_pesquisa.h"
#include "records/cEstoque.h"
#include "records/cGrupo.h"
#include "records/cSubGrupo.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::convenience;
using kvt::test::ScreenDriver;

namespace {

class ConsultaCodigoBarraTest : public kvt::test::LojaTest {
protected:
    void SetUp() override
    {
        LojaTest::SetUp();
        cGrupo g;
        g.Codigo = 1;
        g.Nome = QStringLiteral("BEBIDAS");
        g.Incluir();
        cSubGrupo s;
        s.Codigo = 3;
        s.Nome = QStringLiteral("REFRIGERANTES");
        s.Incluir();
        // Two active products of one code, one inactive, one without stock here, one without
        // subgroup, one of another code.
        comCodigo(201, "ZERO LATA", "789100", false, true, 3);
        comCodigo(202, "AGUA TONICA", "789100", false, true, 3);
        comCodigo(203, "ANTIGO", "789100", true, true, 3);
        comCodigo(204, "SEM ESTOQUE", "789100", false, false, 3);
        comCodigo(205, "SEM SUBGRUPO", "789100", false, true, 8);
        comCodigo(206, "OUTRO", "7891001", false, true, 3);
    }
    static void comCodigo(int codigo, const char* nome, const char* barra, bool inativo, bool estoque, int subgrupo)
    {
        cProduto p;
        p.Codigo = codigo;
        p.Nome = QString::fromLatin1(nome);
        p.Unidade = QStringLiteral("UN");
        p.CodigoGrupo = 1;
        p.CodigoSubGrupo = subgrupo;
        p.CodigoBarra = QString::fromLatin1(barra);
        p.PrecoVenda = Currency::parse("4.5").value();
        p.Comissao = codigo == 201;
        p.Inativo = inativo;
        p.Incluir();
        if (!estoque) return;
        cEstoque e;
        e.Empresa = 1;
        e.CodigoProduto = codigo;
        e.Quantidade = 12;
        e.Incluir();
    }
    static QStringList nomes(const QTableWidget* g)
    {
        QStringList r;
        for (int i = 0; i < g->rowCount(); ++i) r << g->item(i, 1)->text();
        return r;
    }
};

TEST_F(ConsultaCodigoBarraTest, ListsTheActiveProductsOfTheExactCode)
{
    gString = QStringLiteral("left by the caller");
    ConsultaProdutoCodigoBarra c;
    ScreenDriver d(&c);
    kvt::test::expectAllHandlersWired(&c);
    EXPECT_TRUE(gString.isEmpty());
    EXPECT_EQ(d.focusedName(), "txt_condicao");
    d.type("txt_condicao", "789100").enter();
    EXPECT_EQ(nomes(c.MSFlexGrid), (QStringList{"AGUA TONICA", "ZERO LATA"}));
    EXPECT_EQ(d.focusedName(), "cmd_ok");
    EXPECT_EQ(c.MSFlexGrid->item(1, 9)->text(), "Sim");
    EXPECT_EQ(c.MSFlexGrid->item(0, 9)->text(), "Não");
    EXPECT_EQ(c.MSFlexGrid->item(0, 8)->text(), "REFRIGERANTES");
    EXPECT_TRUE(c.MSFlexGrid->isColumnHidden(3));
    EXPECT_FALSE(c.MSFlexGrid->isColumnHidden(10));

    // A prefix, extra blanks or a quote find nothing and the focus stays in the code field.
    for (const char* codigo : {"78910", " 789100", "789100' OR '1'='1"}) {
        d.replace("txt_condicao", codigo).enter();
        EXPECT_EQ(c.MSFlexGrid->rowCount(), 0) << codigo;
        EXPECT_EQ(d.focusedName(), "txt_condicao");
    }
    d.replace("txt_condicao", "789100").enter();
    d.focus("MSFlexGrid").key(Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(c.MSFlexGrid->currentRow(), 1);
    d.enter();
    EXPECT_EQ(gString, "201|@|");
    EXPECT_FALSE(c.isVisible());
}

TEST_F(ConsultaCodigoBarraTest, EmptyCodeAndF6LeaveWithoutAnswer)
{
    ConsultaProdutoCodigoBarra c;
    ScreenDriver d(&c);
    ui.expectMessage("Informe a condição testada.");
    d.focus("MSFlexGrid");
    EXPECT_EQ(d.focusedName(), "txt_condicao");
    d.type("txt_condicao", "789100").enter();
    d.key(Qt::Key_F6);
    EXPECT_TRUE(gString.isEmpty());
    EXPECT_FALSE(c.isVisible());
}

// The sale counters' view: active products only, cost, margin, stock and commission hidden; the
// default condition "Nome" "Semelhante" "A"; a barcode search keeps the focus on the condition.
TEST_F(ConsultaCodigoBarraTest, ProductLookupInTheCountersView)
{
    gString = QStringLiteral("True|@|");
    consulta_produto c;
    ScreenDriver d(&c);
    kvt::test::expectAllHandlersWired(&c);
    EXPECT_TRUE(c.balcao());
    EXPECT_TRUE(gString.isEmpty());
    EXPECT_EQ(c.cbo_campo->currentText(), "Nome");
    EXPECT_EQ(c.cbo_operador->currentText(), "Semelhante");
    EXPECT_EQ(nomes(c.MSFlexGrid), (QStringList{"AGUA TONICA", "ZERO LATA"}));
    for (int col : {3, 4, 6, 9}) EXPECT_TRUE(c.MSFlexGrid->isColumnHidden(col)) << col;
    EXPECT_EQ(d.focusedName(), "txt_condicao");

    d.choose("cbo_campo", "[Codigo de Barra]").choose("cbo_operador", "Igual");
    d.replace("txt_condicao", "7891001").enter();
    EXPECT_EQ(nomes(c.MSFlexGrid), (QStringList{"OUTRO"}));
    EXPECT_EQ(d.focusedName(), "txt_condicao");
    // A quote is a value; a code that is no number is refused.
    d.choose("cbo_campo", "Nome").choose("cbo_operador", "Semelhante");
    d.replace("txt_condicao", "D'A").enter();
    EXPECT_EQ(c.MSFlexGrid->rowCount(), 0);
    d.choose("cbo_campo", "Codigo").choose("cbo_operador", "Igual");
    ui.expectMessage("Condição inválida.");
    d.replace("txt_condicao", "abc").enter();
    d.replace("txt_condicao", "202").enter();
    EXPECT_EQ(nomes(c.MSFlexGrid), (QStringList{"AGUA TONICA"}));
    EXPECT_EQ(d.focusedName(), "MSFlexGrid");
    d.enter();
    EXPECT_EQ(gString, "202|@|");
    EXPECT_FALSE(c.isVisible());
}

// The full view lists the inactive products too, with every column; the last condition is
// offered again, and one whose field is gone leaves the last field chosen.
TEST_F(ConsultaCodigoBarraTest, ProductLookupInFullWithTheSavedCondition)
{
    gString.clear();
    {
        consulta_produto c;
        ScreenDriver d(&c);
        EXPECT_FALSE(c.balcao());
        EXPECT_EQ(nomes(c.MSFlexGrid), (QStringList{"AGUA TONICA", "ANTIGO", "ZERO LATA"}));
        EXPECT_FALSE(c.MSFlexGrid->isColumnHidden(3));
        d.replace("txt_condicao", "ZERO").enter();
        d.key(Qt::Key_F6);
        EXPECT_TRUE(gString.isEmpty());
    }
    {
        consulta_produto c;
        ScreenDriver d(&c);
        EXPECT_EQ(c.txt_condicao->text(), "ZERO");
        EXPECT_EQ(nomes(c.MSFlexGrid), (QStringList{"ZERO LATA"}));
        d.dblClick("MSFlexGrid", 0, 1);
        EXPECT_EQ(gString, "201|@|");
    }
    ASSERT_TRUE(GravaConfiguracaoPesquisa("consulta_produto", "[Campo Antigo]", "Igual", "1"));
    gString.clear();
    consulta_produto c;
    ScreenDriver d(&c);
    EXPECT_EQ(c.cbo_campo->currentIndex(), c.cbo_campo->count() - 1);
    d.key(Qt::Key_F6);
}

}  // namespace
