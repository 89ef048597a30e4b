// The forecourt sundry sales from the program's start on the demo installation: the office clerk
// enters an oil sale of today's first shift from the Movimentação menu, and the manager previews
// the shift's sundry sales report from the Relatórios menu.

#include "app/telas.h"
#include "instalacao_demo.h"
#include "records/cEstoque.h"
#include "records/cMovimentoLubrificante.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "stock/emissao_movimento_lubrificante.h"
#include "stock/movimento_oleo_diverso.h"
#include "support/fixtures.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"
#include "platform/codec.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;

namespace {

// The window is built by entra and not in SetUp, so one test can start the program twice, under
// two logins, on the same copy of the demo.
class OleoPrograma : public ProgramaDemoTest {
protected:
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
    // Scripts the login, then constructs the window, which uses it at once. The returned driver
    // points into janela, so it has to be dropped before janela is reset or replaced.
    std::unique_ptr<ScreenDriver> entra(const QString& usuario, const QString& senha)
    {
        InstalacaoDemo::esperaInicio(ui, usuario, senha);
        janela = std::make_unique<kvt::shell::menu_personalizado>();
        return std::make_unique<ScreenDriver>(janela.get());
    }
    QAction* item(const std::vector<QAction*>& itens, const QString& texto)
    {
        for (QAction* a : itens)
            if (a->text().remove(u'&') == texto) return a;
        ADD_FAILURE() << "no menu item " << texto.toStdString();
        return nullptr;
    }
    // Finds an opened screen by object name among the visible top-level windows and casts it to
    // the class asked for. A screen of another class gives null without a message, so callers
    // assert the result.
    template <class T>
    T* aberta(const QString& nome)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == nome) return qobject_cast<T*>(w);
        ADD_FAILURE() << nome.toStdString() << " is not open";
        return nullptr;
    }
};

TEST_F(OleoPrograma, TheClerkEntersAnOilSaleAndTheManagerPrintsTheShiftsReport)
{
    {
        auto dw = entra(QStringLiteral("OPERACAO"), QStringLiteral("4444"));
        // Holds the stock as it was before the sale; a second record is loaded afterwards, so the
        // two quantities can be compared.
        cEstoque antes;
        ASSERT_TRUE(antes.LocalizarCodigo(1, 101));
        dw->menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, QStringLiteral("Óleos/Filtros e Diversos")));
        auto* tela = aberta<kvt::stock::movimento_oleo_diverso>(QStringLiteral("movimento_oleo_diverso"));
        ASSERT_TRUE(tela);
        ScreenDriver d(tela);
        d.click(QStringLiteral("cmd_novo"));
        // The date is typed as bare digits here, while the report's fields further down receive it
        // with its slashes.
        d.replace(QStringLiteral("txtData"), QStringLiteral("15062024")).enter();
        d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1"));
        d.choose(QStringLiteral("cboIlha"), QStringLiteral("1"));
        d.choose(QStringLiteral("cboTipoSubEstoque"), QStringLiteral("2 PISTA"));
        d.choose(QStringLiteral("cboTipoMovimento"), QStringLiteral("2 PISTA"));
        d.type(QStringLiteral("txt_funcionario"), QStringLiteral("1")).enter().tab();
        d.replace(QStringLiteral("txt_produto"), QStringLiteral("101")).tab();
        d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("2")).enter();
        // Saving must not raise a message. The count is taken just before F11, and if it has grown
        // the failure prints the last message, which tells why the sale was not accepted.
        const size_t mostradas = ui.messages().size();
        d.key(Qt::Key_F11);
        ASSERT_EQ(ui.messages().size(), mostradas) << ui.lastMessage().toStdString();
        cMovimentoLubrificante m;
        // Looks the sale up by the values chosen on the screen, so one stored under another day or
        // product is not found.
        ASSERT_TRUE(m.LocalizarCodigo(1, QDate(2024, 6, 15), 1, 1, 2, 2, 101, 1));
        EXPECT_EQ(m.Quantidade, kvt::Currency(2));
        cEstoque e;
        ASSERT_TRUE(e.LocalizarCodigo(1, 101));
        EXPECT_EQ(e.Quantidade, antes.Quantidade - kvt::Currency(2));
        d.click(QStringLiteral("cmd_cancelar")).click(QStringLiteral("cmd_sair"));
    }
    // Ends the clerk's session as TearDown would, but leaves the copied files alone, so the sale
    // is still there when the manager logs in. The clerk's drivers went out of scope with the
    // block above, before their window.
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    janela.reset();
    InstalacaoDemo::reiniciaPrograma();

    auto dw = entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    dw->menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Movimento de Diversos (Óleo/Borr.)")));
    auto* rel = aberta<kvt::stock::emissao_movimento_lubrificante>(QStringLiteral("emissao_movimento_lubrificante"));
    ASSERT_TRUE(rel);
    ScreenDriver r(rel);
    r.replace(QStringLiteral("txtDataInicial"), QStringLiteral("15/06/2024")).enter();
    r.replace(QStringLiteral("txtDataFinal"), QStringLiteral("15/06/2024")).enter();
    // The printer choice and the preview come up while F9 is being handled, so both answers are
    // prepared before the key is pressed.
    RespostasRelatorio respostas(ui);
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    r.key(Qt::Key_F9);
    EXPECT_EQ(respostas.titulo, QStringLiteral("Relatório da Venda de Produtos"));
    // The captured script is in Windows-1252 bytes and has to be decoded before it is compared
    // with Unicode text.
    const QString texto = kvt::codec::fromWindows1252(respostas.roteiro);
    EXPECT_TRUE(texto.contains(QStringLiteral("VENDAS DE PRODUTOS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL DAS VENDAS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("|  01  |"))) << "the clerk's sale, attendant 1";
}

}  // namespace
