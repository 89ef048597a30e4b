// The coupon reports as the manager runs them from the program's start on the demo installation:
// the week's coupon sales and its summary by tax situation from the Relatórios menu.

#include "app/telas.h"
#include "instalacao_demo.h"
#include "platform/codec.h"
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
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;

namespace {

class CuponsPrograma : public ProgramaDemoTest {
protected:
    DriveRoot root;
    SetClock clock{2024, 6, 15};
    ScriptedUi ui;
    RespostasRelatorio respostas{ui};
    std::unique_ptr<kvt::shell::menu_personalizado> janela;

    void SetUp() override { InstalacaoDemo::copiaPara(root.path()); }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        janela.reset();
        InstalacaoDemo::reiniciaPrograma();
    }

    std::unique_ptr<ScreenDriver> entra()
    {
        InstalacaoDemo::esperaInicio(ui, QStringLiteral("GERENCIA"), QStringLiteral("3333"));
        janela = std::make_unique<kvt::shell::menu_personalizado>();
        auto d = std::make_unique<ScreenDriver>(janela.get());
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        return d;
    }
    QWidget* abre(ScreenDriver& dw, QMenu* menu, const std::vector<QAction*>& itens, const QString& texto,
                  const QString& tela)
    {
        QAction* item = nullptr;
        for (QAction* a : itens)
            if (a->text().remove(u'&') == texto) item = a;
        if (!item) {
            ADD_FAILURE() << "no menu item " << texto.toStdString();
            return nullptr;
        }
        dw.menu(menu, item);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == tela) return w;
        ADD_FAILURE() << tela.toStdString() << " is not open";
        return nullptr;
    }
    QString script() const { return kvt::codec::fromWindows1252(respostas.roteiro); }
};

// The week before today, every sale type: fuels, oils and the shop's water grouped, the
// cancelled water left out.
TEST_F(CuponsPrograma, TheWeeksCouponSales)
{
    auto dw = entra();
    ASSERT_TRUE(dw);
    QWidget* tela = abre(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item, QStringLiteral("Vendas de Cupom Fiscal"),
                         QStringLiteral("lst_venda_cupom"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("08/06/2024"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("14/06/2024"));
    d.choose(QStringLiteral("cboTipoVenda"), QStringLiteral("3 - Vendas Geral"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.click(QStringLiteral("cmd_visualizar"));
    const QString s = script();
    EXPECT_TRUE(s.contains(QStringLiteral("*** TOTAL DO GRUPO: COMBUSTIVEIS"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("|   GASOLINA                                   |   LT    |        140,00   |")));
    EXPECT_TRUE(s.contains(QStringLiteral("|   FILTRO DE OLEO                             |   UN    |         14,00   |")));
    EXPECT_TRUE(s.contains(QStringLiteral("*** TOTAL GERAL")));
    d.click(QStringLiteral("cmd_sair"));
}

// The month up to yesterday: the week's printer sheets against the week's coupon lines.
TEST_F(CuponsPrograma, TheSummaryByTaxSituation)
{
    auto dw = entra();
    ASSERT_TRUE(dw);
    QWidget* tela = abre(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item,
                         QStringLiteral("Resumo da Venda de Cupom Fiscal"), QStringLiteral("EmissaoResumoCupomFiscal"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.click(QStringLiteral("cmd_visualizar"));
    const QString s = script();
    EXPECT_TRUE(s.contains(QStringLiteral("REFERENTE A.: 01/06/2024 A 14/06/2024"))) << s.toStdString();
    // The 8th: its sheet and its three coupons (filters, oil and fuel; the cancelled filter apart).
    EXPECT_TRUE(s.contains(QStringLiteral("| 08/06/2024 | ECF      |    9.120,55 |")));
    EXPECT_TRUE(s.contains(QStringLiteral("| 08/06/2024 | SISTEMA  |      376,15 |        0,00 |        0,00 |      112,70 |")));
    d.click(QStringLiteral("cmd_sair"));
}

}  // namespace
