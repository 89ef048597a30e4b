// A sale as the station's operator makes it, from the program's start, on the demo installation as
// kavetra-demo writes it (nothing edited): the program starts KvtNet (the installation's KvtNet.exe,
// the stand-in), the user logs in, opens a sale screen from the menu, identifies at the till, takes
// a fuelling or types an item, closes in cash and by card, cancels, prints the Leitura X and closes
// the till. What the operator saw is kept and checked; what the program wrote is read back.

#include "app/telas.h"
#include "demo/demo_data.h"
#include "devices/automacao_sim.h"
#include "devices/fiscal_printer_sim.h"
#include "platform/clock.h"
#include "platform/currency.h"
#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "platform/timer.h"
#include "platform/ui.h"
#include "records/cSolicitacaoFuncaoNFe.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "shell/splash.h"
#include "support/fixtures.h"
#include "support/livros.h"
#include "support/screen_driver.h"
#include "operador.h"

#include <QPointer>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <csignal>
#include <memory>

using namespace kvt::test;

namespace {

QString programa(const char* caminho) { return QString::fromUtf8(caminho); }

// Runs a program of the build and waits for it.
bool executa(const QString& exe, const QStringList& args, QString* saida = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, args);
    if (!p.waitForFinished(120000)) return false;
    if (saida) *saida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The installation as scripts/run writes it, made once and copied into each test's drive root.
QTemporaryDir* modelo = nullptr;

class Estacao : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        kvt::shell::esvaziaRegistroTelas();
        kvt::app::registraTodasTelas();
        modelo = new QTemporaryDir;
        QString saida;
        ASSERT_TRUE(executa(programa(KAVETRA_DEMO), {QStringLiteral("--root"), modelo->path()}, &saida)) << saida.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete modelo;
        modelo = nullptr;
    }

    DriveRoot root;
    Operador ui;
    int encerramentos = 0;
    std::unique_ptr<kvt::shell::menu_personalizado> janela;
    std::unique_ptr<ScreenDriver> principal;
    std::unique_ptr<kvt::devices::AutomacaoSimulada> bombas;
    QTimer atende;

    // The first station's automation program, two fuellings waiting (20 l of gasoline on nozzle 1,
    // 10 l of ethanol on nozzle 3), answering the screen's requests while the screen waits.
    void ligaBombas()
    {
        bombas = std::make_unique<kvt::devices::AutomacaoSimulada>(*gConexao, 1);
        // As the stand-in beside the demo: from where the demo's pump movement ends.
        ASSERT_TRUE(bombas->configuraBicosDoMovimento(8, kvt::Currency(100000)));
        ASSERT_TRUE(bombas->abastece(abastecimento(1, 5, "20.000", "5.8900")));
        ASSERT_TRUE(bombas->abastece(abastecimento(3, 1, "10.000", "3.8900")));
        QObject::connect(&atende, &QTimer::timeout, [this] { bombas->atendeSolicitacoes(); });
        atende.start(50);
    }

    // The automation screen left with the automation program done, no failed posting told.
    void saiDaAutomacao(ScreenDriver& d)
    {
        atende.stop();
        ui.respostas.push_back({QStringLiteral("sair do Cupom Fiscal"), kvt::ui::vbYes});
        fechaTela(d);
        for (const char* erro : {"Não será possível integrar", "Não foi possível", "Erro"})
            EXPECT_FALSE(ui.viu(QString::fromUtf8(erro))) << ui.todas().toStdString();
    }

    void SetUp() override
    {
        ASSERT_TRUE(modelo);
        copyFolder(modelo->path(), root.path());
        // Run again on the copy, as scripts/run does at every start: KvtNet of this installation.
        QString saida;
        ASSERT_TRUE(executa(programa(KAVETRA_DEMO), {QStringLiteral("--root"), root.path(), QStringLiteral("--kvtnet"),
                                                     programa(KAVETRA_KVTNET)},
                            &saida))
            << saida.toStdString();
        kvt::paths::setRoot(root.path());
        ResetaVariaveisGlobais();
        kvt::Timer::setRealTicks(false);
        kvt::shell::reiniciaEncerramento();
        kvt::shell::setEncerramento([this] { ++encerramentos; });
    }
    void TearDown() override
    {
        atende.stop();   // the automation program is done before the connection goes
        if (janela && janela->isVisible()) sai();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->hide();
        // The sales a flow made leave the books reconciled with their sources.
        if (!HasFailure() && gConexao && gConexao->conectado()) kvt::test::ConfereLivros(*gConexao);
        janela.reset();
        principal.reset();
        kvt::shell::liberaConexaoPrincipal();
        kvt::shell::reiniciaEncerramento();
        kvt::Timer::setRealTicks(true);
        ResetaVariaveisGlobais();
        ScreenDriver::settle();
        paraKvtNet();
    }

    // The stand-in the program started for this root, if the program did not end it.
    void paraKvtNet()
    {
        QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            const QString pasta = it.next();
            bool numero = false;
            const qint64 pid = QFileInfo(pasta).fileName().toLongLong(&numero);
            if (!numero) continue;
            QFile f(pasta + QStringLiteral("/cmdline"));
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray linha = f.readAll();
            if (linha.contains("kvtnet_stub") && linha.contains(root.path().toUtf8())) ::kill(pid_t(pid), SIGTERM);
        }
    }
    bool kvtNetRodando()
    {
        QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            QFile f(it.next() + QStringLiteral("/cmdline"));
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray linha = f.readAll();
                if (linha.contains("kvtnet_stub") && linha.contains(root.path().toUtf8())) return true;
            }
        }
        return false;
    }

    // The program started and the operator logged in.
    void entra(const char* usuario = "OPERACAO", const char* senha = "4444")
    {
        ui.usuario = QString::fromLatin1(usuario);
        ui.senha = QString::fromLatin1(senha);
        janela = std::make_unique<kvt::shell::menu_personalizado>();
        principal = std::make_unique<ScreenDriver>(janela.get());
        ASSERT_TRUE(gConexao && gNivelAcessoUsuario > 0) << ui.todas().toStdString();
    }
    void sai()
    {
        ui.respostas.push_back({QStringLiteral("sair do sistema"), kvt::ui::vbYes});
        principal->close();
        ScreenDriver::settle();
    }

    // A screen of the Movimentação menu, chosen by its caption.
    QWidget* abreMovimento(const QString& item)
    {
        for (QAction* a : janela->mnu_movimentacao_item) {
            if (a->text().remove(u'&') != item) continue;
            principal->menu(janela->mnu_movimentacao, a);
            ScreenDriver::settle();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w != janela.get() && w->windowTitle().startsWith(item.left(5))) return w;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w != janela.get() && !qobject_cast<QMenu*>(w)) return w;
            ADD_FAILURE() << item.toStdString() << " did not open: " << ui.todas().toStdString();
            return nullptr;
        }
        ADD_FAILURE() << "no menu item " << item.toStdString();
        return nullptr;
    }

    static kvt::Timer* timer(QWidget* tela, const char* nome)
    {
        return tela->findChild<kvt::Timer*>(QString::fromLatin1(nome));
    }
    void le(ScreenDriver& d, QWidget* tela)
    {
        if (kvt::Timer* t = timer(tela, "TimerAutomacao"))
            for (int i = 0; i < 6; ++i) d.tick(*t);
    }
    void identifica(ScreenDriver& d, const char* codigo = "1", const char* senha = "1111")
    {
        d.type(QStringLiteral("txt_funcionario_ponto"), QString::fromLatin1(codigo)).enter();
        d.type(QStringLiteral("txt_senha_ponto"), QString::fromLatin1(senha)).enter();
    }
    // The closing frame, paid with a form of the list and an amount received.
    void fecha(ScreenDriver& d, const QString& forma, const QString& recebido = QString())
    {
        d.click(QStringLiteral("cmd_encerra_cupom"));
        d.choose(QStringLiteral("cbo_forma_pagamento"), forma);
        if (!recebido.isEmpty()) d.replace(QStringLiteral("txt_valor_recebido"), recebido);
        d.click(QStringLiteral("cmd_ok2"));
    }

    kvt::db::Recordset linhas(const QString& where = QString(), const kvt::db::Params& p = {})
    {
        // Today's lines: the demo's earlier week of coupons is not these sales.
        kvt::db::Params q{kvt::clock::today()};
        q.insert(q.end(), p.begin(), p.end());
        return gConexao->AbreRecordset(QStringLiteral("SELECT * FROM Movimento_Cupom_Fiscal WHERE Data = ?") +
                                           (where.isEmpty() ? QString() : QStringLiteral(" AND ") + where) +
                                           QStringLiteral(" ORDER BY [Numero do Cupom], Ordem"),
                                       q);
    }
    int conta(const QString& sql, const kvt::db::Params& p = {})
    {
        return gConexao->AbreRecordset(sql, p).field(0).toInt();
    }
    static kvt::devices::AbastecimentoSimulado abastecimento(int bico, int produto, const char* litros, const char* preco)
    {
        kvt::devices::AbastecimentoSimulado a;
        a.bico = bico;
        a.fim = kvt::clock::now().addSecs(-60);
        a.litros = kvt::Currency::parse(QString::fromLatin1(litros)).value_or(kvt::Currency());
        a.precoUnitario = kvt::Currency::parse(QString::fromLatin1(preco)).value_or(kvt::Currency());
        a.produto = produto;
        a.funcionario = 1;
        return a;
    }
    void fechaTela(ScreenDriver& d)
    {
        d.close();
        ScreenDriver::settle();
    }
};

