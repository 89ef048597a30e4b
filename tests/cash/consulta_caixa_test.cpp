// The lookups of the shift compositions and of the cash book, opened from their screens' Pesquisa:
// the rows of the current company by one condition, the chosen row handed back, the typed value
// never taken as statement text.

#include "caixa_fixture.h"

#include "cash/consulta_caixa.h"
#include "cash/movimento_caixa.h"
#include "cash/movimento_composicao_caixa.h"
#include "cash/telas_caixa.h"
#include "records/cComposicaoCaixa.h"
#include "records/cFuncionario.h"
#include "records/cMovimentoComposicaoCaixa.h"
#include "support/livros.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace {

using kvt::test::CaixaTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Both lookups are driven through the screen that opens them. SetUp stores the records whose names
// appear in the composition rows, and each test then adds its own movements.
class ConsultaCaixa : public CaixaTest {
protected:
    // The base SetUp goes first, since the inserts here build on what it prepares. A fatal failure
    // in SetUp keeps the test body from running.
    void SetUp() override
    {
        CaixaTest::SetUp();
        planoDeContas();
        kvt::cash::registraTelasCaixa();
        // Codes 1 and 4 are the ones composicoes writes into its lines, which is how DINHEIRO and
        // DORA come to stand in the expected row.
        cComposicaoCaixa k;
        k.Codigo = 1;
        k.Nome = QStringLiteral("DINHEIRO");
        k.Ordem = 1;
        k.Ativo = true;
        ASSERT_TRUE(k.Incluir());
        cFuncionario f;
        f.Empresa = 1;
        f.Codigo = 4;
        f.Nome = QStringLiteral("DORA");
        f.Situacao = QStringLiteral("A");
        ASSERT_TRUE(f.Incluir());
    }
    // Two compositions of the company, one before the default date, one of another company, each
    // posted as the composition screen posts it.
    static void composicoes()
    {
        // Each line has its own island number, which tells them apart. The line of company 2
        // shares 15/06/2024 with one of company 1, so the date alone cannot keep it out of the
        // grid.
        for (auto [empresa, dia, ilha] : {std::tuple{1, 14, 1}, std::tuple{1, 15, 2}, std::tuple{2, 15, 3}}) {
            cMovimentoComposicaoCaixa m;
            m.Empresa = empresa;
            m.Data = QDate(2024, 6, dia);
            m.Periodo = 2;
            m.NumeroIlha = ilha;
            m.TipoMovimento = 1;
            m.CodigoFuncionario = 4;
            m.CodigoComposicao = 1;
            // The value follows the island: island 2 gives 1002, shown in the grid as 1.002,00.
            m.Valor = kvt::Currency(1000 + ilha);
            ASSERT_TRUE(m.Incluir());
        }
        // Runs after the loop, so that all three lines exist when their postings are made.
        kvt::test::LancaOrigensSemLancamento(*gConexao);
    }
    // Static, so that the lambdas that capture nothing can call it too.
    static QTableWidget* grade(const ScreenDriver& d) { return d.get<QTableWidget>(QStringLiteral("grid_consulta")); }
};

