// Fuel cost and stock from the program's start on the demo installation: the manager runs the
// real cost of the demo week and the stock processing of May from the Movimentação menu and
// previews the group's cost prices and the average price calculation from the Relatórios menu;
// the LMC user copies the new deliveries alone from the delivery screen.

#include "instalacao_demo.h"
#include "platform/codec.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Checks fuel cost and stock processing by comparing what the screens leave in the database with
// figures worked out separately in SQL. The manager's test runs the cost of one week, then the
// stock of May, then previews two reports; the L.M.C. user's test copies deliveries and checks
// that the other L.M.C. tables stay as they were. Both go through abre, which turns a menu text
// into a driver for the opened screen, and visualiza builds on it for reports. A login through
// entra must come first, because the menus belong to the main window. Messages are queued before
// the key that raises them.
class CustoCombustivelPrograma : public ProgramaAbertoTest {
protected:
    // The driver for the main window lives only for the menu step; the one returned belongs to the
    // screen that the menu opened.
    ScreenDriver abre(QMenu* menu, const std::vector<QAction*>& itens, const QString& texto, const QString& tela)
    {
        ScreenDriver(janela.get()).menu(menu, item(itens, texto));
        return ScreenDriver(aberta(tela));
    }
    static int conta(const QString& sql, const kvt::db::Params& p = {}) { return gConexao->ExecutaEscalar(sql, p).toInt(); }
    // Binds the first and last day of May, in that order, so a query given here needs exactly two
    // placeholders: the lower date, then the upper.
    static kvt::Currency soma(const QString& sql)
    {
        return gConexao->ExecutaEscalar(sql, {QDate(2024, 5, 1), QDate(2024, 5, 31)}).toCurrency();
    }
    // A report of the Relatórios menu previewed by F9: its script.
    QString visualiza(const QString& texto, const QString& tela)
    {
        ScreenDriver r = abre(janela->mnu_relatorio, janela->mnu_relatorio_item, texto, tela);
        // Answers are made afresh for each report, so a second preview cannot be judged by the
        // script of the first. The title is copied to titulo_ because this object ends with the
        // call.
        RespostasRelatorio respostas(ui);
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        r.key(Qt::Key_F9);
        titulo_ = respostas.titulo;
        ScreenDriver{r.form()}.click(QStringLiteral("cmd_sair"));
        // The script is held as Windows-1252 bytes and is converted here, so that accented text
        // such as PREÇO can be compared with the Unicode literals in the tests.
        return kvt::codec::fromWindows1252(respostas.roteiro);
    }
    // Title of the last report previewed through visualiza; the next call overwrites it.
    QString titulo_;
};

TEST_F(CustoCombustivelPrograma, TheManagerRunsTheCostAndTheStockAndPreviewsThePrices)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    {
        ScreenDriver d = abre(janela->mnu_movimentacao, janela->mnu_movimentacao_item,
                              QStringLiteral("Processamento de Custo de Combustível"), QStringLiteral("processamento_custo_combustivel"));
        // The screen proposes a start in May, so both dates are typed over to get the demo's week
        // in June.
        EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_inicial"))->text(), QStringLiteral("01/05/2024"));
        d.click(QStringLiteral("optCustoReal"));
        d.replace(QStringLiteral("msk_data_inicial"), QStringLiteral("08062024"));
        d.replace(QStringLiteral("msk_data_final"), QStringLiteral("14062024"));
        // The question quotes the typed range, so it also proves that both dates were taken in as
        // dates. Yes lets the calculation run, and the second message marks its end.
        ui.expectMessage(QStringLiteral("Será calculado o custo real de combustível entre 08/06/2024 a 14/06/2024."), kvt::ui::vbYes)
            .expectMessage(QStringLiteral("Está com o custo real calculado."));
        d.key(Qt::Key_F11);
        d.key(Qt::Key_F6);
    }
    // The expected count follows the number of fuels registered: with 5 fuels, 8 days give 40
    // rows. A total that differs means a day or a fuel was skipped or written twice.
    const int combustiveis = conta(QStringLiteral("SELECT COUNT(*) FROM Combustivel WHERE Empresa = 1"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Preco_Custo_Combustivel WHERE Empresa = 1")), combustiveis * 8)
        << "the day before the range and its seven days";
    // Every pump movement of the week took its day's cost.
    EXPECT_EQ(conta(QStringLiteral(R"(SELECT COUNT(*) FROM Movimento_Bomba b JOIN Preco_Custo_Combustivel p
  ON p.Empresa = b.Empresa AND p.Data = b.Data AND p.[Tipo de Combustivel] = b.[Tipo de Combustivel]
 WHERE b.Empresa = 1 AND b.[Preco de Custo] <> p.[Custo de Saida])")),
              0);
    // Without any pump movement in the week the zero above would hold for no reason; this makes
    // sure there was something to compare.
    EXPECT_GT(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Bomba WHERE Empresa = 1 AND Data >= ? AND Data <= ?"),
                    {QDate(2024, 6, 8), QDate(2024, 6, 14)}),
              0);

    // May's stock from the inventory of the first: the purchases added, the outputs taken off.
    const kvt::Currency esperado =
        kvt::Currency(8000) +
        soma(QStringLiteral("SELECT COALESCE(SUM(Quantidade), 0) FROM Entrada_Combustivel WHERE Empresa = 1 AND "
                            "[Tipo de Combustivel] = 'G ' AND [Numero da Nota] <> '1' AND Data >= ? AND Data <= ?")) -
        soma(QStringLiteral("SELECT COALESCE(SUM([Quantidade da Saida]), 0) FROM Movimento_Bomba WHERE Empresa = 1 AND "
                            "[Tipo de Combustivel] = 'G ' AND Data >= ? AND Data <= ?"));
    {
        // The expected quantity was computed before this screen runs, from the delivery and pump
        // tables. For example, 5.000 litres delivered and 6.000 sold would leave 8.000 + 5.000 -
        // 6.000 = 7.000.
        ScreenDriver d = abre(janela->mnu_movimentacao, janela->mnu_movimentacao_item,
                              QStringLiteral("Processamento de Estoque de Combustível"), QStringLiteral("processamento_estoque_combustivel"));
        d.replace(QStringLiteral("msk_data_inicial"), QStringLiteral("01052024"));
        d.replace(QStringLiteral("msk_data_final"), QStringLiteral("31052024"));
        // The run has three stages, each asking the same question and ending with its own message.
        // The answers are queued in pairs in that order, six in all, and a No would not match what
        // the stock check below relies on.
        for (const char* fim : {"movidas para o estoque.", "calculadas para o estoque de combustíveis.", "calculadas para o estoque."})
            ui.expectMessage(QStringLiteral("Deseja realmente fazer este processamento?"), kvt::ui::vbYes)
                .expectMessage(QString::fromUtf8(fim));
        d.key(Qt::Key_F11);
        d.key(Qt::Key_F6);
    }
    // Reads the gasoline stock that the processing wrote back to the fuel's own record. The code
    // is stored with a trailing blank, as 'G ', and the queries above use the same form.
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT Quantidade FROM Combustivel WHERE Empresa = 1 AND Codigo = 'G '"))
                  .toCurrency(),
              esperado);

    QString t = visualiza(QStringLiteral("Preços de Combustíveis"), QStringLiteral("emissao_preco_combustivel"));
    EXPECT_EQ(titulo_, QStringLiteral("Relatório do Preço de Combustível"));
    EXPECT_TRUE(t.contains(QStringLiteral("| PREÇO DE CUSTO DOS COMBUSTÍVEIS"))) << qPrintable(t);
    // The heading must appear once only, so a repeated block for the company would fail here.
    EXPECT_EQ(t.count(QStringLiteral("| EMPRESA    |")), 1);

    t = visualiza(QStringLiteral("Cálculo de Preço Médio"), QStringLiteral("EmissaoCalculoPrecoMedio"));
    EXPECT_EQ(titulo_, QStringLiteral("Relatório de Medição de Combustíveis"));
    EXPECT_TRUE(t.contains(QStringLiteral("| DADOS ABAIXO SE REFERE A EMPRESA.: ") + gNomeEmpresa)) << qPrintable(t);
}