// The automated station's forecourt: two fuellings taken from their nozzles, one paid in cash (and
// posted to the forecourt cash), one by card through the TEF stand-in; the card coupon cancelled,
// its fuelling back on the nozzle; the Leitura X; the till closed with the pumps' totalizers read
// from the automation stand-in.
TEST_F(Estacao, AutomationScreenSellsCancelsReadsAndClosesTheTill)
{
    entra();
    EXPECT_TRUE(kvtNetRodando()) << "the program starts KvtNet";
    ligaBombas();

    QWidget* tela = abreMovimento(QStringLiteral("Cupom Fiscal Automação"));
    ASSERT_TRUE(tela);
    EXPECT_EQ(tela->objectName(), u"movimento_cupom_fiscal_auto");
    ScreenDriver d(tela);
    le(d, tela);
    identifica(d);
    ASSERT_TRUE(d.get<QWidget>(QStringLiteral("frmDados"))->isEnabled()) << ui.todas().toStdString();

    // Cash.
    d.focus(QStringLiteral("txt_cliente")).enter();
    d.click(QStringLiteral("cmd_bico_0"));
    auto rs = linhas();
    ASSERT_EQ(rs.count(), 1) << ui.todas().toStdString();
    EXPECT_EQ(rs.at(0, QStringLiteral("Codigo do Produto")).toInt(), 5);
    const int ecf = rs.at(0, QStringLiteral("Codigo da Ecf")).toInt();
    fecha(d, QStringLiteral("1 - Dinheiro"), QStringLiteral("150,00"));
    rs = linhas();
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.at(0, QStringLiteral("Forma de Pagamento")).toInt(), 1) << ui.todas().toStdString();
    EXPECT_TRUE(kvt::devices::FiscalPrinterSim::tape().contains(QStringLiteral("TOTAL")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Empresa = 1 AND Origem = 8 AND Data = ?"),
                    {kvt::clock::today()}),
              1)
        << "the cash sale is on the forecourt cash: " << ui.todas().toStdString();

    // Card.
    identifica(d);
    d.focus(QStringLiteral("txt_cliente")).enter();
    d.click(QStringLiteral("cmd_bico_2"));
    fecha(d, QStringLiteral("4 - Cartão de Crédito"));
    rs = linhas(QStringLiteral("[Forma de Pagamento] = 4"));
    ASSERT_EQ(rs.count(), 1) << ui.todas().toStdString();
    const int cupomCartao = rs.at(0, QStringLiteral("Numero do Cupom")).toInt();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cartao_Credito WHERE Empresa = 1 AND [Data de Emissao] = ?"),
                    {kvt::clock::today()}), 1);

    // The last coupon cancelled: its fuelling waits on its nozzle again.
    identifica(d);
    d.key(QStringLiteral("txt_cliente"), Qt::Key_F12);
    EXPECT_TRUE(ui.viu(QStringLiteral("Deseja cancelar o último cupom fiscal?"))) << ui.todas().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Numero do Cupom] = ? AND [Cupom Cancelado] = 1"),
                    {cupomCartao}),
              1)
        << ui.todas().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Abastecimento WHERE Empresa = 1 AND Bico = 3 AND Acerto = 0")), 1);

    // Leitura X.
    identifica(d);
    const QString antes = kvt::devices::FiscalPrinterSim::tape();
    d.menuBarItem(tela->findChild<QAction*>(QStringLiteral("mnuLeituraX")));
    EXPECT_TRUE(kvt::devices::FiscalPrinterSim::tape().mid(antes.size()).contains(QStringLiteral("LEITURA X")))
        << ui.todas().toStdString();

    // The till closed: totalizers read from the automation program.
    d.menu(tela->findChild<QMenu*>(QStringLiteral("mnuFuncao")), tela->findChild<QAction*>(QStringLiteral("mnuFechamentoCaixa")));
    EXPECT_TRUE(std::any_of(bombas->comandosRecebidos().begin(), bombas->comandosRecebidos().end(),
                            [](const QString& c) { return c == u"AUTOMACAO LEITURA ENCERRANTE"; }))
        << ui.todas().toStdString();
    // The shift's movement goes on from the demo's last readings: each nozzle sold what it poured
    // today (20 litres of gasoline on nozzle 1, 10 of alcohol on nozzle 3, the cancelled card
    // coupon's fuelling included), never negative litres, and the ledger holds no negative sale.
    for (const char* tabela : {"Movimento_Bomba_Cupom", "Movimento_Bomba"}) {
        SCOPED_TRACE(tabela);
        const auto hoje = gConexao->AbreRecordset(QStringLiteral("SELECT [Codigo da Bomba], [Quantidade da Saida] FROM ") +
                                                      QString::fromLatin1(tabela) +
                                                      QStringLiteral(" WHERE Empresa = 1 AND Data = ? AND SubCaixa = 999 ORDER BY 1"),
                                                  {kvt::clock::today()});
        ASSERT_EQ(hoje.count(), 8) << ui.todas().toStdString();
        for (int i = 0; i < hoje.count(); ++i) {
            const int bico = hoje.at(i, 0).toInt();
            const kvt::Currency esperado = bico == 1 ? kvt::Currency(20) : bico == 3 ? kvt::Currency(10) : kvt::Currency();
            EXPECT_EQ(hoje.at(i, 1).toCurrency(), esperado) << "nozzle " << bico;
        }
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Empresa = 1 AND Valor < 0")), 0);
    EXPECT_EQ(gConexao->ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM MovimentoCaixaPista WHERE Empresa = 1"
                                                      " AND Data = ? AND [Dados Interno] = 'BOMBA|@|999|@|'"),
                                      {kvt::clock::today()})
                  .toCurrency(),
              kvt::Currency::parse(QStringLiteral("156.70")).value())
        << "20 l at 5,89 and 10 l at 3,89";
    EXPECT_GT(ecf, 0);
    saiDaAutomacao(d);
    // The program's exit ends KvtNet.
    sai();
    QDeadlineTimer prazo(5000);
    while (kvtNetRodando() && !prazo.hasExpired()) QThread::msleep(50);
    EXPECT_FALSE(kvtNetRodando());
}

