// Product entries and transfers from the program's start on the demo installation: the menu hands
// the product entry to KvtNet, whose stand-in asks the program back for the screen; the clerk types
// an invoice line there, and a return to the supplier. The manager sends products to the other
// station and queries the stock.

#include "app/telas.h"
#include "instalacao_demo.h"
#include "records/cCfop.h"
#include "records/cEntradaProduto.h"
#include "records/cEstoque.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "stock/consulta_estoque.h"
#include "stock/movimento_entrada_produto.h"
#include "stock/movimento_saida_transferencia_produto.h"
#include "support/fixtures.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"
#include "stock/lst_entrada_produto.h"
#include "stock/lst_entrada_produto_conferencia.h"
#include "stock/lst_inventario_produto.h"
#include "platform/codec.h"
#include "platform/paths.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTextEdit>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

using namespace kvt::test;

namespace {

// Drives the stock screens from the main menu and compares the balances and reports with what was
// typed. Each test logs in through entra, which builds the menu window, then opens screens by menu
// text and finds them by object name. Balances are read before and after by quantidade, so the
// checks rest on differences and not on the demo's amounts. In the first test a second process
// takes part, and files in the demo's folders carry the requests both ways. In the second test the
// reports run after the transfer and are expected to contain it.
class EntradaPrograma : public ProgramaDemoTest {
protected:
    DriveRoot root;
    SetClock clock{2024, 6, 15};
    ScriptedUi ui;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;

