// The ECF log viewer and the fiscal-memory report, driven through their controls.

#include "devices/fiscal_printer_sim.h"
#include "fiscal/telas_fiscal.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "shell/frm_preview.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"
#include "support/escolhe_calendario.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::devices;
using kvt::fiscal::emissao_memoria_fiscal;
using kvt::fiscal::visualizador_log;

namespace {

// A left click on a button, as the mouse sends it.

class TelasFiscalTest : public kvt::test::KvtDbTest {
protected:
    FiscalPrinterSim ecf;
    void SetUp() override { gDataDef = QDate(2024, 6, 15); }
    void marca(const QString& texto) { profile::write("CUPOM FISCAL", "Impressora Fiscal", texto, "C:\\Varneto.Net\\kvt.ini"); }
};

TEST_F(TelasFiscalTest, ViewerPreviewsTheLogOfTheDayTyped)
{
    visualizador_log tela;
    kvt::test::ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.msk_data->text(), gDataDef.toString("dd/MM/yyyy"));
    EXPECT_EQ(tela.focusWidget(), tela.msk_data);
    EXPECT_EQ(tela.msk_data->selectedText(), "15/06");   // the day and month, selected on entry
    d.typeHere("05032010");
    EXPECT_EQ(tela.msk_data->text(), "05/03/2010");
    d.enter();
    EXPECT_EQ(d.focusedName(), "cmd_visualizar");
    root.write("C:\\ECF_05_03_2010.LOG", "10:15:30 - Bematech_FI_LeituraX - BemaRetorno=1\r\n");
    QString mostrado;
    ui.expectModal("frm_preview", [&](QDialog* d) {
        mostrado = static_cast<frm_preview*>(d)->rtf_texto->toPlainText();
        kvt::test::ScreenDriver(d).click("cmd_sair");
    });
    d.enter();   // Enter on the focused button presses it
    EXPECT_TRUE(mostrado.contains("Bematech_FI_LeituraX - BemaRetorno=1"));

    kvt::test::ScreenDriver volta(&tela);   // the viewer active again once the preview closed
    volta.replace("msk_data", "");
    ui.expectMessage("Informe a data de emissão.");
    volta.click("cmd_visualizar");
    EXPECT_EQ(volta.focusedName(), "msk_data");
    volta.click("cmd_sair");
    EXPECT_FALSE(tela.isVisible());
}

TEST_F(TelasFiscalTest, ViewerWithoutTheDaysLogSaysSoAndOpensNoPreview)
{
    visualizador_log tela;
    kvt::test::ScreenDriver d(&tela);
    tela.msk_data->setText("06/03/2010");
    ui.expectMessage("Não foi possível ler o arquivo ECF_06_03_2010.LOG.");
    d.click("cmd_visualizar");   // an unexpected preview would fail here
    EXPECT_EQ(ui.messages().back().title, "Erro de Integridade");
}

TEST_F(TelasFiscalTest, ReportWithoutAFiscalPrinterSaysSoAndItsTitleEndsClean)
{
    emissao_memoria_fiscal tela;
    EXPECT_EQ(tela.windowTitle(), "Emissão da Memória Fiscal");
    kvt::test::ScreenDriver d(&tela);
    ui.expectMessage("Nenhuma impressora fiscal configurada nesta estação.");
    d.click("cmd_imprimir");
    EXPECT_EQ(ui.messages().back().title, "Atenção!");
    EXPECT_FALSE(FiscalPrinterSim::tape().contains("MEMÓRIA FISCAL"));
}