// "Entrada de Produtos" is KvtNet's: the program hands it to the installation's KvtNet (the stand-in
// the program started, as scripts/run installs it), which asks the program back for its entry
// screen in the program's folder; the screen opens and its end is signalled back.
TEST_F(Estacao, KvtNetOfTheInstallationOpensTheProductEntryItAsksBack)
{
    entra();
    ASSERT_TRUE(kvtNetRodando()) << "the program starts KvtNet";
    const QString pedido = kvt::paths::toLocal(QStringLiteral("C:\\Varneto.Net\\Kvt\\VB.NET_VB6.INI"));
    for (QAction* a : janela->mnu_movimentacao_item)
        if (a->text().remove(u'&') == u"Entrada de Produtos") principal->menu(janela->mnu_movimentacao, a);
    for (QDeadlineTimer prazo(30000); !QFileInfo::exists(pedido) && !prazo.hasExpired();) QThread::msleep(20);
    ASSERT_TRUE(QFileInfo::exists(pedido)) << "KvtNet asks back in the program's folder";
    janela->timerVbNet.fire();
    ScreenDriver::settle();
    QPointer<QWidget> tela = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == u"movimento_entrada_produto") tela = w;
    ASSERT_TRUE(tela) << ui.todas().toStdString();
    ScreenDriver(tela).click(QStringLiteral("cmd_sair"));
    ScreenDriver::settle();
    EXPECT_TRUE(!tela || !tela->isVisible());
    sai();
}

