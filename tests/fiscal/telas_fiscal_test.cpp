// The ECF log viewer and the fiscal-memory report, driven through their controls.

#include "devices/fiscal_printer_sim.h"
#include "fiscal/telas_fiscal.h"
#include "platform/profile.h"
#include "shell/frm_preview.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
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
    tela.Form_Activate();
    EXPECT_EQ(tela.msk_data->text(), gDataDef.toString("dd/MM/yyyy"));
    tela.msk_data->setText("05/03/2010");
    root.write("C:\\ECF_05_03_2010.LOG", "10:15:30 - Bematech_FI_LeituraX - BemaRetorno=1\r\n");
    QString mostrado;
    ui.expectModal("frm_preview", [&](QDialog* d) {
        mostrado = static_cast<frm_preview*>(d)->rtf_texto->toPlainText();
        return 0;
    });
    tela.cmd_visualizar_Click();
    EXPECT_TRUE(mostrado.contains("Bematech_FI_LeituraX - BemaRetorno=1"));

    tela.msk_data->clear();
    ui.expectMessage("Informe a data de emissão.");
    tela.cmd_visualizar_Click();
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
    tela.Form_Activate();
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
        EXPECT_FALSE(tela.ValidaCampos());
    }
}

TEST_F(TelasFiscalTest, ReportIsPrintedByTheBrandsCall)
{
    ASSERT_EQ(ecf.reductionZ(), Result::Ok);
    marca("BEMATECH");
    emissao_memoria_fiscal tela;
    EXPECT_TRUE(tela.windowTitle().endsWith(" - ECF: BEMATECH"));
    tela.Form_Activate();
    tela.msk_data_i->setText("01/06/2024");
    tela.cmd_imprimir_Click();
    EXPECT_EQ(tela.retorno, 1);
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
    tela.Form_Activate();
    ui.expectMessage("Leitura resumida?", kvt::ui::vbYes);
    ui.expectMessage("Res:49 Data i:150624 Data f:150624");
    tela.cmd_imprimir_Click();
    EXPECT_EQ(tela.retorno, 0);
    EXPECT_TRUE(FiscalPrinterSim::tape().contains("LEITURA DA MEMÓRIA FISCAL"));

    ecf.setFault(Fault::OutOfPaper);
    ui.expectMessage("A Impressora está acusando falta de papel!\nFavor abrir a tampa trazeira e verificar.");
    tela.cmd_imprimir_Click();
}

}  // namespace
