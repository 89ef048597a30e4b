// The check list of the typed entries: every active company's lines of the typing dates (no
// inventory counts), a total per company whatever its code, the general total against the SQL
// sums, the page break after 60 lines, a removed product told and left out.

#include "entrada_fixture.h"

#include "platform/codec.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cGrupo.h"
#include "shell/kvt_dialogos.h"
#include "stock/lst_entrada_produto.h"
#include "stock/lst_entrada_produto_conferencia.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <memory>

namespace {

using kvt::stock::lst_entrada_produto;
using kvt::stock::lst_entrada_produto_conferencia;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Combines the entries' database with the prepared answers a report run needs. Tests insert rows
// with entrada, run a screen over June 2024 and search the printed text, which the run leaves in
// roteiro as Windows-1252 bytes. Company 7 is active and company 8 is not, so a report over all
// companies must print one and skip the other.
class ListaConferencia : public kvt::test::EntradaTest, public kvt::test::RespostasRelatorio {
protected:
    // EntradaTest is the first base, so its ui is already built when RespostasRelatorio receives
    // it; swapping the bases would pass on a member not yet constructed.
    ListaConferencia() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        EntradaTest::SetUp();
        cEmpresa sete;
        sete.Codigo = 7;
        sete.Nome = QStringLiteral("POSTO SETE");
        ASSERT_TRUE(sete.Incluir());
        cEmpresa inativa;
        inativa.Codigo = 8;
        inativa.Nome = QStringLiteral("POSTO FECHADO");
        inativa.Inativo = true;
        ASSERT_TRUE(inativa.Incluir());
    }
    // Entry date and typing date are the same June day, so a row falls in the period whichever of
    // the two a report filters by. The stored total keeps the full product of quantity and cost: 3
    // x 1.2345 is kept as 3.7035, and rounding to cents is left to the report.
    void entrada(int empresa, int dia, int produto, const QString& doc, int tipo, int qtd, const char* custo)
    {
        cEntradaProduto e;
        e.Empresa = empresa;
        e.DataEntrada = QDate(2024, 6, dia);
        e.DataDigitacao = QDate(2024, 6, dia);
        e.CodigoProduto = produto;
        e.NumeroDocumento = doc;
        e.TipoEntrada = tipo;
        e.Quantidade = kvt::Currency(qtd);
        e.PrecoCusto = *kvt::Currency::parse(QString::fromLatin1(custo));
        e.TotalCusto = e.Quantidade * e.PrecoCusto;
        e.Observacao = QStringLiteral("OBS");
        ASSERT_TRUE(e.Incluir());
    }
    // Runs the check list once for the whole of June and returns its text decoded, so that
    // accented words can be searched. The printer answer, the expected message and the preview
    // must all be set up before F9, because that key runs the report to its end. Tests that
    // compare a golden file use the undecoded roteiro.
    QString emite(const QString& mensagem = QString())
    {
        lst_entrada_produto_conferencia tela;
        ScreenDriver d(&tela);
        kvt::test::expectAllHandlersWired(&tela);
        d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024"));
        d.replace(QStringLiteral("msk_data_f"), QStringLiteral("30/06/2024"));
        aceitaImpressora();
        if (!mensagem.isEmpty()) ui.expectMessage(mensagem);
        esperaPreview();
        d.key(Qt::Key_F9);
        return kvt::codec::fromWindows1252(roteiro);
    }
};