// The typed-items screen of the first station: the cashier identifies, the coupon's header comes
// from the printer, two oils are typed and paid in cash (the function buttons hidden while the
// coupon is open), a filter by card and that coupon cancelled, the Leitura X printed. The tape,
// the lines, the stock and the product sales are read back.
TEST_F(Estacao, TypedItemsScreenSellsInCashAndByCardCancelsAndReads)
{
    entra();
    QWidget* tela = abreMovimento(QStringLiteral("Cupom Fiscal"));
    ASSERT_TRUE(tela);
    ASSERT_EQ(tela->objectName(), u"movimento_cupom_fiscal");
    ScreenDriver d(tela);
    identifica(d, "2", "2222");
    ASSERT_TRUE(d.get<QWidget>(QStringLiteral("frmDados"))->isEnabled()) << ui.todas().toStdString();
    const QString cupom = d.get<QLineEdit>(QStringLiteral("txt_numero_cupom"))->text();
    EXPECT_GT(cupom.toInt(), 0) << ui.todas().toStdString();
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data"))->text(), kvt::clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_ordem"))->text(), u"1");

    const auto estoque = [&](int produto) {
        return gConexao->AbreRecordset(QStringLiteral("SELECT SUM(Quantidade) FROM Estoque WHERE Empresa = 1 AND [Codigo do Produto2] = ?"),
                                       {produto})
            .field(0)
            .toCurrency();
    };
    const kvt::Currency oleoAntes = estoque(101);
    const QString vendasOleo = QStringLiteral("SELECT COUNT(*) FROM Movimento_Lubrificante WHERE Empresa = 1 AND [Codigo do Produto2] = 101");
    const int vendasOleoAntes = conta(vendasOleo);
    const QString fitaAntes = kvt::devices::FiscalPrinterSim::tape();

    // Cash: two oils at 32,90, 100,00 received.
    d.type(QStringLiteral("txt_cliente"), QStringLiteral("0")).enter();
    d.type(QStringLiteral("txt_produto"), QStringLiteral("101")).enter();
    d.type(QStringLiteral("txt_quantidade"), QStringLiteral("2")).enter();
    d.enter();
    auto rs = linhas();
    ASSERT_EQ(rs.count(), 1) << ui.todas().toStdString();
    EXPECT_EQ(rs.at(0, QStringLiteral("Numero do Cupom")).toString(), cupom);
    EXPECT_EQ(rs.at(0, QStringLiteral("Valor Total")).toCurrency(), kvt::Currency::parse(QStringLiteral("65.80")).value());
    EXPECT_FALSE(d.get<QWidget>(QStringLiteral("cmd_leitura_x"))->isVisible());
    d.key(QStringLiteral("txt_produto"), Qt::Key_F10);
    d.choose(QStringLiteral("cbo_forma_pagamento"), QStringLiteral("1 - Dinheiro"));
    d.replace(QStringLiteral("txt_valor_recebido"), QStringLiteral("100,00"));
    d.click(QStringLiteral("cmd_ok2"));
    rs = linhas();
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.at(0, QStringLiteral("Forma de Pagamento")).toInt(), 1) << ui.todas().toStdString();
    const QString fita = kvt::devices::FiscalPrinterSim::tape().mid(fitaAntes.size());
    EXPECT_TRUE(fita.contains(QRegularExpression(QStringLiteral("TOTAL R\\$ +65,80")))) << fita.toStdString();
    EXPECT_TRUE(fita.contains(QRegularExpression(QStringLiteral("TROCO R\\$ +34,20")))) << fita.toStdString();
    EXPECT_EQ(estoque(101), oleoAntes - kvt::Currency(2));
    EXPECT_EQ(conta(vendasOleo), vendasOleoAntes + 1);

    // Card: one oil filter.
    identifica(d, "2", "2222");
    d.type(QStringLiteral("txt_cliente"), QStringLiteral("0")).enter();
    d.type(QStringLiteral("txt_produto"), QStringLiteral("201")).enter();
    d.type(QStringLiteral("txt_quantidade"), QStringLiteral("1")).enter();
    d.enter();
    d.key(QStringLiteral("txt_produto"), Qt::Key_F10);
    d.choose(QStringLiteral("cbo_forma_pagamento"), QStringLiteral("4 - Cartão de Crédito"));
    d.click(QStringLiteral("cmd_ok2"));
    rs = linhas(QStringLiteral("[Forma de Pagamento] = 4"));
    ASSERT_EQ(rs.count(), 1) << ui.todas().toStdString();
    const int cupomCartao = rs.at(0, QStringLiteral("Numero do Cupom")).toInt();
    EXPECT_EQ(rs.at(0, QStringLiteral("Valor Total")).toCurrency(), kvt::Currency::parse(QStringLiteral("39.90")).value());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cartao_Credito WHERE Empresa = 1 AND [Data de Emissao] = ?"),
                    {kvt::clock::today()}), 1) << ui.todas().toStdString();
    const kvt::Currency filtroVendido = estoque(201);

    // The card coupon cancelled by F12 at the next identification: on the printer, in its lines,
    // and its filter back in stock.
    identifica(d, "2", "2222");
    const QString fitaCartao = kvt::devices::FiscalPrinterSim::tape();
    d.key(QStringLiteral("txt_cliente"), Qt::Key_F12);
    EXPECT_TRUE(ui.viu(QStringLiteral("Deseja cancelar o último cupom fiscal?"))) << ui.todas().toStdString();
    EXPECT_TRUE(kvt::devices::FiscalPrinterSim::tape().mid(fitaCartao.size()).contains(QStringLiteral("CUPOM FISCAL CANCELADO")))
        << ui.todas().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Numero do Cupom] = ? AND [Cupom Cancelado] = 1"),
                    {cupomCartao}),
              1)
        << ui.todas().toStdString();
    EXPECT_EQ(estoque(201), filtroVendido + kvt::Currency(1));

    // The function buttons are back at the next identification: the Leitura X.
    identifica(d, "2", "2222");
    const QString antes = kvt::devices::FiscalPrinterSim::tape();
    d.click(QStringLiteral("cmd_leitura_x"));
    EXPECT_TRUE(kvt::devices::FiscalPrinterSim::tape().mid(antes.size()).contains(QStringLiteral("LEITURA X")))
        << ui.todas().toStdString();

    ui.respostas.push_back({QStringLiteral("sair do Cupom Fiscal"), kvt::ui::vbYes});
    fechaTela(d);
    for (const char* erro : {"Não será possível integrar", "Não foi possível", "Erro", "Informe"})
        EXPECT_FALSE(ui.viu(QString::fromUtf8(erro))) << ui.todas().toStdString();
    sai();
}