    void SetUp() override { InstalacaoDemo::copiaPara(root.path()); }
    void TearDown() override
    {
        // The screens are hidden and the menu destroyed while the program's state still stands;
        // only then is that state reset for the next test.
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        janela.reset();
        InstalacaoDemo::reiniciaPrograma();
    }
    std::unique_ptr<ScreenDriver> entra(const QString& usuario, const QString& senha)
    {
        // The user and password are given to the scripted ui before the menu is built, because
        // building it starts the program and its login. The returned driver points at janela and
        // is of use only while that window lives.
        InstalacaoDemo::esperaInicio(ui, usuario, senha);
        janela = std::make_unique<kvt::shell::menu_personalizado>();
        return std::make_unique<ScreenDriver>(janela.get());
    }
    QAction* item(const std::vector<QAction*>& itens, const QString& texto)
    {
        // The comparison is made on a copy of the text without the mnemonic mark, so callers write
        // the item as the user reads it. A missing item is recorded as a failure and gives null.
        for (QAction* a : itens)
            if (a->text().remove(u'&') == texto) return a;
        ADD_FAILURE() << "no menu item " << texto.toStdString();
        return nullptr;
    }
    template <class T>
    T* aberta(const QString& nome)
    {
        // Only visible windows count, since a closed screen may still exist among the top-level
        // widgets. Null comes back for a missing window and also for one of another class, hence
        // the assertion after each call.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == nome) return qobject_cast<T*>(w);
        ADD_FAILURE() << nome.toStdString() << " is not open";
        return nullptr;
    }
    static QString quantidade(int empresa, int produto)
    {
        // A new record object on each call reads the balance as it is in the database now. A
        // product without a stock row gives none, which cannot be mistaken for a balance of zero.
        cEstoque e;
        return e.LocalizarCodigo(empresa, produto) ? e.Quantidade.toPlainString() : QStringLiteral("none");
    }
};

TEST_F(EntradaPrograma, KvtNetAsksBackForTheEntryScreenAndTheClerkTypesAnInvoiceLine)
{
    auto dw = entra(QStringLiteral("OPERACAO"), QStringLiteral("4444"));
    const QString requisicao = kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\KvtNet\\KvtNetTemporario.ini"));
    const QString pasta = kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\Kvt"));
    QFile::remove(requisicao);
    QProcess kvtNet;
    kvtNet.setProcessChannelMode(QProcess::MergedChannels);
    kvtNet.start(QStringLiteral(KAVETRA_KVTNET),
                 {QStringLiteral("--request"), requisicao, QStringLiteral("--app-folder"), pasta, QStringLiteral("--ask-back"),
                  QStringLiteral("movimento_entrada_produto"), QStringLiteral("--once"), QStringLiteral("--timeout"),
                  QStringLiteral("60")});
    ASSERT_TRUE(kvtNet.waitForStarted());
    const QString antes = quantidade(1, 102);
    cCfop devolucao;
    devolucao.Codigo = QStringLiteral("5202");
    devolucao.Descricao = QStringLiteral("DEVOLUCAO DE COMPRA PARA COMERCIALIZACAO");
    // The sign decides the direction of the stock movement, so this code must be in the table
    // before the second line is typed with it.
    devolucao.SinalEstoque = QStringLiteral("-");
    ASSERT_TRUE(devolucao.Incluir());
    dw->menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, QStringLiteral("Entrada de Produtos")));
    const QString pedido = pasta + QStringLiteral("/VB.NET_VB6.INI");
    // Looks for the answer file every 20 ms for at most 30 seconds. The sleep does not run the
    // event loop, so the program does nothing with the file in the meantime; the assertion after
    // the loop tells a found file from an expired wait.
    for (QDeadlineTimer prazo(30000); !QFileInfo::exists(pedido) && !prazo.hasExpired();) QThread::msleep(20);
    ASSERT_TRUE(QFileInfo::exists(pedido)) << kvtNet.readAll().toStdString();
    // Fired by hand so that the program looks at the request now, without the test depending on a
    // timer's interval.
    janela->timerVbNet.fire();
    auto* tela = aberta<kvt::stock::movimento_entrada_produto>(QStringLiteral("movimento_entrada_produto"));
    ASSERT_TRUE(tela);
    {
        ScreenDriver d(tela);
        EXPECT_EQ(tela->txt_numero_documento->text(), QStringLiteral("INV-06")) << "the station's last entry";
        d.key(Qt::Key_F2);
        d.replace(QStringLiteral("msk_data_entrada"), QStringLiteral("15062024")).enter();
        d.replace(QStringLiteral("txt_numero_documento"), QStringLiteral("2001")).enter();
        d.choose(QStringLiteral("dtcbo_fornecedor"), QStringLiteral("DISTRIBUIDORA KAVETRA DE PETROLEO"));
        d.replace(QStringLiteral("txt_cfop"), QStringLiteral("1102"));
        d.replace(QStringLiteral("txt_modelo"), QStringLiteral("55"));
        d.replace(QStringLiteral("txt_serie"), QStringLiteral("1"));
        d.replace(QStringLiteral("txt_produto"), QStringLiteral("102")).tab();
        d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("10"));
        // The number of messages shown so far. A refusal or an error on saving would add one, so
        // an unchanged count after each F11 means that the line was accepted silently, and the
        // last message explains a failure.
        const size_t mostradas = ui.messages().size();
        d.key(Qt::Key_F11);
        ASSERT_EQ(ui.messages().size(), mostradas) << ui.lastMessage().toStdString();
        // The next line, of a return to the supplier: its CFOP takes the goods out of the stock.
        d.replace(QStringLiteral("txt_numero_documento"), QStringLiteral("2002"));
        // Date, supplier, model and series are not typed again: the second line relies on the
        // screen keeping them after F11.
        d.replace(QStringLiteral("txt_cfop"), QStringLiteral("5202"));
        d.replace(QStringLiteral("txt_produto"), QStringLiteral("102")).tab();
        d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("4"));
        d.key(Qt::Key_F11);
        ASSERT_EQ(ui.messages().size(), mostradas) << ui.lastMessage().toStdString();
        d.key(Qt::Key_F12).click(QStringLiteral("cmd_sair"));
    }
    // One line adds 10 and the other takes away 4, so a balance of 20 would end at 26. Both sides
    // pass through toPlainString and are therefore written in the same form.
    EXPECT_EQ(quantidade(1, 102), (kvt::Currency::parse(antes).value() + kvt::Currency(10) - kvt::Currency(4)).toPlainString());
    // The state is asked first because waitForFinished returns false for a process that has
    // already ended, which would look like a timeout.
    ASSERT_TRUE(kvtNet.state() == QProcess::NotRunning || kvtNet.waitForFinished(30000)) << "the stand-in saw the end";
    EXPECT_EQ(kvtNet.exitCode(), 0) << kvtNet.readAll().toStdString();
}

