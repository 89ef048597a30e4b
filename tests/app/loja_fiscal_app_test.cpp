// The shop's fiscal cover and sales report as the manager runs them from the program's start on
// the demo installation: the complementary coupon of the shop's earlier days printed on the
// simulated printer from the Relatórios menu, and yesterday's shop sales with the cash check; the
// fuel complementary coupon of the demo's week from the same menu.

#include "app/telas.h"
#include "devices/fiscal_printer_sim.h"
#include "instalacao_demo.h"
#include "platform/codec.h"
#include "platform/printer.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_programas.h"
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

class LojaFiscalPrograma : public ProgramaDemoTest, protected RespostasRelatorio {
protected:
    LojaFiscalPrograma() : RespostasRelatorio(ui) {}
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
    // The manager logged in and the report item of the Relatórios menu chosen.
    QWidget* abre(const QString& item, const QString& tela)
    {
        InstalacaoDemo::esperaInicio(ui, QStringLiteral("GERENCIA"), QStringLiteral("3333"));
        janela = std::make_unique<kvt::shell::menu_personalizado>();
        ScreenDriver dw(janela.get());
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        for (QAction* a : janela->mnu_relatorio->actions())
            if (a->text().remove(u'&') == item) dw.menu(janela->mnu_relatorio, a);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == tela) return w;
        ADD_FAILURE() << tela.toStdString() << " is not open";
        return nullptr;
    }
};

TEST_F(LojaFiscalPrograma, TheManagerCoversTheShopsEarlierDaysWithAComplementaryCoupon)
{
    QWidget* tela = abre(QStringLiteral("Cupom Complementar (Conveniência)"), QStringLiteral("emissao_cupom_complementar_conv"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("12/06/2024"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("13/06/2024"));
    aceitaImpressora();
    ui.expectMessage(QStringLiteral("Impressão do cupom complementar concluída"));
    d.key(Qt::Key_F6);
    const QString bobina = kvt::devices::FiscalPrinterSim::tape();
    EXPECT_TRUE(bobina.contains(QStringLiteral("AGUA MINERAL 500ML")));
    EXPECT_TRUE(bobina.contains(QStringLiteral("QUEIJO MUSSARELA KG")));
    EXPECT_TRUE(bobina.contains(QStringLiteral("ADITIVO PARA RADIADOR 1L")));
    const auto rs = gConexao->AbreRecordset(QStringLiteral(
        "SELECT COUNT(*), SUM([Valor Total]) FROM Movimento_Cupom_Fiscal WHERE Empresa = 1 AND Data = ? AND Nome = '.,.'"),
        {QDate(2024, 6, 15)});
    EXPECT_EQ(rs.at(0, 0).toInt(), 3);
    // 6 waters at 3,50, 0,75 kg of cheese at 45,90 and the additive; the cancelled water is no sale.
    EXPECT_EQ(rs.at(0, 1).toCurrency(), kvt::Currency::parse("77.33").value());
    d.click(QStringLiteral("cmd_sair"));
}

TEST_F(LojaFiscalPrograma, TheManagerListsTheShopSalesWithTheCancelledItemAndTheCashCheck)
{
    QWidget* tela = abre(QStringLiteral("Vendas de Conveniência"), QStringLiteral("lst_venda_conveniencia"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    // Yesterday: the composition matches the sales.
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("14/06/2024"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("14/06/2024"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_TRUE(kvt::codec::fromWindows1252(roteiro).contains(QStringLiteral("|        CAIXA OK!")));
    // The day before: an item cancelled by the cashier, its sales composed in cash.
    ScreenDriver{tela};
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("13/06/2024"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("13/06/2024"));
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    const QString s = kvt::codec::fromWindows1252(roteiro);
    EXPECT_TRUE(s.contains(QStringLiteral("PRODUTO REGISTRADO EM DUPLICIDADE")));
    EXPECT_TRUE(s.contains(QStringLiteral("MARIA APARECIDA SOUZA")));
    EXPECT_TRUE(s.contains(QStringLiteral("|        CAIXA OK!"))) << s.toStdString();
    d.click(QStringLiteral("cmd_sair"));
}

}  // namespace

// The fuel complementary coupon of the demo's week from the same menu: previewed, then printed
// with one coupon per fuel line on the simulated printer.
TEST_F(LojaFiscalPrograma, TheManagerComparesTheDemosFuelWeekAndIssuesTheCoupons)
{
    QWidget* tela = abre(QStringLiteral("Cupom Complementar"), QStringLiteral("emissao_cupom_complementar"));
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
    aceitaImpressora();
    esperaPreview();
    ui.expectFile(saida.filePath(QStringLiteral("complementar.pdf")));
    ui.expectMessage(QStringLiteral("Impressão do cupom complementar concluída"));
    d.key(Qt::Key_F6);
    EXPECT_EQ(gString, QStringLiteral("imprimiu|@|"));
    EXPECT_TRUE(kvt::devices::FiscalPrinterSim::tape().contains(QStringLiteral("GASOLINA")));
    const auto rs = gConexao->AbreRecordset(QStringLiteral(
        "SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE Empresa = 1 AND Data = ? AND [Tipo do SubEstoque] = 2"),
        {QDate(2024, 6, 15)});
    EXPECT_GT(rs.at(0, 0).toInt(), 0);
    d.click(QStringLiteral("cmd_sair"));
}