TEST_F(ListaConferencia, EveryActiveCompanyWithItsTotalAndThePageBreak)
{
    // 61 lines at company 1 (a new page for the 61st), two at company 7, one at the closed company,
    // an inventory count left out, and a product removed.
    for (int i = 0; i < 61; ++i) entrada(1, 1 + i % 28, 101 + i % 3, QStringLiteral("D%1").arg(i), 1, 1, "1.005");
    entrada(1, 3, 101, QStringLiteral("INV"), 3, 9, "1");
    entrada(7, 4, 102, QStringLiteral("N7"), 1, 2, "20");
    entrada(7, 5, 103, QStringLiteral("T7"), 4, 3, "8");
    entrada(8, 5, 103, QStringLiteral("X8"), 1, 5, "8");
    // The removed product is put in company 7 on purpose: if its 4 units leaked into the sums,
    // that company's total would be 9 instead of 5.
    entrada(7, 6, 999, QStringLiteral("SUMIU"), 1, 4, "1");
    const QString texto = emite(QStringLiteral("Produto inexistente!\n999"));
    EXPECT_EQ(titulo, QStringLiteral("Relatório de Entrada de Produto p/ Conferência"));
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de integridade!"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("entradas_conferencia.txt"), roteiro));
    EXPECT_EQ(texto.count(QStringLiteral("Página: ")), 2);
    EXPECT_TRUE(texto.contains(QStringLiteral("Página: 002")));
    EXPECT_FALSE(texto.contains(QStringLiteral("INV"))) << "inventory counts are no entries to check";
    EXPECT_FALSE(texto.contains(QStringLiteral("X8"))) << "a closed company is not read";
    EXPECT_FALSE(texto.contains(QStringLiteral("SUMIU")));
    // Company 7 has its own total: 2 x 20 + 3 x 8.
    QString total7;
    for (const QString& l : texto.split(u'\n'))
        if (l.contains(QStringLiteral("** Total da Empresa")) && l.trimmed().endsWith(QStringLiteral(" 7|"))) total7 = l;
    EXPECT_TRUE(total7.contains(QStringLiteral("  5,00|")) && total7.contains(QStringLiteral(" 64,00 |"))) << total7.toStdString();
    // The general total against the database: each line's cost at two places (1,005 is 1,01).
    const kvt::Currency soma = db->ExecutaEscalar(QStringLiteral(
        "SELECT SUM(Quantidade) FROM Entrada_Produto WHERE [Tipo da Entrada] <> 3 AND Empresa IN (1, 7)"
        " AND [Codigo do Produto] <> 999")).toCurrency();
    QString geral;
    for (const QString& l : texto.split(u'\n'))
        if (l.contains(QStringLiteral("*** Total Geral"))) geral = l;
    EXPECT_TRUE(geral.contains(Format(soma, QStringLiteral("##,##0.00")))) << geral.toStdString();
    // This figure shows that rounding happens per line. Adding the unrounded costs would give 61 x
    // 1.005 = 61.305, and with 64.00 a total of about 125.31.
    EXPECT_TRUE(geral.contains(QStringLiteral("125,61"))) << "61 x 1,01 + 64,00: " << geral.toStdString();
}