TEST_F(EntradaPrograma, TheManagerSendsOilsToTheOtherStationAndQueriesTheStock)
{
    auto dw = entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    // Both stations' balances are taken before the transfer, since one save must change the two of
    // them.
    const QString antes1 = quantidade(1, 201), antes2 = quantidade(2, 201);
    dw->menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, QStringLiteral("Transferência de Produtos")));
    auto* tela = aberta<kvt::stock::movimento_saida_transferencia_produto>(QStringLiteral("movimento_saida_transferencia_produto"));
    ASSERT_TRUE(tela);
    {
        ScreenDriver d(tela);
        d.key(Qt::Key_F2);
        d.replace(QStringLiteral("msk_data_transferencia"), QStringLiteral("15062024")).enter();
        d.replace(QStringLiteral("txt_numero_documento"), QStringLiteral("502")).enter();
        // The receiving station is chosen by its name; the checks below address it as company 2.
        d.choose(QStringLiteral("dbcbo_empresa"), QStringLiteral("POSTO KAVETRA RODOVIA"));
        d.replace(QStringLiteral("txt_produto"), QStringLiteral("201")).tab();
        d.replace(QStringLiteral("txt_quantidade"), QStringLiteral("3"));
        const size_t mostradas = ui.messages().size();
        d.key(Qt::Key_F11);
        ASSERT_EQ(ui.messages().size(), mostradas) << ui.lastMessage().toStdString();
        d.key(Qt::Key_F12).click(QStringLiteral("cmd_sair"));
    }
    // What leaves one station arrives at the other: minus 3 here and plus 3 there, so the sum of
    // the two balances stays as it was.
    EXPECT_EQ(quantidade(1, 201), (kvt::Currency::parse(antes1).value() - kvt::Currency(3)).toPlainString());
    EXPECT_EQ(quantidade(2, 201), (kvt::Currency::parse(antes2).value() + kvt::Currency(3)).toPlainString());
    cEntradaProduto e;
    // The transfer also leaves an entry record at the receiving station, under the same document
    // number and day. The check list further down depends on it.
    EXPECT_TRUE(e.LocalizarCodigo(2, QDate(2024, 6, 15), 201, QStringLiteral("502")));

    dw->menu(janela->mnu_consulta, item(janela->mnu_consulta_item, QStringLiteral("Estoque")));
    auto* consulta = aberta<kvt::stock::ConsultaEstoque>(QStringLiteral("ConsultaEstoque"));
    ASSERT_TRUE(consulta);
    ScreenDriver c(consulta);
    c.replace(QStringLiteral("txt_produto"), QStringLiteral("201"));
    // On this screen F11 runs the query and fills the panel; nothing is saved.
    c.key(Qt::Key_F11);
    const QString painel = consulta->txt_preview->toPlainText();
    EXPECT_TRUE(painel.contains(QStringLiteral("DEPOSITO...........:"))) << painel.toStdString();
    EXPECT_TRUE(painel.contains(QStringLiteral("NUMERO DA NOTA.....: 1001"))) << painel.toStdString();
    EXPECT_TRUE(painel.contains(QStringLiteral("OFICINA............:"))) << painel.toStdString();
    c.click(QStringLiteral("cmd_sair"));

    // The month's typed entries of both stations in the check list.
    dw->menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Entradas de Produtos (Conferência)")));
    auto* lista = aberta<kvt::stock::lst_entrada_produto_conferencia>(QStringLiteral("lst_entrada_produto_conferencia"));
    ASSERT_TRUE(lista);
    ScreenDriver r(lista);
    r.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/05/2024"));
    // The period ends on the day the clock is set to, so the transfer made above falls inside it.
    r.replace(QStringLiteral("msk_data_f"), QStringLiteral("15/06/2024"));
    // Each report gets its own answers object, so a title or text left by an earlier report cannot
    // satisfy a later check.
    RespostasRelatorio respostas(ui);
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    r.key(Qt::Key_F9);
    EXPECT_EQ(respostas.titulo, QStringLiteral("Relatório de Entrada de Produto p/ Conferência"));
    // The report's bytes are in Windows-1252 and are decoded before they are searched.
    const QString texto = kvt::codec::fromWindows1252(respostas.roteiro);
    // The document column is ten characters wide and filled with blanks on the right, so 502 is
    // followed by seven of them. The line comes from the transfer typed earlier in this test.
    EXPECT_TRUE(texto.contains(QStringLiteral("|502       |  201 |FILTRO DE OLEO"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("INV-06"))) << "the inventory count is left out";
    // One total line for each of the two stations shows that the list was not limited to the
    // station logged in.
    EXPECT_EQ(texto.count(QStringLiteral("** Total da Empresa")), 2);
    r.click(QStringLiteral("cmd_sair"));

    // The station's entries of the month, every group and type.
    dw->menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Entradas de Produtos")));
    auto* entradas = aberta<kvt::stock::lst_entrada_produto>(QStringLiteral("lst_entrada_produto"));
    ASSERT_TRUE(entradas);
    ScreenDriver le(entradas);
    le.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/05/2024"));
    le.replace(QStringLiteral("msk_data_f"), QStringLiteral("15/06/2024"));
    RespostasRelatorio resposta(ui);
    resposta.aceitaImpressora();
    resposta.esperaPreview();
    le.key(Qt::Key_F9);
    EXPECT_EQ(resposta.titulo, QStringLiteral("Relatório de Entrada de Produtos"));
    const QString relacao = kvt::codec::fromWindows1252(resposta.roteiro);
    // The inventory count that the check list leaves out does appear in this list, which tells the
    // two reports apart.
    EXPECT_TRUE(relacao.contains(QStringLiteral("|INV-06    |"))) << relacao.toStdString();
    EXPECT_TRUE(relacao.contains(QStringLiteral("TOTAL DO RELATÓRIO")));
    le.click(QStringLiteral("cmd_sair"));

    // The station's inventory at the location of the forecourt shelf.
    dw->menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Inventário de Produtos")));
    auto* inventario = aberta<kvt::stock::lst_inventario_produto>(QStringLiteral("lst_inventario_produto"));
    ASSERT_TRUE(inventario);
    ScreenDriver li(inventario);
    // The location is the only filter set here; the lubricant kept there must be listed and the
    // air filter, kept elsewhere, must not.
    li.choose(QStringLiteral("cboLocalizacao"), QStringLiteral("PRATELEIRA DA PISTA"));
    RespostasRelatorio folha(ui);
    folha.aceitaImpressora();
    folha.esperaPreview();
    li.key(Qt::Key_F9);
    EXPECT_EQ(folha.titulo, QStringLiteral("Relatório do Inventário de Produtos"));
    const QString inv = kvt::codec::fromWindows1252(folha.roteiro);
    EXPECT_TRUE(inv.contains(QStringLiteral("OLEO LUBRIFICANTE 20W50 1L"))) << inv.toStdString();
    EXPECT_FALSE(inv.contains(QStringLiteral("FILTRO DE AR"))) << "kept in the filters' store room";
}

}  // namespace
