// The card receivables from the program's start on the demo installation: the operator types a
// card of a shift from the Movimentação menu and it reaches the forecourt ledger; the forecourt
// cash program's stand-in asks for a card of its shift; the manager settles the month's open
// cards and prints the three card reports from the Relatórios menu.

#include "instalacao_demo.h"
#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Follows card sales from typing to settlement and printing, checking each step mostly by counting
// database rows. The tests log in through the base fixture, open screens from the menus of the
// shared janela and type into whichever field has the focus, so the order of the keystrokes
// matters. One test takes its shift from a request sent by a separate process. The last one needs
// open cards in the demo data, settles them and then prints the reports in the same session.
class CartoesPrograma : public ProgramaAbertoTest {
protected:
    int conta(const QString& sql) { return gConexao->ExecutaEscalar(sql).toInt(); }
};

TEST_F(CartoesPrograma, TheOperatorTypesACardAndItReachesTheForecourtLedger)
{
    entra(QStringLiteral("OPERACAO"), QStringLiteral("4444"));
    ScreenDriver principal(janela.get());
    // Counted before typing, so the later check is for one more row, whatever the demo already
    // holds: 3 before must be 4 after.
    const int pista = conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE [Dados Interno] LIKE 'CAR01|@|%'"));
    principal.menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, QStringLiteral("Movimentação do Cartão de Crédito")));
    QWidget* tela = aberta(QStringLiteral("movimento_cartao_credito"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    d.key(Qt::Key_F2);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_cartao")) << "the shift after the station's last card";
    // typeHere writes to the focused field, so the focus checks around it make sure the card and
    // the value land where they should.
    d.typeHere(QStringLiteral("1")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtValor"));
    // The two enters leave the value and pass over one more field unchanged, so 998877 lands in
    // the authorization.
    d.typeHere(QStringLiteral("123,45")).enter().enter().typeHere(QStringLiteral("998877"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE [Dados Interno] LIKE 'CAR01|@|%'")), pista + 1);
    // The authorization typed above picks out this card, and a cash movement number above zero
    // shows that it is tied to a ledger entry.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cartao_Credito WHERE Autorizacao = '998877'"
                                   " AND [Numero do Movimento do Caixa] > 0")),
              1);
    d.key(Qt::Key_F12).click(QStringLiteral("cmd_sair"));
}

TEST_F(CartoesPrograma, TheForecourtCashProgramAsksForACardOfItsShift)
{
    entra(QStringLiteral("OPERACAO"), QStringLiteral("4444"));
    ScreenDriver principal(janela.get());
    const QString requisicao = kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\KvtNet\\KvtNetTemporario.ini"));
    const QString pasta = kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\Kvt"));
    // Clears a request left by an earlier run before the process starts.
    QFile::remove(requisicao);
    QProcess kvtNet;
    // Merges error output into standard output, so the failure messages built with readAll show
    // both.
    kvtNet.setProcessChannelMode(QProcess::MergedChannels);
    kvtNet.start(QStringLiteral(KAVETRA_KVTNET),
                 {QStringLiteral("--request"), requisicao, QStringLiteral("--app-folder"), pasta, QStringLiteral("--ask"),
                  QStringLiteral("movimento_cartao_credito"),
                  QStringLiteral("CaixaPista|@|Incluir|@|14/06/2024|@|2|@|3|@|1|@|1|@|9|@|4|@|"), QStringLiteral("--once"),
                  QStringLiteral("--timeout"), QStringLiteral("60")});
    ASSERT_TRUE(kvtNet.waitForStarted());
    principal.menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, QStringLiteral("Caixa de Pista")));
    const QString pedido = pasta + QStringLiteral("/VB.NET_VB6.INI");
    // Looks for the file every 20 ms for up to 30 seconds. The wait handles no Qt events, so the
    // main window does not react to the file by itself meanwhile.
    for (QDeadlineTimer prazo(30000); !QFileInfo::exists(pedido) && !prazo.hasExpired();) QThread::msleep(20);
    // The wait also ends when time runs out, so the file is checked again and the process output
    // explains a failure.
    ASSERT_TRUE(QFileInfo::exists(pedido)) << kvtNet.readAll().toStdString();
    // Fires the window's timer by hand, which makes it pick up the request now and open the card
    // screen.
    janela->timerVbNet.fire();
    QWidget* tela = aberta(QStringLiteral("movimento_cartao_credito"));
    ASSERT_TRUE(tela);
    {
        ScreenDriver d(tela);
        // The date must come from the request.
        EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtDataEmissao"))->text(), QStringLiteral("14/06/2024"));
        d.typeHere(QStringLiteral("5")).enter();
        d.typeHere(QStringLiteral("80")).enter().enter().typeHere(QStringLiteral("445566"));
        d.key(Qt::Key_F11);
        d.key(Qt::Key_F12);
    }
    // Card 5 is stored under CAR05, and the 9, 3 and 2 looked for here are values the request
    // carried, so the entry belongs to the shift that asked for it.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE [Dados Interno] LIKE 'CAR05|@|%'"
                                   " AND Origem = 9 AND [Tipo do Movimento] = 3 AND Periodo = 2")),
              1);
    // The state is tested first because waitForFinished returns false for a process that has
    // already ended, which would fail a quick, correct run.
    ASSERT_TRUE(kvtNet.state() == QProcess::NotRunning || kvtNet.waitForFinished(30000)) << "the stand-in saw the end";
    EXPECT_EQ(kvtNet.exitCode(), 0) << kvtNet.readAll().toStdString();
}

