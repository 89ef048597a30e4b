// The fuel complementary coupon as the manager runs it from the program's start on the demo
// installation: the comparison of the demo's week from the Relatórios menu, previewed, then printed
// with the coupons on the simulated printer.

#include "app/telas.h"
#include "devices/fiscal_printer_sim.h"
#include "instalacao_demo.h"
#include "platform/printer.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;

namespace {

// Takes the complementary coupon screen through its two commands over the same week: F9 previews
// the comparison and F6 prints it and issues the coupons. The fixture is itself the holder of the
// report answers, so titulo and roteiro are read as its own members after a preview. Each command
// needs its printer, preview, file and message answers queued beforehand. The result is then
// checked in three places: the global gString, the simulated printer's tape and the coupon table.
class CupomComplementarPrograma : public ProgramaDemoTest, protected RespostasRelatorio {
protected:
    CupomComplementarPrograma() : RespostasRelatorio(ui) {}
    DriveRoot root;
    SetClock clock{2024, 6, 15};
    ScriptedUi ui;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;

    void SetUp() override { InstalacaoDemo::copiaPara(root.path()); }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        janela.reset();
        InstalacaoDemo::reiniciaPrograma();
    }
};

TEST_F(CupomComplementarPrograma, TheManagerComparesTheDemosWeekAndIssuesTheCoupons)
{
    InstalacaoDemo::esperaInicio(ui, QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    janela = std::make_unique<kvt::shell::menu_personalizado>();
    ScreenDriver dw(janela.get());
    DefineImpressoraAtual(kvt::print::pdfDeviceName());
    // A missing menu item raises no failure here; the screen is then not found below and the
    // assertion on it stops the test.
    for (QAction* a : janela->mnu_relatorio->actions())
        if (a->text().remove(u'&') == u"Cupom Complementar") dw.menu(janela->mnu_relatorio, a);
    QWidget* tela = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == u"emissao_cupom_complementar") tela = w;
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("08/06/2024"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("14/06/2024"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    ScreenDriver{tela};
    EXPECT_EQ(titulo, QStringLiteral("Emissão do Cupom Complementar"));
    EXPECT_TRUE(roteiro.contains("GASOLINA")) << roteiro.toStdString();

    QTemporaryDir saida;
    // The answers queued for F9 are used up by it, so F6 needs its own set. Printing also asks for
    // a PDF name and ends with a message.
    aceitaImpressora();
    esperaPreview();
    // The file goes to a temporary directory that is removed when the test ends.
    ui.expectFile(saida.filePath(QStringLiteral("complementar.pdf")));
    ui.expectMessage(QStringLiteral("Impressão do cupom complementar concluída"));
    d.key(Qt::Key_F6);
    EXPECT_EQ(gString, QStringLiteral("imprimiu|@|"));
    // The tape is what the simulated printer received, so it shows that coupons were issued and
    // not just that a report was drawn.
    const QString bobina = kvt::devices::FiscalPrinterSim::tape();
    EXPECT_TRUE(bobina.contains(QStringLiteral("GASOLINA"))) << bobina.toStdString();
    // The coupons are looked for under the 15th, the day of the fixed clock, and not under the
    // week from the 8th to the 14th that was compared.
    const auto rs = gConexao->AbreRecordset(QStringLiteral(
        "SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE Empresa = 1 AND Data = ? AND [Tipo do SubEstoque] = 2"),
        {QDate(2024, 6, 15)});
    EXPECT_GT(rs.at(0, 0).toInt(), 0);
    d.click(QStringLiteral("cmd_sair"));
}

}  // namespace