TEST_F(ListaConferencia, APeriodWithoutLinesShowsNothing)
{
    lst_entrada_produto_conferencia tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.msk_data->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_imprimir"));
    // The start date is left as the screen opens it, on the 15th, so an end date of the 1st is
    // refused and the 16th is accepted.
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("01/06/2024"));
    ui.expectMessage(QStringLiteral("Data final deve ser maior que a data inicial."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Dados Incompleto!"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("16/06/2024"));
    aceitaImpressora();
    // No preview is prepared for this run, since a period without entries must end before one is
    // shown.
    d.key(Qt::Key_F9);
    EXPECT_TRUE(roteiro.isEmpty());
}

// The company's list: by product, filtered by group and type, 60 lines a page, the report's total
// against the SQL sums; products without a register or a group told and left out.
TEST_F(ListaConferencia, TheCompanysListByGroupAndType)
{
    for (auto [codigo, nome] : {std::pair{1, "LUBRIFICANTES"}, std::pair{2, "FILTROS"}}) {
        cGrupo g;
        g.Codigo = codigo;
        g.Nome = QString::fromLatin1(nome);
        ASSERT_TRUE(g.Incluir());
    }
    for (int i = 0; i < 61; ++i) entrada(1, 1 + i % 28, 101, QStringLiteral("D%1").arg(i), 1, 1, "12");
    // A negative quantity has to lower the totals: this line counts as -2 units and -40.00.
    entrada(1, 3, 102, QStringLiteral("AJ"), 2, -2, "20");
    entrada(1, 4, 103, QStringLiteral("INV"), 3, 9, "8");
    entrada(1, 5, 103, QStringLiteral("TR"), 4, 3, "8");
    entrada(2, 5, 103, QStringLiteral("OUTRA"), 1, 5, "8");
    entrada(1, 6, 999, QStringLiteral("SUMIU"), 1, 4, "1");
    // Opens a new screen for each combination, so no filter carries over from the run before. The
    // type is decoded as UTF-8 because Inventário has an accent.
    auto emiteLista = [&](const char* grupo, const char* tipo, const QString& mensagem) {
        lst_entrada_produto tela;
        ScreenDriver d(&tela);
        kvt::test::expectAllHandlersWired(&tela);
        d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024"));
        d.replace(QStringLiteral("msk_data_f"), QStringLiteral("30/06/2024"));
        d.choose(QStringLiteral("cbo_grupo"), QString::fromLatin1(grupo));
        d.choose(QStringLiteral("cbo_tipo_entrada"), QString::fromUtf8(tipo));
        aceitaImpressora();
        if (!mensagem.isEmpty()) ui.expectMessage(mensagem);
        esperaPreview();
        // Cleared so that the checks after each of the three runs see that run's text alone.
        roteiro.clear();
        d.key(Qt::Key_F9);
        return kvt::codec::fromWindows1252(roteiro);
    };
    const QString todos = emiteLista("Todos os Grupos", "Todos os Tipos", QStringLiteral("Produto inexistente!\n999"));
    EXPECT_EQ(titulo, QStringLiteral("Relatório de Entrada de Produtos"));
    // Must stay ahead of the next emiteLista call, which empties roteiro.
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("entradas_lista.txt"), roteiro));
    EXPECT_TRUE(todos.contains(QStringLiteral("Página: 002"))) << "the 61st line on a new page";
    EXPECT_TRUE(todos.contains(QStringLiteral("|TR  "))) << "transfers are entries too";
    EXPECT_FALSE(todos.contains(QStringLiteral("OUTRA"))) << "only the current company";
    QString total;
    for (const QString& l : todos.split(u'\n'))
        if (l.contains(QStringLiteral("TOTAL DO RELATÓRIO"))) total = l;
    // Unlike the check list, this report counts inventory lines. The quantities are 61 - 2 + 9 + 3
    // = 71 and the values 732 - 40 + 72 + 24 = 788.
    const auto rs = db->AbreRecordset(QStringLiteral(
        "SELECT SUM(Quantidade), SUM(Quantidade * [Preco de Custo]) FROM Entrada_Produto WHERE Empresa = 1 AND [Codigo do Produto] <> 999"));
    EXPECT_TRUE(total.contains(Format(rs.at(0, 0).toCurrency(), QStringLiteral("##,##0.00")) + u'|')) << total.toStdString();
    EXPECT_TRUE(total.contains(Format(rs.at(0, 1).toCurrency(), QStringLiteral("#####,##0.00")))) << total.toStdString();
    // No message is expected here: the entry of product 999 is of type 1, so the type filter
    // already drops it.
    const QString inventario = emiteLista("LUBRIFICANTES", "Inventário", QString());
    EXPECT_TRUE(inventario.contains(QStringLiteral("|INV "))) << inventario.toStdString();
    EXPECT_FALSE(inventario.contains(QStringLiteral("|TR  ")));
    EXPECT_TRUE(inventario.contains(QStringLiteral("| TIPO DE ENTRADA.........: Inventário")));
    // The group filter does not silence the message about 999, as a product without a register has
    // no group to be filtered by.
    const QString filtros = emiteLista("FILTROS", "Todos os Tipos", QStringLiteral("Produto inexistente!\n999"));
    EXPECT_TRUE(filtros.contains(QStringLiteral("|AJ  "))) << filtros.toStdString();
    EXPECT_FALSE(filtros.contains(QStringLiteral("|D0  ")));
}

