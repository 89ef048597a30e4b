// The shift cash reports as the manager runs them from the program's start on the demo
// installation: the forecourt cash report of yesterday's first shift, closed, and the cash ledger
// listing of the same day, both from the Relatórios menu; and the island-cash program (KvtNet's
// stand-in) asking for that shift's preview, which runs once and closes the screen with the end
// reply the stand-in waits for.

#include "app/telas.h"
#include "instalacao_demo.h"
#include "platform/codec.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;

namespace {

// Prints the cash reports to a preview and compares the captured script with fixed layout text and
// with sums taken from the database. A test logs in with entra, opens the screen from the menu
// with abre, prepares the printer and preview answers in respostas, and only then presses F9. The
// script method decodes what was captured for the comparisons. In the last test a separate process
// makes the request instead of the keyboard, so the answers must be ready before it is sent.
class CaixaPistaPrograma : public ProgramaAbertoTest {
protected:
    // Uses the inherited ui, which already exists here because base class members are constructed
    // first.
    RespostasRelatorio respostas{ui};

    // Hides the inherited entra and adds the driver and the printer choice. The base call must
    // stay qualified, or the function would call itself.
    std::unique_ptr<ScreenDriver> entra(const QString& usuario = QStringLiteral("GERENCIA"),
                                        const QString& senha = QStringLiteral("3333"))
    {
        ProgramaAbertoTest::entra(usuario, senha);
        auto d = std::make_unique<ScreenDriver>(janela.get());
        // Sets the PDF device, so the reports do not depend on a printer installed on the machine.
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        return d;
    }
    // Returns null when the menu item is missing or the screen did not open; each caller stops on
    // that with ASSERT_TRUE.
    QWidget* abre(ScreenDriver& dw, QMenu* menu, const std::vector<QAction*>& itens, const QString& texto,
                  const QString& tela)
    {
        QAction* a = item(itens, texto);
        if (!a) return nullptr;
        dw.menu(menu, a);
        return aberta(tela);
    }
    // The captured script is Windows-1252 bytes. Decoding it first lets accented text and the
    // Unicode literals be compared correctly.
    QString script() const { return kvt::codec::fromWindows1252(respostas.roteiro); }
};

TEST_F(CaixaPistaPrograma, TheForecourtCashReportOfYesterdaysClosedShift)
{
    auto dw = entra();
    ASSERT_TRUE(dw);
    QWidget* tela = abre(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item, QStringLiteral("Caixa de Pista"),
                         QStringLiteral("emissao_caixa_pista"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    // Only the cash type is chosen; the other filters keep the values the screen opened with.
    d.choose(QStringLiteral("cboTipoCaixa"), QStringLiteral("2 PISTA"));
    // Both answers are prepared before F9, since the report asks for them while it runs.
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(Qt::Key_F9);
    ScreenDriver{tela};
    const QString s = script();
    EXPECT_EQ(respostas.titulo, QStringLiteral("Relatório do Caixa de Pista"));
    EXPECT_TRUE(s.contains(QStringLiteral("| CAIXA FECHADO EM.: "))) << s.toStdString();
    // The whole heading row is matched, so a change to a column's width or order fails here.
    EXPECT_TRUE(s.contains(QStringLiteral("|N.|   ABERTURA  |  ENCERRANTE |LT.AFERIC|LTS.SAIDA|VLR LITRO|VALOR SAIDA|PR|CB|")));
    EXPECT_TRUE(s.contains(QStringLiteral("RESPONSAVEL PELO CAIXA")));
    d.click(QStringLiteral("cmd_sair"));
}

// The same shift with the notes and the expenses: the notes table closed by its total, and the
// cash expenses of the island totalled as the table holds them.
TEST_F(CaixaPistaPrograma, TheReceiptsAndExpensesOfYesterdaysShift)
{
    auto dw = entra();
    ASSERT_TRUE(dw);
    QWidget* tela = abre(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item, QStringLiteral("Caixa de Pista"),
                         QStringLiteral("emissao_caixa_pista"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    d.choose(QStringLiteral("cboTipoCaixa"), QStringLiteral("2 PISTA"));
    // A click toggles the box, so it is clicked only when off; an unconditional click would drop
    // the notes if the screen opened with them on.
    if (!d.get<QCheckBox>(QStringLiteral("chkImprimeNotaAbastecimento"))->isChecked()) d.click(QStringLiteral("chkImprimeNotaAbastecimento"));
    // Clicked without reading its state, so the expenses are printed only if this box opens
    // unchecked.
    d.click(QStringLiteral("chkImprimeDespesaCaixa"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(Qt::Key_F9);
    ScreenDriver{tela};
    const QString s = script();
    EXPECT_TRUE(s.contains(QStringLiteral("|       |                                         |   ** TOTAL |"))) << s.toStdString();
    // Sums the expenses of yesterday's shift 1 on island 1. COALESCE turns the null that SUM gives
    // over no rows into 0.
    const kvt::Currency despesas =
        gConexao
            ->ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM Movimento_Despesa_Caixa WHERE Empresa = ? AND [Data do Movimento] = ?"
                                            " AND Periodo = 1 AND [Numero da Ilha] = 1"),
                             {gEmpresa, gDataDef.addDays(-1)})
            .toCurrency();
    // A shift without expenses is not expected to print this total. Otherwise the amount is
    // right-aligned in 14 characters, so a five-character 25.00 gets nine spaces before it.
    if (despesas > kvt::Currency())
        EXPECT_TRUE(s.contains(QStringLiteral("***  TOTAL    |%1 |").arg(Format(despesas, QStringLiteral("##,###,##0.00")), 14)))
            << s.toStdString();
    d.click(QStringLiteral("cmd_sair"));
}

TEST_F(CaixaPistaPrograma, TheCashLedgerListingOfYesterday)
{
    auto dw = entra();
    ASSERT_TRUE(dw);
    QWidget* tela = abre(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item, QStringLiteral("Movimento do Caixa"),
                         QStringLiteral("EmissaoMovimentoCaixa"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    // Extends the listing to shift 4, because the sum it is compared with takes the whole day
    // without a shift filter.
    d.choose(QStringLiteral("cboPeriodoF"), QStringLiteral("4"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(Qt::Key_F9);
    ScreenDriver{tela};
    const QString s = script();
    EXPECT_EQ(respostas.titulo, QStringLiteral("Relatório do Movimento de Caixa"));
    const kvt::Currency soma = gConexao
                                   ->ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM MovimentoCaixaPista WHERE Empresa = ? AND Data = ?"),
                                                    {gEmpresa, gDataDef.addDays(-1)})
                                   .toCurrency();
    // Guards the comparison: with no ledger rows for the day there would be no real total to look
    // for.
    ASSERT_GT(soma, kvt::Currency());
    // The closing bar ties the figure to the end of a column, so extra digits after it would not
    // match.
    EXPECT_TRUE(s.contains(Format(soma, QStringLiteral("###,###,##0.00")) + QStringLiteral(" |"))) << s.toStdString();
    d.click(QStringLiteral("cmd_sair"));
}

TEST_F(CaixaPistaPrograma, TheIslandCashProgramAsksForAShiftsPreviewAndGetsTheEndReply)
{
    auto dw = entra();
    ASSERT_TRUE(dw);
    const QDate ontem = gDataDef.addDays(-1);
    // The same process object is started with the request and checked at the end. It must live
    // until then, since destroying a running QProcess kills it.
    QProcess kvtNet;
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    // The fields are separated by |@| and the date goes in as day/month/year, so 14 June 2024 is
    // sent as 14/06/2024.
    InstalacaoDemo::pedeAoEntrar(*janela, kvtNet, QStringLiteral("emissao_caixa_pista"),
                                 QStringLiteral("CaixaPista|@|Visualizar|@|%1|@|1|@|2|@|1|@|").arg(ontem.toString(QStringLiteral("dd/MM/yyyy"))));
    // The screen runs the request once it is shown and active, and closes.
    ScreenDriver::settle();
    const QString s = script();
    const QString dia = ontem.toString(QStringLiteral("dd/MM/yyyy"));
    // The request carries a single day, which the report must show at both ends of its period.
    EXPECT_TRUE(s.contains(QStringLiteral("REFERENTE AO PERIODO DE.: ") + dia + QStringLiteral(" A ") + dia)) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("| PERIODO INICIAL.: 1   PERIODO FINAL.: 1    ILHA INICIAL.: 1   ILHA FINAL.: 1 |")));
    EXPECT_TRUE(s.contains(QStringLiteral("| CAIXA FECHADO EM.: ")));
    EXPECT_TRUE(s.contains(QStringLiteral("RESPONSAVEL PELO CAIXA")));
    EXPECT_TRUE(gString.isEmpty()) << "taken once";
    // Comes last, once the report has run, because the process ends on the reply sent when the
    // screen closes.
    InstalacaoDemo::confereFimDoPedido(kvtNet);
}

}  // namespace
