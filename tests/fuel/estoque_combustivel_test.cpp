// Fuel stock processing: the steps the user ticks and confirms, each on its own, rebuild the
// fuels' stock from the inventory of the first date, the period's purchases and pump outputs.

#include "custo_fixture.h"

#include "fuel/processamento_estoque_combustivel.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

using kvt::fuel::processamento_estoque_combustivel;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Ticks or clears a box with the space bar, as the keyboard does.
void alterna(ScreenDriver& d, const char* nome) { d.focus(QString::fromLatin1(nome)).key(Qt::Key_Space); }

// Gives both tests the stock alone to compare, apart from the rest of what the base fixture
// reports.
class EstoqueCombustivel : public kvt::test::CombustivelTest {
protected:
    // Keeps only the first line of situacao(), which holds the stock per fuel in the form "G=9500
    // A=3300 D=8000".
    QString estoques() const { return situacao().section(u'\n', 0, 0); }
};

struct CasoEstoque {
    const char* nome;
    bool marcados[4];       // zero, inventory, purchases, outputs
    // Packed by ticked step, not by box: with the zero box clear, respostas[0] answers the
    // inventory's question. Places left over are zero and are not read.
    int respostas[4];       // the answer to each ticked step's question, in order
    // Runs made on the same screen. Purchases are added again by each run, so the count changes
    // the result.
    int vezes;
    const char* estoque;
};

// The stock before a run is G=10000 A=5000 D=8000. Purchases bring 3.000 of G and 400 of A,
// outputs take 500 and 100, and the inventory replaces the stock by 7.000 and 3.000. Purchases
// twice therefore give 10.000 + 3.000 + 3.000 = 16.000, and with the inventory refused G ends at
// 10.000 + 3.000 - 500 = 12.500.
const CasoEstoque kCasosEstoque[] = {
    // Inventory 7.000 + 2.000 (first day) + 1.000 (last day) - 300 - 200; the inventory row of the
    // 15th is not a purchase; diesel, without an inventory row, keeps its stock.
    {"the three defaults", {false, true, true, true}, {ui::vbYes, ui::vbYes, ui::vbYes}, 1, "G=9500 A=3300 D=8000"},
    {"all four", {true, true, true, true}, {ui::vbYes, ui::vbYes, ui::vbYes, ui::vbYes}, 1, "G=9500 A=3300 D=0"},
    {"purchases twice", {false, false, true, false}, {ui::vbYes}, 2, "G=16000 A=5800 D=8000"},
    {"outputs alone", {false, false, false, true}, {ui::vbYes}, 1, "G=9500 A=4900 D=8000"},
    {"the inventory refused", {false, true, true, true}, {ui::vbNo, ui::vbYes, ui::vbYes}, 1, "G=12500 A=5300 D=8000"},
};

TEST_F(EstoqueCombustivel, TheTickedStepsEachAskedForOnTheirOwn)
{
    kvt::test::movimentoEstoqueMaio();
    const QString antes = estoques();
    for (const CasoEstoque& c : kCasosEstoque) {
        SCOPED_TRACE(c.nome);
        // A run changes the stock, so each case clears and reloads the movement. The assertion
        // after it ends the test if the stock did not come back to its starting value, since the
        // later figures would then mean nothing.
        kvt::test::limpaMovimentoCombustivel();
        kvt::test::movimentoEstoqueMaio();
        ASSERT_EQ(estoques(), antes);
        // A new screen for each case brings the boxes back to their defaults, whatever the case
        // before ticked.
        processamento_estoque_combustivel tela;
        ScreenDriver d(&tela);
        d.replace(QStringLiteral("msk_data_inicial"), QStringLiteral("01052024"));
        d.replace(QStringLiteral("msk_data_final"), QStringLiteral("31052024"));
        // Same order as marcados, which is also the order in which the ticked steps ask their
        // questions.
        const char* nomes[] = {"chk_zera_estoque", "chk_move_entrada_estoque", "chk_calcula_entrada", "chk_calcula_saida"};
        // Space toggles, so it is pressed only where the box differs from what the case wants.
        for (int i = 0; i < 4; ++i)
            if (d.get<QCheckBox>(QString::fromLatin1(nomes[i]))->isChecked() != c.marcados[i]) alterna(d, nomes[i]);
        for (int vez = 0; vez < c.vezes; ++vez) {
            // Starts again at the first answer in each run. The messages must be queued before
            // F11, because that key runs the steps and they ask at once.
            int r = 0;
            for (bool marcado : c.marcados) {
                if (!marcado) continue;
                ui.expectMessage(QStringLiteral("Deseja realmente fazer este processamento?"), c.respostas[r]);
                // Only an accepted step reports its end. After a "no" the loop still queues the
                // next step's question: refusing the inventory does not cancel purchases and
                // outputs.
                if (c.respostas[r++] == ui::vbYes) ui.expectMessage(QStringLiteral("A empresa POSTO CENTRAL\n"));
            }
            d.key(Qt::Key_F11);
            EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
        }
        EXPECT_EQ(estoques(), QString::fromLatin1(c.estoque));
    }
}

