// The printouts drawn on the printer as the manager runs them from the program's start on the
// demo installation: the daily movement sheet of a day of the demo's month of readings, and the
// typed-movement bundle of yesterday on the PDF printer, one file asked for holding every job.

#include "instalacao_demo.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "reports/emissao_movimento_digitacao.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/paginas_pdf.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Prints two reports to PDF through the real screens and judges them by the text read back from
// the file. TextoDoPdf gives the text of the daily sheet, while the bundle is read as a list of
// jobs held in one file. The fixture's abre logs in, makes the PDF device the current printer and
// opens the screen, so a test calls it once and first. The printer and file answers are queued
// before F6, since the dialogs come up while that key is being handled.
QString TextoDoPdf(const QString& pdf)
{
    QProcess p;
    // The layout option keeps the columns side by side as on the page, and the final dash sends
    // the text to standard output, where it is read from.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits up to 30 seconds for the tool to end. The result is not tested here: if the tool gave
    // no output the text is empty and the callers' searches fail.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class DigitacaoPrograma : public ProgramaAbertoTest {
protected:
    // Bound to the ui of the base class, which is already built when this member is initialised.
    RespostasRelatorio respostas{ui};

    QWidget* abre(const QString& texto, const QString& tela)
    {
        entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
        ScreenDriver dw(janela.get());
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        QAction* a = item(janela->mnu_relatorio_item, texto);
        // Null is passed on to the test, whose assertion on the screen then stops it before a
        // driver is made.
        if (!a) return nullptr;
        dw.menu(janela->mnu_relatorio, a);
        return aberta(tela);
    }
};

TEST_F(DigitacaoPrograma, TheDailySheetOfADayOfTheDemosMonth)
{
    QWidget* tela = abre(QStringLiteral("Movimentação Diária"), QStringLiteral("emissao_movimentacao_diaria"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    const QDate hoje = kvt::clock::today();
    // Goes to the first day of the month four months back: from June 2024 this is 1 February.
    // Adding the month's length less 2, here 29 - 2 = 27 days, gives 28 February, the last day but
    // one, so the month to date differs from the full month.
    const QDate mes = QDate(hoje.year(), hoje.month(), 1).addMonths(-4);
    const QDate dia = mes.addDays(mes.daysInMonth() - 2);
    d.replace(QStringLiteral("msk_data"), dia.toString(QStringLiteral("dd/MM/yyyy")));
    respostas.aceitaImpressora();
    const QString pdf = root.path() + QStringLiteral("/movimentacao.pdf");
    ui.expectFile(pdf);
    d.key(QStringLiteral("msk_data"), Qt::Key_F6);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString texto = TextoDoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("FEVEREIRO/2024"))) << texto.toStdString();
    // Sums the same span the sheet covers, from the first of the month to the chosen day and for
    // pumps 1 to 6, so the printed total is checked against the stored movements.
    const kvt::Currency mesAteODia =
        gConexao
            ->ExecutaEscalar(QStringLiteral("SELECT SUM([Quantidade da Saida]) FROM Movimento_Bomba WHERE Empresa = 1"
                                            " AND Data >= ? AND Data <= ? AND [Codigo da Bomba] BETWEEN 1 AND 6"),
                             {mes, dia})
            .toCurrency();
    // A zero total could match some other 0,0 on the sheet, so the search below is made only with
    // a real quantity.
    ASSERT_GT(mesAteODia, kvt::Currency());
    // The sheet prints one decimal, so the sum is formatted the same way before it is searched
    // for.
    EXPECT_TRUE(texto.contains(Format(mesAteODia, QStringLiteral("#,###,##0.0")))) << texto.toStdString();
    EXPECT_TRUE(SobreposicoesDoPdf(pdf).isEmpty());
    ScreenDriver{tela};
    d.click(QStringLiteral("cmd_sair"));
}

TEST_F(DigitacaoPrograma, TheBundleOfYesterdayOnThePdfPrinter)
{
    QWidget* tela = abre(QStringLiteral("Movimento da Digitação"), QStringLiteral("emissao_movimento_digitacao"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    respostas.aceitaImpressora();
    ui.expectFile(root.path() + QStringLiteral("/digitacao.pdf"));
    // Yesterday's histories are its two periods' fuel cash: the product listings of periods 3 and
    // 4 ask, the first answered Yes and printed, the other No and skipped.
    ui.expectMessage(QStringLiteral("Histórico não cadastrado!"), kvt::ui::vbYes);
    ui.expectMessage(QStringLiteral("Histórico não cadastrado!"), kvt::ui::vbNo);
    d.key(Qt::Key_F6);
    const QString pdf = root.path() + QStringLiteral("/digitacao.pdf");
    // One name in the list shows that the file was asked for once and not again for each job.
    EXPECT_EQ(static_cast<kvt::reports::emissao_movimento_digitacao*>(tela)->ArquivosGerados(), QStringList{pdf});
    const QStringList trabalhos = TrabalhosDoPdf(pdf, QStringLiteral("Página, 001"));
    // The first and last jobs are indexed below, so the test stops here if the bundle came out too
    // short.
    ASSERT_GE(trabalhos.size(), 5);
    EXPECT_TRUE(trabalhos.first().contains(QStringLiteral("MOVIMENTO DAS BOMBAS")));
    const QString& ultima = trabalhos.last();
    EXPECT_TRUE(ultima.contains(QStringLiteral("MOVIMENTO DAS BOMBAS")));
    EXPECT_TRUE(ultima.contains(QStringLiteral("CAIXA FINAL..: 4"))) << ultima.toStdString();
    // The card and customer listings are looked for anywhere in the bundle; only the pump sheets
    // at its start and end are tied to a position.
    const QString todos = trabalhos.join(QString());
    EXPECT_TRUE(todos.contains(QStringLiteral("RELAÇÃO DO MOVIMENTO DE CARTÃO DE CRÉDITO")));
    EXPECT_TRUE(todos.contains(QStringLiteral("Conveniado.:")));
    ScreenDriver{tela};
    d.click(QStringLiteral("cmd_sair"));
}

}  // namespace