TEST_F(ConsultaCaixa, TheCompositionLookupOpensOnTheDefaultDateAndHandsTheLineBack)
{
    composicoes();
    kvt::cash::movimento_composicao_caixa tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.txt_numero_ilha->text(), QStringLiteral("2")) << "the last composition";
    d.click(QStringLiteral("cmd_primeiro"));
    // Set up before the click that opens the lookup: the dialog is modal, so the click returns
    // only once it has closed, and the lambda works it meanwhile. It captures this because it also
    // expects a message.
    ui.expectModal(QStringLiteral("consulta_movimento_composicao_caixa"), [this](QDialog* c) {
        ScreenDriver l(c);
        kvt::test::expectAllHandlersWired(c);
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Consulta Movimento de Composição de Caixa"));
        EXPECT_EQ(l.get<QComboBox>(QStringLiteral("cbo_campo"))->currentText(), QStringLiteral("Data"));
        EXPECT_EQ(l.get<QComboBox>(QStringLiteral("cbo_campo"))->itemText(3), QStringLiteral("[Numero da Ilha]"));
        EXPECT_EQ(l.get<QLineEdit>(QStringLiteral("txt_condicao"))->text(), QStringLiteral("15/06/2024"));
        // Fatal on purpose: with no row, item(0, c) would return null and the loop below would
        // dereference it.
        ASSERT_EQ(grade(l)->rowCount(), 1) << "the company's lines from the default date on";
        QStringList linha;
        // The inner c is the column number and hides the dialog pointer of the same name within
        // the loop.
        for (int c = 0; c < grade(l)->columnCount(); ++c) linha << grade(l)->item(0, c)->text();
        EXPECT_EQ(linha.join(u'|'), QStringLiteral("15/06/2024|2|2|1|1|DINHEIRO|1.002,00|4|DORA"));
        // A condition the field cannot hold is refused, the grid kept, and typed again: Enter acts
        // as Ok's key from the condition, which takes the focus back with its text selected.
        ui.expectMessage(QStringLiteral("Condição inválida."));
        // The field is still Data, and "ontem" is not a date.
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("ontem")).enter();
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Consulta"));
        EXPECT_EQ(grade(l)->rowCount(), 1);
        EXPECT_EQ(l.focusedName(), QStringLiteral("txt_condicao"));
        EXPECT_EQ(l.get<QLineEdit>(QStringLiteral("txt_condicao"))->selectedText(), QStringLiteral("ontem"));
        // The field changes before the value is typed, because 1 has to be read as an island
        // number and not as a date.
        l.choose(QStringLiteral("cbo_campo"), QStringLiteral("[Numero da Ilha]"));
        l.choose(QStringLiteral("cbo_operador"), QStringLiteral("Igual"));
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("1")).key(Qt::Key_F11);
        ASSERT_EQ(grade(l)->rowCount(), 1);
        // This line is earlier than the default date, so the new condition replaced the first one
        // instead of narrowing it.
        EXPECT_EQ(grade(l)->item(0, 0)->text(), QStringLiteral("14/06/2024"));
        l.focus(QStringLiteral("grid_consulta")).key(Qt::Key_Return);
    });
    // Going to the last composition first puts island 2 on the screen, so the 14/06/2024 and
    // island 1 seen afterwards can only come from the row chosen in the lookup.
    d.click(QStringLiteral("cmd_ultimo")).click(QStringLiteral("cmd_pesquisa"));
    EXPECT_EQ(tela.msk_data->text(), QStringLiteral("14/06/2024"));
    EXPECT_EQ(tela.txt_numero_ilha->text(), QStringLiteral("1"));
    // The global must be empty again once the choice has been taken over.
    EXPECT_EQ(gString, QString());
    // Leaving without a choice keeps the shown composition; the default date again.
    ui.expectModal(QStringLiteral("consulta_movimento_composicao_caixa"), [](QDialog* c) {
        ScreenDriver l(c);
        // The screen now shows the composition of 14/06/2024, and the last condition looked up was
        // an island number. Neither replaces the default date.
        EXPECT_EQ(l.get<QLineEdit>(QStringLiteral("txt_condicao"))->text(), QStringLiteral("15/06/2024"));
        l.key(Qt::Key_F6);
    });
    d.click(QStringLiteral("cmd_pesquisa"));
    EXPECT_EQ(tela.txt_numero_ilha->text(), QStringLiteral("1"));
}