// Each line's total is added at the cent it is printed with: four lines of 3,70 total 14,80.
TEST_F(ListaConferencia, TheCompanysListAddsItsLinesAsPrinted)
{
    cGrupo g;
    g.Codigo = 1;
    g.Nome = QStringLiteral("LUBRIFICANTES");
    ASSERT_TRUE(g.Incluir());
    // Each line is 3 x 1.2345 = 3.7035 and prints 3,70. Adding the unrounded values would give
    // 14.814, printed 14,81. The line total also comes from the full cost, not the printed one,
    // since 3 x 1,23 would be 3,69.
    for (int i = 0; i < 4; ++i) entrada(1, 2 + i, 101, QStringLiteral("NF%1").arg(i), 1, 3, "1.2345");
    lst_entrada_produto tela;
    ScreenDriver d(&tela);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("30/06/2024"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    const QString texto = kvt::codec::fromWindows1252(roteiro);
    EXPECT_EQ(texto.count(QStringLiteral("        1,23 |        3,70 |")), 4) << texto.toStdString();
    QString total;
    for (const QString& l : texto.split(u'\n'))
        if (l.contains(QStringLiteral("TOTAL DO RELATÓRIO"))) total = l;
    EXPECT_TRUE(total.contains(QStringLiteral("       14,80 |"))) << total.toStdString();
}

}  // namespace

namespace {

// The wait box's title seen by the statements a report runs.
QStringList gAguardeNasConsultas;
// Notes the title of each visible wait box, once per call, so a report with several statements
// leaves repeats. It has no way to return its finding and writes to the list above, which the test
// must clear before use.
void anotaAguarde(bool)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<kvt::shell::frmAguarde*>(w); a && a->isVisible()) gAguardeNasConsultas << a->lblTitulo->text();
}

// The list reads its entries under the wait box, the check list without one; both date boxes
// select their day when they get the focus, on entry and when a check refuses them.
TEST_F(ListaConferencia, WaitBoxWhileTheListIsBuiltAndTheDaySelectedOnEntryAndRefusal)
{
    cGrupo g;
    g.Codigo = 1;
    g.Nome = QStringLiteral("LUBRIFICANTES");
    ASSERT_TRUE(g.Incluir());
    entrada(1, 3, 101, QStringLiteral("D1"), 1, 1, "12");
    const struct {
        bool lista;
        const char* foco;   // the control with the focus once the screen is open
        QStringList aguarde;
    } casos[] = {
        {true, "msk_data_i", {QStringLiteral("Gerando Relatório!")}},
        {false, "cmd_imprimir", {}},
    };
    for (const auto& c : casos) {
        // The common base gives both screens the same date boxes, so one sequence of steps serves
        // for both. It is declared before the driver and therefore outlives it.
        std::unique_ptr<kvt::shell::RelatorioComDatas> tela;
        if (c.lista) tela = std::make_unique<lst_entrada_produto>();
        else tela = std::make_unique<lst_entrada_produto_conferencia>();
        ScreenDriver d(tela.get());
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco));
        // The list already opens on msk_data_i, so the focus first goes to msk_data to make a real
        // entry into the box. The selected 15 is the day of the date it opens with.
        d.focus(QStringLiteral("msk_data")).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
        EXPECT_EQ(tela->msk_data_i->selectedText(), QStringLiteral("15")) << c.lista;

        d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024"));
        d.replace(QStringLiteral("msk_data_f"), QStringLiteral("31/05/2024"));
        ui.expectMessage(QStringLiteral("Data final deve ser maior que a data inicial."));
        d.key(Qt::Key_F9);
        EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_f"));
        EXPECT_EQ(tela->msk_data_f->selectedText(), QStringLiteral("31")) << c.lista;

        d.replace(QStringLiteral("msk_data_f"), QStringLiteral("30/06/2024"));
        aceitaImpressora();
        esperaPreview();
        gAguardeNasConsultas.clear();
        // The probe is set just before F9, so the statements run while opening the screen are not
        // noted. It is static to cConexao and must be taken off right after the run, or it would
        // go on noting later statements.
        kvt::db::cConexao::setStatementProbe(anotaAguarde);
        d.key(Qt::Key_F9);
        kvt::db::cConexao::setStatementProbe(nullptr);
        EXPECT_TRUE(roteiro.contains("D1")) << c.lista;
        // One title per statement is reduced to one per box, so the comparison does not depend on
        // how many statements the report runs.
        gAguardeNasConsultas.removeDuplicates();
        EXPECT_EQ(gAguardeNasConsultas, c.aguarde) << c.lista;
        gAguardeNasConsultas.clear();
        // Called by hand, not by a statement: a box still visible after the run would add its
        // title to the emptied list.
        anotaAguarde(false);
        EXPECT_TRUE(gAguardeNasConsultas.isEmpty()) << "the box closes with the run";
    }
}

}  // namespace
