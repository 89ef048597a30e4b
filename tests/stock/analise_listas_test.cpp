// The stock analyses' group and sales lists drop down as Enter brings the focus into them.

#include "analise_fixture.h"

#include "records/cGrupo.h"
#include "stock/emissao_analise_inventario.h"
#include "stock/giro_estoque.h"
#include "support/listas_suspensas.h"

#include <functional>
#include <memory>

namespace {

using kvt::test::ScreenDriver;

// Checks on three analysis screens that their lists drop down on focus, and that the inventory
// screen opens with its list already down. SetUp stores the two groups that the table of cases
// picks from; the loop then builds each screen and hands its lists to one shared helper.
class ListasAnalise : public kvt::test::AnaliseTest {
public:
    void SetUp() override
    {
        AnaliseTest::SetUp();
        for (auto [codigo, nome] : {std::pair{1, "LUBRIFICANTES"}, std::pair{2, "FILTROS"}}) {
            cGrupo g;
            g.Codigo = codigo;
            g.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(g.Incluir());
        }
    }
};

TEST_F(ListasAnalise, EachListDropsDownOnFocusAndEnterTakesTheMarkedEntry)
{
    struct Caso {
        const char* tela;
        // A factory, so that each screen is built in its own turn of the loop and destroyed before
        // the next one opens.
        std::function<std::unique_ptr<QWidget>()> abre;
        std::vector<kvt::test::EntradaDaLista> listas;
    } casos[] = {
        {"emissao_analise_giro_estoque", [] { return std::make_unique<kvt::stock::emissao_analise_giro_estoque>(); },
         {{"cbo_grupo", "FILTROS"}, {"cbo_tipo_venda", "> 0"}}},
        {"lst_estoque_medio", [] { return std::make_unique<kvt::stock::lst_estoque_medio>(); },
         {{"cbo_grupo", "LUBRIFICANTES"}, {"cbo_tipo_venda", "> 0"}}},
        {"emissao_analise_inventario", [] { return std::make_unique<kvt::stock::emissao_analise_inventario>(); },
         {{"cbo_grupo", "FILTROS"}}},
    };
    for (const Caso& c : casos) {
        // Names the screen in a failure, as the cases share the same helper call.
        SCOPED_TRACE(c.tela);
        auto tela = c.abre();
        ScreenDriver d(tela.get());
        kvt::test::expectListsDropDown(d, QStringLiteral("msk_data"), c.listas, QStringLiteral("cmd_imprimir"));
    }
}

// The inventory analysis opens on its group list, dropped down.
TEST_F(ListasAnalise, TheInventoryAnalysisOpensOnItsDroppedDownGroupList)
{
    kvt::stock::emissao_analise_inventario tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_grupo"));
    // Focus alone would not show that the list is down, so its popup view is checked too.
    EXPECT_TRUE(tela.cbo_grupo->view()->isVisible());
}

}  // namespace
