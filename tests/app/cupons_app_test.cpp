// The coupon reports as the manager runs them from the program's start on the demo installation:
// the week's coupon sales and its summary by tax situation from the Relatórios menu, a coupon
// looked up from the Consultas menu, and the directors' audit trail of the day.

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
#include <QTableWidget>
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

    std::unique_ptr<ScreenDriver> entra(const QString& usuario = QStringLiteral("GERENCIA"),
                                        const QString& senha = QStringLiteral("3333"))
    {
        InstalacaoDemo::esperaInicio(ui, usuario, senha);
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

// The week before today, every sale type: fuels, oils and filters grouped, the cancelled
// filters left out; the gasoline is what the week's pumps sold of it, a few litres short.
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
    EXPECT_TRUE(s.contains(QStringLiteral("|   GASOLINA                                   |   LT    |     11.227,00   |")));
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
    // The 8th: its sheet is its coupons (the forecourt's fuel, the counter's filters and oil, a
    // discount and a cancelled filter); the month's sheets and coupons part by nothing.
    for (const char* tipo : {"ECF     ", "SISTEMA "})
        EXPECT_TRUE(s.contains(QStringLiteral("| 08/06/2024 | %1 |   34.301,92 |        0,00 |        0,00 |      112,70 |        0,00 |"
                                              "   34.457,17 |       42,55 |   34.414,62 |").arg(QLatin1String(tipo))))
            << tipo;
    EXPECT_TRUE(s.contains(QStringLiteral("|   ** TOTAL | DIFERENCA|        0,00 |        0,00 |        0,00 |        0,00 |        0,00 |"
                                          "        0,00 |        0,00 |        0,00 |")));
    d.click(QStringLiteral("cmd_sair"));
}

// The default date onward finds nothing (the week is before it); the counter's last coupon of the
// 8th by number.
TEST_F(CuponsPrograma, ACouponLookedUp)
{
    auto dw = entra();
    ASSERT_TRUE(dw);
    QWidget* tela = abre(*dw, janela->mnu_consulta, janela->mnu_consulta_item, QStringLiteral("Cupons Fiscais"),
                         QStringLiteral("consulta_movimento_cupom_fiscal"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    auto* grade = d.get<QTableWidget>(QStringLiteral("TDBGrid1"));
    EXPECT_EQ(grade->rowCount(), 0);
    d.choose(QStringLiteral("cbo_campo"), QStringLiteral("[Numero do Cupom]"));
    d.choose(QStringLiteral("cbo_operador"), QStringLiteral("Igual"));
    d.replace(QStringLiteral("txt_condicao"), QStringLiteral("1285"));
    d.key(Qt::Key_F11);
    ASSERT_EQ(grade->rowCount(), 3);
    EXPECT_EQ(grade->item(0, 7)->text(), QStringLiteral("JOSE CARLOS PEREIRA"));
    EXPECT_EQ(grade->item(1, 9)->text(), QStringLiteral("OLEO LUBRIFICANTE 20W50 1L"));
    d.key(QStringLiteral("TDBGrid1"), Qt::Key_Return);
    EXPECT_EQ(gString, QStringLiteral("08/06/2024|@|1285|@|JOSE CARLOS PEREIRA|@|1|@|1|@|"));
}

// The directors' audit trail of today: their own login and the report's screen.
TEST_F(CuponsPrograma, TheDaysAuditTrail)
{
    auto dw = entra(QStringLiteral("DIRETORIA"), QStringLiteral("2222"));
    ASSERT_TRUE(dw);
    QWidget* tela = abre(*dw, janela->mnu_relatorio, janela->mnu_relatorio_item, QStringLiteral("Auditoria"),
                         QStringLiteral("lst_auditoria"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.click(QStringLiteral("cmd_visualizar"));
    const QString s = script();
    EXPECT_TRUE(s.contains(QStringLiteral("| DIRETORIA                      | Abertura de Tela               | RE | Auditoria"))) << s.toStdString();
    d.click(QStringLiteral("cmd_sair"));
}

}  // namespace