TEST_F(CustoCombustivelPrograma, TheLmcUserCopiesTheNewDeliveriesFromTheDeliveryScreen)
{
    entra(QStringLiteral("L.M.C."), QStringLiteral("6666"));
    // The LMC set as it was before the week: the week's deliveries are still the cash set's alone.
    ASSERT_GT(gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Entrada_Combustivel_LMC WHERE Empresa = 1 AND Data >= ?"), {QDate(2024, 6, 8)}),
              0);
    // One total over three tables is enough here, since the copy must add nothing to them; it is
    // taken before the transfer and compared with the same query afterwards.
    const QString outros = QStringLiteral("SELECT (SELECT COUNT(*) FROM MedicaoCombustivelLMC) + (SELECT COUNT(*) FROM "
                                          "Movimento_Afericao_LMC) + (SELECT COUNT(*) FROM Movimento_Bomba_LMC)");
    const int antes = conta(outros);
    const int entregas = conta(QStringLiteral("SELECT COUNT(*) FROM Entrada_Combustivel_LMC"));
    // The demo's invoice of the previous month names tank 1 for fuels of other tanks: the screen
    // says so whenever it shows that line.
    for (int vez = 0; vez < 3; ++vez) ui.allowMessage(QStringLiteral("O tanque informado não confere com o Mostrado na tela."));
    ScreenDriver d = abre(janela->mnu_movimentacao, janela->mnu_movimentacao_item, QStringLiteral("Entrada de Combustíveis"),
                          QStringLiteral("mov_entrada_combustiveis"));
    d.click(QStringLiteral("cmd_novo"));
    ui.expectMessage(QStringLiteral("Está com a entrada de combustível transferida para o L.M.C."));
    d.click(QStringLiteral("cmd_transfere_dados_lmc"));
    EXPECT_GT(conta(QStringLiteral("SELECT COUNT(*) FROM Entrada_Combustivel_LMC")), entregas);
    EXPECT_EQ(conta(outros), antes) << "the deliveries alone";
    // Exactly one audit record is expected for the transfer, however many deliveries were copied.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Operacao = 23 AND Observacao = 'Transferencia Para LMC'")), 1);
    // The whole sort is descending with a limit of one row, which gives the last record in
    // ascending order. The columns after the date settle which delivery comes last when several
    // share a day.
    const auto ultimo = gConexao->AbreRecordset(QStringLiteral(
        "SELECT [Numero da Nota] FROM Entrada_Combustivel_LMC WHERE Empresa = ? ORDER BY Data DESC, [Tipo de Combustivel] DESC, "
        "[Numero da Nota] DESC, [Codigo do Fornecedor] DESC, Ordem DESC LIMIT 1"),
                                                {gEmpresa});
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_nota"))->text(), ultimo.at(0, 0).toString()) << "the last record";
    d.key(Qt::Key_F6);
}

}  // namespace