TEST_F(EstoqueCombustivel, TheScreenChecksItsFieldsAndTellsEachStep)
{
    // One screen serves the whole test, so the dates and ticks left by each part are the starting
    // point of the next.
    kvt::test::movimentoEstoqueMaio();
    processamento_estoque_combustivel tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Processamento de Estoque de Combustível"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_inicial"))->text(), QStringLiteral("15/06/2024")) << "the working date";
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_final"))->text(), QStringLiteral("15/06/2024"));
    EXPECT_FALSE(d.get<QCheckBox>(QStringLiteral("chk_zera_estoque"))->isChecked());
    EXPECT_TRUE(d.get<QCheckBox>(QStringLiteral("chk_calcula_saida"))->isChecked());
    d.focus(QStringLiteral("chk_calcula_entrada")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("chk_calcula_saida"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_inicial"));
    // Only day and month are typed; the screen supplies the year, as the 01/05/2024 in the message
    // below shows.
    d.typeHere(QStringLiteral("0105")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_final"));
    // 30/04 lies before the initial date, yet Enter still moves on to the button. The order of the
    // dates is checked on F11, which sends the focus back to the final date.
    d.typeHere(QStringLiteral("3004")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    ui.expectMessage(QStringLiteral("A data final deve ser igual ou maior que 01/05/2024 ."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_final"));
    d.replace(QStringLiteral("msk_data_final"), QStringLiteral("31052024"));
    // The zero box is already clear by default, so toggling the other three leaves no step
    // selected.
    for (const char* c : {"chk_move_entrada_estoque", "chk_calcula_entrada", "chk_calcula_saida"}) alterna(d, c);
    ui.expectMessage(QStringLiteral("Deve ser selecionada pelo menos uma das opções acima."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(d.focusedName(), QStringLiteral("chk_zera_estoque"));
    alterna(d, "chk_move_entrada_estoque");
    ui.expectMessage(QStringLiteral("Na empresa POSTO CENTRAL\nSerá movido as entradas de combustível (Nota = 1) da data 01/05/2024 "
                                    "para todo estoque.\n\nDeseja realmente fazer este processamento?"),
                     ui::vbYes);
    ui.expectMessage(QStringLiteral("A empresa POSTO CENTRAL\nEstá com as entradas (inventário) movidas para o estoque."));
    d.focus(QStringLiteral("msk_data_final")).key(Qt::Key_F11);
    const auto& m = ui.messages();
    // The two entries read next are counted from the end; with fewer than two messages, m.size() -
    // 2 would wrap round to a huge index.
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[m.size() - 2].title, QStringLiteral("Move Entradas para o Estoque!"));
    // The second button of a yes/no question is "no", so a careless Enter does not start the step.
    EXPECT_EQ(m[m.size() - 2].style, ui::vbYesNo | ui::vbDefaultButton2);
    EXPECT_EQ(m.back().title, QStringLiteral("Operação Concluida!"));
    // The inventory replaces the stock rather than adding to it: gasoline goes from 10.000 to
    // 7.000, and diesel, without an inventory row, stays at 8.000.
    EXPECT_EQ(estoques(), QStringLiteral("G=7000 A=3000 D=8000"));
    EXPECT_EQ(kvt::test::linhasDe(QStringLiteral("SELECT Linha, Observacao FROM Auditoria WHERE Operacao = 26 ORDER BY Codigo")),
              QStringList({QStringLiteral("1|Processamento de Estoque de Combustível: Move Entradas para o Estoque"),
                           QStringLiteral("2|Empresa:1-POSTO CENTRAL De:01/05/2024 a 31/05/2024")}));

    // A refused update is told in the database's words and stops the run.
    kvt::test::RecusaDoBanco recusa(*gConexao, QStringLiteral("Combustivel"), QStringLiteral("UPDATE"));
    alterna(d, "chk_calcula_saida");
    ui.expectMessage(QStringLiteral("Deseja realmente"), ui::vbYes);
    ui.expectMessage(QStringLiteral("Erro de número"));
    d.key(Qt::Key_F11);
    // The error is the last message, so no notice of completion follows it, and the stock is still
    // the one left by the successful run.
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro na Tabela: COMBUSTIVEL"));
    EXPECT_EQ(estoques(), QStringLiteral("G=7000 A=3000 D=8000"));
    d.key(Qt::Key_F6);
    EXPECT_FALSE(tela.isVisible());
}

}  // namespace
