// The cheque lists' shift, cash-type and print lists drop down as Enter brings the focus into them.

#include "cheques_fixture.h"

#include "cheques/lst_cheque.h"
#include "cheques/lst_cheque_devolvido.h"
#include "support/listas_suspensas.h"

#include <functional>
#include <memory>

namespace {

using kvt::test::ScreenDriver;

// Walks the focus through the combo boxes of three cheque screens by keyboard alone. A table gives
// each screen's starting field, the entries to take in order and the field that must have the
// focus at the end, and one shared helper plays it; a separate test follows the link between the
// two shift lists.
class ListasCheque : public kvt::test::ChequesTest {};

TEST_F(ListasCheque, EachListDropsDownOnFocusAndEnterTakesTheMarkedEntry)
{
    struct Caso {
        const char* tela;
        // The screens are of different types, so each case holds a function that builds its own;
        // the screen then lives for one turn of the loop only.
        std::function<std::unique_ptr<QWidget>()> abre;
        const char* de;
        std::vector<kvt::test::EntradaDaLista> listas;
        const char* depois;
    } casos[] = {
        {"lst_cheque", [] { return std::make_unique<kvt::cheques::lst_cheque>(); }, "optEmissao",
         {{"cbo_periodo_i", "2"}, {"cbo_periodo_f", "4"}, {"cbo_tipo_movimento", "2 Caixa de óleo/diversos"}}, "cmd_imprimir"},
        {"lst_cheque_avista", [] { return std::make_unique<kvt::cheques::lst_cheque_avista>(); }, "msk_data_f",
         {{"cbo_periodo_i", "3"}, {"cbo_periodo_f", "3"}, {"cbo_tipo_movimento", "1 Caixa de Combustíveis"}}, "cmd_imprimir"},
        {"lst_baixa_cheque_devolvido_descontado",
         [] { return std::make_unique<kvt::cheques::lst_baixa_cheque_devolvido_descontado>(); }, "msk_data_f",
         {{"cbo_inativo", "Sim"}}, "cmd_imprimir"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tela);
        auto tela = c.abre();
        ScreenDriver d(tela.get());
        kvt::test::expectListsDropDown(d, QString::fromLatin1(c.de), c.listas, QString::fromLatin1(c.depois));
    }
}

// The final shift starts from the one taken in the initial list.
TEST_F(ListasCheque, TheFinalShiftFollowsTheInitialOneTakenFromTheOpenList)
{
    kvt::cheques::lst_cheque tela;
    ScreenDriver d(&tela);
    // Fatal, because the keys below go to whatever has the focus.
    ASSERT_EQ(d.focusedName(), QStringLiteral("cbo_periodo_i"));
    EXPECT_TRUE(tela.cbo_periodo_i->view()->isVisible());
    // Two steps down from shift 1 mark shift 3, and Enter takes it and moves on.
    d.key(Qt::Key_Down).key(Qt::Key_Down).enter();
    EXPECT_EQ(tela.cbo_periodo_i->currentText(), QStringLiteral("3"));
    // Nothing was typed in the final list: it took its 3 from the initial one.
    EXPECT_EQ(tela.cbo_periodo_f->currentText(), QStringLiteral("3"));
    EXPECT_TRUE(tela.cbo_periodo_f->view()->isVisible());
}

}  // namespace
