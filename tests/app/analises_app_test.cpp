// The sales analyses from the program's start on the demo installation: the manager previews the
// staff analysis, the product sales analysis and the differentiated price book of May from the
// Relatórios menu, each total as the demo's rows sum it.

#include "instalacao_demo.h"
#include "platform/codec.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QAction>
#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Drives one report screen after another in a single session. The helper visualiza goes from the
// menu item to the preview and back, leaving the title in titulo_ and returning the text; soma
// works out the expected figure from the same database through gConexao.
class AnalisesPrograma : public ProgramaAbertoTest {
protected:
    // The report of a menu item, May's range typed, previewed by F9 from the final date.
    QString visualiza(const QString& menu, const QString& tela, bool intervalo = true, const QString& inicial = QStringLiteral("msk_data_i"),
                      const QString& final = QStringLiteral("msk_data_f"))
    {
        // The menu call goes through dw_, so the test must set it before the first visualiza. When
        // the screen is not open, the text comes back empty and titulo_ keeps its former value.
        dw_->menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, menu));
        QWidget* w = aberta(tela);
        if (!w) return {};
        ScreenDriver r(w);
        // With intervalo false the names in inicial and final are ignored, and the single field
        // msk_data gets 31/05/2024 further down.
        if (intervalo) {
            r.replace(inicial, QStringLiteral("01/05/2024")).enter();
            r.replace(final, QStringLiteral("31/05/2024"));
        }
        // Two screens also need a choice in a combo box before F9; they are told apart by their
        // object name.
        if (tela == u"lstComparaCupomLubrif") r.choose(QStringLiteral("cboTipoEstoque"), QStringLiteral("Geral"));
        if (!intervalo) r.replace(QStringLiteral("msk_data"), QStringLiteral("31/05/2024"));
        if (tela == u"emissao_planilha_produtos") r.choose(QStringLiteral("cboSelecionar"), QStringLiteral("Geral"));
        // The answers for the printer dialog and the preview are queued before F9, because the key
        // press itself brings those windows up.
        RespostasRelatorio respostas(ui);
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        r.key(Qt::Key_F9);
        // Copied to the member because respostas ends with this call.
        titulo_ = respostas.titulo;
        ScreenDriver{w}.click(QStringLiteral("cmd_sair"));
        // The captured report is Windows-1252 bytes; decoding it lets accented texts such as
        // "TOTAL DO RELATÓRIO" match.
        return kvt::codec::fromWindows1252(respostas.roteiro);
    }
    // The statement must hold exactly two placeholders, first the start date and then the end
    // date, and return its sum in the first column of the first row.
    static QString soma(const QString& sql)
    {
        return Format(gConexao->AbreRecordset(sql, {QDate(2024, 5, 1), QDate(2024, 5, 31)}).at(0, 0).toCurrency(),
                      QStringLiteral("##,###,##0.00"));
    }
    std::unique_ptr<ScreenDriver> dw_;
    QString titulo_;
};