TEST_F(ConsultaCaixa, TheCashBookLookupKeepsItsConditionAndTakesQuotesAsText)
{
    // The first movement gets number 1, which the UPDATE below and the final checks count on. It
    // is dated a day before the one the lookup shows on opening.
    lanca(QDate(2024, 6, 14), "10", "111010001", "311010001");
    lanca(QDate(2024, 6, 15), "20", "111010001", "", 1, 2);
    // The text travels as a bound parameter, so its apostrophe needs no doubling.
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Caixa SET Complemento = ? WHERE [Numero do Movimento] = 1"),
                   {QStringLiteral("CONTA D'AGUA DE SANTOS")});
    kvt::cash::movimento_caixa tela;
    ScreenDriver d(&tela);
    ui.expectModal(QStringLiteral("consulta_movimento_caixa"), [](QDialog* c) {
        ScreenDriver l(c);
        kvt::test::expectAllHandlersWired(c);
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Consulta Movimento de Caixa"));
        ASSERT_EQ(grade(l)->rowCount(), 1);
        QStringList linha;
        for (int c = 0; c < grade(l)->columnCount(); ++c) linha << grade(l)->item(0, c)->text();
        // The row ends in two empty columns. The last, index 7, is the Complemento read further
        // down.
        EXPECT_EQ(linha.join(u'|'), QStringLiteral("15/06/2024|2|20,00|111010001|2|PAGAMENTO||"));
        l.choose(QStringLiteral("cbo_campo"), QStringLiteral("Complemento"));
        l.choose(QStringLiteral("cbo_operador"), QStringLiteral("Semelhante"));
        // Semelhante finds the text anywhere in the field: D'AGUA stands in the middle of the
        // stored complement. The match is movement 1, which the opening condition had left out.
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("D'AGUA")).enter();
        ASSERT_EQ(grade(l)->rowCount(), 1);
        EXPECT_EQ(l.focusedName(), QStringLiteral("grid_consulta"));
        EXPECT_EQ(grade(l)->item(0, 7)->text(), QStringLiteral("CONTA D'AGUA DE SANTOS"));
        // Pasted into a statement, this value would close the literal and add a condition that is
        // true for all rows. Taken as text, it matches neither complement.
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("' OR '1' = '1")).enter();
        EXPECT_EQ(grade(l)->rowCount(), 0) << "the quote is text, never statement";
        // Brings movement 1 back into the grid, so that Space has a row to hand over, and leaves
        // SANTOS as the condition the next opening must repeat.
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("SANTOS")).enter();
        l.key(Qt::Key_Space);
    });
    d.click(QStringLiteral("cmd_pesquisa"));
    EXPECT_EQ(tela.txt_numero_movimento->text(), QStringLiteral("1"));
    // The next opening repeats the condition of the last Ok.
    ui.expectModal(QStringLiteral("consulta_movimento_caixa"), [](QDialog* c) {
        ScreenDriver l(c);
        EXPECT_EQ(l.get<QComboBox>(QStringLiteral("cbo_operador"))->currentText(), QStringLiteral("Semelhante"));
        EXPECT_EQ(l.get<QLineEdit>(QStringLiteral("txt_condicao"))->text(), QStringLiteral("SANTOS"));
        // The row is there before any Ok in this dialog, so the repeated condition is also looked
        // up on opening. The composition lookup differs: it starts from the default date again.
        ASSERT_EQ(grade(l)->rowCount(), 1);
        l.click(QStringLiteral("cmd_sair"));
    });
    d.click(QStringLiteral("cmd_pesquisa"));
    // Leaving by cmd_sair hands nothing back, so the movement chosen earlier stays on the screen.
    EXPECT_EQ(tela.txt_numero_movimento->text(), QStringLiteral("1"));
}

// A condition refused at Ok is not saved: the next opening offers the last one looked up, without
// greeting with "Condição inválida.".
TEST_F(ConsultaCaixa, ARefusedConditionIsNotSaved)
{
    lanca(QDate(2024, 6, 15), "20", "111010001", "", 1, 2);
    kvt::cash::movimento_caixa tela;
    ScreenDriver d(&tela);
    ui.expectModal(QStringLiteral("consulta_movimento_caixa"), [this](QDialog* c) {
        ScreenDriver l(c);
        l.choose(QStringLiteral("cbo_operador"), QStringLiteral("Igual"));
        // This accepted condition is the one to be remembered. Igual makes it recognisable at the
        // next opening.
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("15/06/2024")).enter();
        ASSERT_EQ(grade(l)->rowCount(), 1);
        ui.expectMessage(QStringLiteral("Condição inválida."));
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("ontem")).key(Qt::Key_F11);
        EXPECT_EQ(grade(l)->rowCount(), 1) << "the grid of the last condition stays";
        // Leaves with "ontem" still typed, so the next opening would show it if the field's text
        // were saved on closing.
        l.key(Qt::Key_F6);
    });
    d.click(QStringLiteral("cmd_pesquisa"));
    // No message is expected this time. The condition offered is 15/06/2024, the last one
    // accepted, and its row is already in the grid.
    ui.expectModal(QStringLiteral("consulta_movimento_caixa"), [](QDialog* c) {
        ScreenDriver l(c);
        EXPECT_EQ(l.get<QComboBox>(QStringLiteral("cbo_operador"))->currentText(), QStringLiteral("Igual"));
        EXPECT_EQ(l.get<QLineEdit>(QStringLiteral("txt_condicao"))->text(), QStringLiteral("15/06/2024"));
        EXPECT_EQ(grade(l)->rowCount(), 1);
        l.click(QStringLiteral("cmd_sair"));
    });
    d.click(QStringLiteral("cmd_pesquisa"));
}

}  // namespace