// The NFC-e screen with the stand-ins scripts/run starts: the pump-automation stand-in playing the
// demo's fuellings, and KvtNet, which the program starts. The script's first fuelling is sold in
// cash, its second by card through the TEF stand-in; KvtNet issues both NFC-e, each request with
// the screen's own ECF code and its payment; the card sale is then cancelled and its fuelling
// waits on its nozzle again; the Leitura X.
TEST_F(Estacao, NfceScreenSellsInCashAndByCardThroughKvtNetCancelsAndReads)
{
    QProcess automacao;
    automacao.start(programa(KAVETRA_AUTOMACAO),
                    {root.path(), QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--bicos"), QStringLiteral("8"),
                     QStringLiteral("--roteiro"), QStringLiteral("C:\\Varneto\\AutoVarnetoEZ\\Roteiro.txt"),
                     QStringLiteral("--ritmo"), QStringLiteral("20")});
    ASSERT_TRUE(automacao.waitForStarted());
    entra();
    QWidget* tela = abreMovimento(QStringLiteral("Nota Fiscal ao Consumidor Eletrônica"));
    ASSERT_TRUE(tela);
    EXPECT_EQ(tela->objectName(), u"Movimento_Nfce_Auto");
    ScreenDriver d(tela);
    // The script's fuellings come after the stand-in's start (played twenty times as fast):
    // nozzle 1, then 3.
    const auto esperaAbastecimento = [&](int bico, int indice) {
        QDeadlineTimer prazo(90000);
        while (!prazo.hasExpired() &&
               conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Abastecimento WHERE Empresa = 1 AND Bico = ?"), {bico}) == 0)
            QThread::msleep(200);
        le(d, tela);
        return !d.get<QLabel>(QStringLiteral("lbl_automacao_valor_%1").arg(indice))->text().trimmed().isEmpty();
    };
    const QString emitido = QStringLiteral("SELECT COUNT(*) FROM SolicitacaoFuncaoNFe WHERE Empresa = 1 AND Hora2 IS NOT NULL AND Retorno LIKE ?");
    const auto esperaEmissoes = [&](int n) {
        QDeadlineTimer prazo(20000);
        while (!prazo.hasExpired() && conta(emitido, {QStringLiteral("100|@|%")}) < n) QThread::msleep(100);
        return conta(emitido, {QStringLiteral("100|@|%")});
    };

    // Cash.
    identifica(d);
    d.focus(QStringLiteral("txt_cliente")).enter();
    ASSERT_TRUE(esperaAbastecimento(1, 0)) << "no fuelling on nozzle 1";
    d.click(QStringLiteral("cmd_bico_0"));
    fecha(d, QStringLiteral("1 - Dinheiro"));
    auto rs = linhas();
    ASSERT_EQ(rs.count(), 1) << ui.todas().toStdString();
    EXPECT_EQ(rs.at(0, QStringLiteral("Forma de Pagamento")).toInt(), 1);
    // The NFC-e screen sells on its own ECF code, never on the automation screen's printer.
    const int ecf = rs.at(0, QStringLiteral("Codigo da Ecf")).toInt();
    EXPECT_EQ(ecf, conta(QStringLiteral("SELECT [Numero da Ecf] FROM Ecf WHERE Empresa = 1 AND Serie = ?"),
                         {QStringLiteral("BE050975610000054321")}));
    EXPECT_EQ(esperaEmissoes(1), 1) << ui.todas().toStdString();

    // Card.
    identifica(d);
    d.focus(QStringLiteral("txt_cliente")).enter();
    ASSERT_TRUE(esperaAbastecimento(3, 2)) << "no fuelling on nozzle 3";
    d.click(QStringLiteral("cmd_bico_2"));
    fecha(d, QStringLiteral("4 - Cartão de Crédito"));
    rs = linhas(QStringLiteral("[Forma de Pagamento] = 4"));
    ASSERT_EQ(rs.count(), 1) << ui.todas().toStdString();
    const int cupomCartao = rs.at(0, QStringLiteral("Numero do Cupom")).toInt();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cartao_Credito WHERE Empresa = 1 AND [Codigo da Ecf] = ?"), {ecf}), 1)
        << ui.todas().toStdString();
    EXPECT_EQ(esperaEmissoes(2), 2) << ui.todas().toStdString();
    const QString pedido =
        gConexao->AbreRecordset(QStringLiteral("SELECT Texto FROM SolicitacaoFuncaoNFe WHERE Empresa = 1 ORDER BY NSU DESC")).field(0).toString();
    for (const QString& campo : {QStringLiteral("\r\n113-000 = 4\r\n"), QStringLiteral("\r\n134-000 = %1\r\n").arg(ecf)})
        EXPECT_TRUE(pedido.contains(campo)) << pedido.toStdString();
    EXPECT_FALSE(pedido.contains(QStringLiteral("001-000 = 0000000000"))) << "the card's TEF identification";

    // The card sale cancelled: its lines cancelled, its fuelling back on nozzle 3.
    identifica(d);
    d.key(QStringLiteral("txt_cliente"), Qt::Key_F12);
    EXPECT_TRUE(ui.viu(QStringLiteral("Deseja cancelar o último cupom fiscal?"))) << ui.todas().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = ? AND [Numero do Cupom] = ?"
                                   " AND [Cupom Cancelado] = 1"),
                    {ecf, cupomCartao}),
              1)
        << ui.todas().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Abastecimento WHERE Empresa = 1 AND Bico = 3 AND Acerto = 0")), 1);
    le(d, tela);
    EXPECT_FALSE(d.get<QLabel>(QStringLiteral("lbl_automacao_valor_2"))->text().trimmed().isEmpty());

    // Leitura X.
    identifica(d);
    const QString antes = kvt::devices::FiscalPrinterSim::tape();
    d.menuBarItem(tela->findChild<QAction*>(QStringLiteral("mnuLeituraX")));
    EXPECT_TRUE(kvt::devices::FiscalPrinterSim::tape().mid(antes.size()).contains(QStringLiteral("LEITURA X")))
        << ui.todas().toStdString();

    ui.respostas.push_back({QStringLiteral("sair do Cupom Fiscal"), kvt::ui::vbYes});
    fechaTela(d);
    for (const char* erro : {"Não será possível integrar", "Não foi possível", "Erro"})
        EXPECT_FALSE(ui.viu(QString::fromUtf8(erro))) << ui.todas().toStdString();
    sai();
    automacao.kill();
    automacao.waitForFinished();
}

}  // namespace