TEST_F(AnalisesPrograma, TheManagerPreviewsTheSalesAnalysesOfMay)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    dw_ = std::make_unique<ScreenDriver>(janela.get());

    QString t = visualiza(QStringLiteral("Análise de Vendas dos Funcionários"), QStringLiteral("emissao_analise_vendas_funcionarios"));
    EXPECT_EQ(titulo_, QStringLiteral("Análise de Vendas dos Funcionários"));
    // No company filter, as the figure is compared with the total of all companies. The join takes
    // company and code together, since an employee code alone does not identify a person across
    // companies.
    const QString staff = soma(QStringLiteral(
        "SELECT SUM(m.[Valor Total]) FROM Movimento_Lubrificante m INNER JOIN Funcionario f ON f.Empresa = m.Empresa"
        " AND f.Codigo = m.[Codigo do Funcionario] WHERE m.Data >= ? AND m.Data <= ?"));
    EXPECT_TRUE(t.contains(QStringLiteral("** TOTAL GERAL DAS EMPRESAS")));
    // The space before and the bar after pin the whole figure: an expected 34,00 is not found
    // inside 134,00.
    EXPECT_TRUE(t.contains(u' ' + staff + QStringLiteral(" |"))) << qPrintable(staff);
    EXPECT_TRUE(t.contains(QStringLiteral("POSTO KAVETRA RODOVIA")));

    t = visualiza(QStringLiteral("Análise da Venda de Produtos"), QStringLiteral("emissao_analise_venda_produto"));
    EXPECT_EQ(titulo_, QStringLiteral("Análise da Venda dos Produto"));
    // Unlike the staff total, this one covers company 1 alone.
    const QString vendas = soma(QStringLiteral(
        "SELECT SUM([Valor Total]) FROM Movimento_Lubrificante WHERE Empresa = 1 AND Data >= ? AND Data <= ?"));
    // indexOf gives -1 when the total line is missing, so the test stops here before cutting the
    // text at that position.
    const qsizetype total = t.indexOf(QStringLiteral("*** TOTAL"));
    ASSERT_GE(total, 0);
    // Only the 100 characters from the total's label are searched, so an equal amount on a product
    // line does not count.
    EXPECT_TRUE(t.mid(total, 100).contains(u' ' + vendas.trimmed() + u'|')) << qPrintable(vendas);

    t = visualiza(QStringLiteral("Livro de Preço Diferenciado"), QStringLiteral("EmissaoLivroPrecoDiferenciado"), false);
    EXPECT_EQ(titulo_, QStringLiteral("Relatório do Livro de Preço Diferenciado"));
    EXPECT_TRUE(t.contains(QStringLiteral("FLUIDO DE FREIO DOT4 500ML"))) << "priced apart at the road station";
    EXPECT_TRUE(t.contains(QStringLiteral("26,90")));

    t = visualiza(QStringLiteral("Análise do Inventário"), QStringLiteral("emissao_analise_inventario"), false);
    EXPECT_EQ(titulo_, QStringLiteral("Análise do Inventário"));
    EXPECT_TRUE(t.contains(QStringLiteral("OLEO LUBRIFICANTE 20W50 1L")));

    // This screen names its date fields differently, hence the two extra arguments.
    t = visualiza(QStringLiteral("Venda Lubrificante x Cupom Fiscal"), QStringLiteral("lstComparaCupomLubrif"), true,
                  QStringLiteral("txtDataInicial"), QStringLiteral("txtDataFinal"));
    EXPECT_EQ(titulo_, QStringLiteral("Compara Venda Lubrificante x Cupom Fiscal"));
    // May's sundry sales have no coupons: each product sold differs by its whole quantity.
    EXPECT_TRUE(t.contains(QStringLiteral("FLUIDO DE FREIO DOT4 500ML")));
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL DO RELATÓRIO")));

    t = visualiza(QStringLiteral("Planilha de Produtos"), QStringLiteral("emissao_planilha_produtos"), false);
    EXPECT_EQ(titulo_, QStringLiteral("Relatório do Inventário de Produtos"));
    EXPECT_TRUE(t.contains(QStringLiteral("PLANILHA DE PRODUTOS")));
    EXPECT_TRUE(t.contains(QStringLiteral("|N.|   ABERTURA")));
    EXPECT_TRUE(t.contains(QStringLiteral("FILTRO DE OLEO")));

    for (const char* menu : {"Análise do Giro de Estoque", "Estoque Médio"}) {
        // The first byte tells the two items apart: "Análise" starts with a plain A, its accented
        // letter coming later, and "Estoque" with an E.
        t = visualiza(QString::fromUtf8(menu),
                      menu[0] == 'A' ? QStringLiteral("emissao_analise_giro_estoque") : QStringLiteral("lst_estoque_medio"), false);
        // March to May: the fluid's 6 + 7 + 8 a day of two days, twice.
        EXPECT_TRUE(t.contains(QStringLiteral("03/2024"))) << menu;
        const qsizetype fluido = t.indexOf(QStringLiteral("FLUIDO DE FREIO DOT4 500ML"));
        ASSERT_GE(fluido, 0) << menu;
        // Cuts the product's line from its name to the line end and splits it at the bars. Blank
        // cells are dropped below, so the positions count filled cells only.
        QStringList celulas = t.mid(fluido, t.indexOf(u'\n', fluido) - fluido).split(u'|');
        for (QString& c : celulas) c = c.trimmed();
        celulas.removeAll(QString());
        // Cell 0 is the product name, so the comparison starts at 1: three monthly quantities,
        // their sum 16 + 14 + 12 = 42 and the monthly average 42 / 3 = 14. Both reports must show
        // the same five figures.
        EXPECT_EQ(celulas.mid(1, 5), (QStringList{"16", "14", "12", "42", "14"})) << menu;
    }
}

}  // namespace