TEST_F(CartoesPrograma, TheManagerSettlesTheOpenCardsAndPrintsTheCardReports)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ScreenDriver principal(janela.get());
    // Without open cards at the start, the count of zero after the settlement would prove nothing.
    ASSERT_GT(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cartao_Credito WHERE Empresa = 1 AND Baixado = 0")), 0);
    principal.menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, QStringLiteral("Baixa de Cartão de Crédito")));
    QWidget* baixa = aberta(QStringLiteral("baixa_cartao"));
    ASSERT_TRUE(baixa);
    {
        ScreenDriver b(baixa);
        // The question and the closing message are both expected before the click, since they
        // appear while it is being handled.
        ui.expectMessage(QStringLiteral("Deseja realmente baixá-los?"), kvt::ui::vbYes)
            .expectMessage(QStringLiteral("Baixa de cartão concluida!"));
        b.click(QStringLiteral("cmd_baixa"));
        b.click(QStringLiteral("cmd_sair"));
    }
    // Read together with the next check: company 1 must have no open card left, while company 2
    // keeps some, so the settlement is limited to one company.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cartao_Credito WHERE Empresa = 1 AND Baixado = 0")), 0);
    EXPECT_GT(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cartao_Credito WHERE Empresa = 2 AND Baixado = 0")), 0)
        << "the other station's stay open";

    RespostasRelatorio respostas{ui};
    struct Relatorio {
        const char* menu;
        const char* tela;
        const char* titulo;
    };
    // Each row gives the menu text, the screen's object name and the report title. The accented
    // texts are read as UTF-8, while the plain screen names can be read as Latin-1.
    for (const Relatorio r : {Relatorio{"Emissão dos Cartões de Crédito", "lst_movimento_cartao",
                                        "Relatório do Movimento com Cartão de Crédito"},
                              Relatorio{"Resumo das Vendas de Cartão de Crédito", "EmissaoResumoVendaCartao",
                                        "Relatório do Resumo de Venda de Cartão de Crédito"},
                              Relatorio{"Análise das Vendas c/ Cartão de Crédito", "emissao_analise_venda_cartao",
                                        "Análise da Venda com Cartão de Crédito"}}) {
        // The three reports run through the same lines, so the trace adds the screen name to a
        // failure to tell which one broke.
        SCOPED_TRACE(r.tela);
        principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QString::fromUtf8(r.menu)));
        QWidget* tela = aberta(QString::fromLatin1(r.tela));
        // Fatal for the whole test: if one screen does not open, the remaining reports are not
        // tried.
        ASSERT_TRUE(tela);
        ScreenDriver d(tela);
        // Only the summary screen is given a card choice; the other two print with the values they
        // open with.
        if (QLatin1String(r.tela) == QLatin1String("EmissaoResumoVendaCartao"))
            d.choose(QStringLiteral("cboCartaoCredito"), QStringLiteral("01 - Todos os Cartões"));
        // Prepared again in every round, because each report asks for its printer and preview
        // anew.
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        d.key(Qt::Key_F9);
        EXPECT_EQ(respostas.titulo, QString::fromUtf8(r.titulo));
        // The end-of-document mark shows that the report was printed through to its end and not
        // merely started.
        EXPECT_TRUE(respostas.roteiro.contains("@@Printer.EndDoc"));
        d.click(QStringLiteral("cmd_sair"));
    }
}

}  // namespace