namespace {

// The demo's credit customer buys on a note on the automation screen: the sale is billed (his
// fuelling note for the coupon's amount) and the gasoline's stock ("G ") loses the litres; a cash
// sale with change posts the sale's amount to the forecourt cash, not the cash handed over.
TEST_F(Estacao, AutomationScreenBillsTheCreditCustomersNoteAndPostsCashWithoutTheChange)
{
    entra();
    ligaBombas();
    auto estoque = [](const char* codigo) {
        return gConexao->ExecutaEscalar(QStringLiteral("SELECT Quantidade FROM Combustivel WHERE Empresa = 1 AND Codigo = ?"),
                                        {QString::fromLatin1(codigo)})
            .toCurrency();
    };
    const kvt::Currency gasolina = estoque("G "), alcool = estoque("A ");

    QWidget* tela = abreMovimento(QStringLiteral("Cupom Fiscal Automação"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    le(d, tela);
    identifica(d);
    ASSERT_TRUE(d.get<QWidget>(QStringLiteral("frmDados"))->isEnabled()) << ui.todas().toStdString();

    // 20 l of gasoline for customer 2 on a note.
    d.replace(QStringLiteral("txt_cliente"), QStringLiteral("2")).enter();
    d.click(QStringLiteral("cmd_bico_0"));
    fecha(d, QStringLiteral("5 - Nota Vinculada"));
    auto rs = linhas(QStringLiteral("[Forma de Pagamento] = 5"));
    ASSERT_EQ(rs.count(), 1) << ui.todas().toStdString();
    const int cupomNota = rs.at(0, QStringLiteral("Numero do Cupom")).toInt();
    EXPECT_EQ(gConexao
                  ->ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Nota_Abastecimento"
                                                  " WHERE Empresa = 1 AND [Codigo do Cliente] = 2 AND [Numero do Cupom] = ?"),
                                   {cupomNota})
                  .toCurrency(),
              kvt::Currency::parse(QStringLiteral("117.80")).value())
        << ui.todas().toStdString();
    EXPECT_EQ(estoque("G "), gasolina - kvt::Currency(20));

    // 10 l of ethanol, 38,90 paid with 50,00: the forecourt cash takes 38,90.
    identifica(d);
    d.replace(QStringLiteral("txt_cliente"), QStringLiteral("0")).enter();
    d.click(QStringLiteral("cmd_bico_2"));
    fecha(d, QStringLiteral("1 - Dinheiro"), QStringLiteral("50,00"));
    rs = linhas(QStringLiteral("[Forma de Pagamento] = 1"));
    ASSERT_EQ(rs.count(), 1) << ui.todas().toStdString();
    EXPECT_TRUE(kvt::devices::FiscalPrinterSim::tape().contains(QRegularExpression(QStringLiteral("TROCO R\\$ +11,10"))));
    EXPECT_EQ(gConexao
                  ->ExecutaEscalar(QStringLiteral("SELECT COALESCE(SUM(Valor), 0) FROM MovimentoCaixaPista WHERE Empresa = 1"
                                                  " AND Complemento = ?"),
                                   {QStringLiteral("CF:%1").arg(rs.at(0, QStringLiteral("Numero do Cupom")).toInt())})
                  .toCurrency(),
              kvt::Currency::parse(QStringLiteral("38.90")).value())
        << ui.todas().toStdString();
    EXPECT_EQ(estoque("A "), alcool - kvt::Currency(10));

    saiDaAutomacao(d);
    sai();
}

// A price agreement typed on its screen, from the menu, prices that customer's next sale: customer
// 2's gasoline on the automation screen, its coupon line at the agreed 5,5000 a litre instead of the
// pump's 5,89.
TEST_F(Estacao, APriceRuleTypedOnItsScreenPricesTheCustomersNextSale)
{
    entra("GERENCIA", "3333");
    QWidget* regras = abreMovimento(QStringLiteral("Desconto Personalizado"));
    ASSERT_TRUE(regras);
    ASSERT_EQ(regras->objectName(), u"movimento_desconto_personalizado");
    {
        ScreenDriver r(regras);
        r.key(Qt::Key_F2).typeHere(QStringLiteral("2")).enter().typeHere(QStringLiteral("5")).enter();
        ASSERT_EQ(r.focusedName(), QStringLiteral("txt_percentual_descontar")) << ui.todas().toStdString();
        r.enter().enter().typeHere(QStringLiteral("5.5"));
        r.key(Qt::Key_F11);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Desconto_Personalizado WHERE [Codigo do Cliente] = 2"
                                       " AND [Codigo do Produto] = 5 AND [Preco Fixo] = 5.5")),
                  1)
            << ui.todas().toStdString();
        fechaTela(r);
    }
    ligaBombas();
    QWidget* tela = abreMovimento(QStringLiteral("Cupom Fiscal Automação"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    le(d, tela);
    identifica(d);
    ASSERT_TRUE(d.get<QWidget>(QStringLiteral("frmDados"))->isEnabled()) << ui.todas().toStdString();
    // 20 l of gasoline for customer 2 on a note.
    d.replace(QStringLiteral("txt_cliente"), QStringLiteral("2")).enter();
    d.click(QStringLiteral("cmd_bico_0"));
    fecha(d, QStringLiteral("5 - Nota Vinculada"));
    const auto rs = linhas(QStringLiteral("[Forma de Pagamento] = 5"));
    ASSERT_EQ(rs.count(), 1) << ui.todas().toStdString();
    EXPECT_TRUE(ui.viu(QStringLiteral("Este cliente tem preço diferenciado."))) << ui.todas().toStdString();
    EXPECT_EQ(rs.at(0, QStringLiteral("Valor Total")).toCurrency(), kvt::Currency(110)) << ui.todas().toStdString();
    // The note is billed at the pump's price with the agreed discount of each litre beside it.
    EXPECT_EQ(gConexao
                  ->ExecutaEscalar(QStringLiteral("SELECT [Valor Desconto Unitario] FROM Movimento_Nota_Abastecimento"
                                                  " WHERE Empresa = 1 AND [Codigo do Cliente] = 2 AND [Numero do Cupom] = ?"),
                                   {rs.at(0, QStringLiteral("Numero do Cupom")).toInt()})
                  .toCurrency(),
              kvt::Currency::parse(QStringLiteral("0.39")).value());
    saiDaAutomacao(d);
    sai();
}

}  // namespace