TEST_F(TelasFiscalTest, ReportChecksItsDatesInOrder)
{
    marca("BEMATECH");
    emissao_memoria_fiscal tela;
    kvt::test::ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(d.focusedName(), "cmd_imprimir");
    d.focus("msk_data").enter();   // Enter walks the dates, each showing its day selected
    EXPECT_EQ(d.focusedName(), "msk_data_i");
    EXPECT_EQ(tela.msk_data_i->selectedText(), "15");
    d.enter();
    EXPECT_EQ(d.focusedName(), "msk_data_f");
    EXPECT_EQ(tela.msk_data_f->selectedText(), "15");
    d.enter();
    EXPECT_EQ(d.focusedName(), "cmd_imprimir");
    struct Caso { QString e, i, f, mensagem; };
    const QList<Caso> casos{{"", "01/06/2024", "15/06/2024", "Informe a data de emissão."},
                            {"15/06/2024", "32/06/2024", "15/06/2024", "Informe a data inicial."},
                            {"15/06/2024", "01/06/2024", "", "Informe a data final."},
                            {"15/06/2024", "15/06/2024", "14/06/2024", "Data final deve ser maior ou igual a 15/06/2024."}};
    for (const auto& c : casos) {
        tela.msk_data->setText(c.e);
        tela.msk_data_i->setText(c.i);
        tela.msk_data_f->setText(c.f);
        ui.expectMessage(c.mensagem);
        d.key(Qt::Key_F6);
    }
    EXPECT_EQ(d.focusedName(), "msk_data_f");
    EXPECT_FALSE(FiscalPrinterSim::tape().contains("MEMÓRIA FISCAL"));
}

using kvt::test::escolheDias;

TEST_F(TelasFiscalTest, TheDateButtonsTakeTheCalendarsPicks)
{
    kvt::test::SetClock hoje(2024, 6, 15);
    marca("BEMATECH");
    emissao_memoria_fiscal tela;
    kvt::test::ScreenDriver d(&tela);
    ui.expectModal("varneto_calendario", [](QDialog* c) { escolheDias(c, {3, 10}); });
    d.click("cmd_data_i");
    EXPECT_EQ(tela.msk_data_i->text(), "03/06/2024");
    EXPECT_EQ(tela.msk_data_f->text(), "10/06/2024");
    // Nothing picked: the field keeps its date.
    ui.expectModal("varneto_calendario", [](QDialog* c) { escolheDias(c, {}); });
    d.click("cmd_data_f");
    EXPECT_EQ(tela.msk_data_f->text(), "10/06/2024");
    EXPECT_EQ(gString, QString());
}

TEST_F(TelasFiscalTest, ReportIsPrintedByTheBrandsCall)
{
    ASSERT_EQ(ecf.reductionZ(), Result::Ok);
    marca("BEMATECH");
    emissao_memoria_fiscal tela;
    EXPECT_TRUE(tela.windowTitle().endsWith(" - ECF: BEMATECH"));
    kvt::test::ScreenDriver d(&tela);
    d.replace("msk_data_i", "01062024").key(Qt::Key_F6);
    EXPECT_EQ(tela.retorno, 1);
    EXPECT_EQ(d.focusedName(), "cmd_sair");
    EXPECT_TRUE(FiscalPrinterSim::tape().contains("Período: 01/06/2024 a 15/06/2024"));
    EXPECT_TRUE(FiscalPrinterSim::tape().contains("CRZ 0001 15/06/2024"));
}

TEST_F(TelasFiscalTest, DarumaPrintsNothingAndMecafAsksTheReadingType)
{
    marca("DARUMA");
    {
        emissao_memoria_fiscal tela;
        EXPECT_TRUE(tela.windowTitle().endsWith(" - ECF: DARUMA"));
        kvt::test::ScreenDriver d(&tela);
        ui.expectMessage("Esta ECF não tem recurso para emitir a Memória Fiscal pelo KVT.");
        d.click("cmd_imprimir");
        EXPECT_FALSE(FiscalPrinterSim::tape().contains("MEMÓRIA FISCAL"));
    }
    marca("MECAF");
    emissao_memoria_fiscal tela;
    kvt::test::ScreenDriver d(&tela);
    ui.expectMessage("Leitura resumida?", kvt::ui::vbYes);
    ui.expectMessage("Res:49 Data i:150624 Data f:150624");
    const QDateTime antes = kvt::clock::now();
    d.click("cmd_imprimir");
    EXPECT_EQ(tela.retorno, 0);
    EXPECT_TRUE(FiscalPrinterSim::tape().contains("LEITURA DA MEMÓRIA FISCAL"));
    EXPECT_EQ(antes.secsTo(kvt::clock::now()), 25);   // the printer's reading is waited for

    ecf.setFault(Fault::OutOfPaper);
    ui.expectMessage("A Impressora está acusando falta de papel!\nFavor abrir a tampa trazeira e verificar.");
    d.click("cmd_imprimir");
}

}  // namespace
