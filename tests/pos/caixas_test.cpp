// Several tills on one database and a till cut at any moment: a closing killed at each step of
// its print is settled once at the next start (the printer, the coupon's lines, the payments, the
// card sale, the cash entries and the TEF client agree); two tills with ECF 3 and 4 close coupons
// of the same numbers and a cancellation on one leaves the other's rows as they were; a fuelling
// is taken by one till only; the NFC-e numbers two tills hand over never repeat. The tills are
// forked children of the test, each with its own connection.

#include "caixas_fixture.h"
#include "pos_fixture.h"

#include "../devices/child_process.h"
#include "../pos_services/venda_fixture.h"
#include "devices/automacao_sim.h"
#include "devices/fiscal_printer_sim.h"
#include "devices/tef_sim.h"
#include "pos/cancelamento_venda.h"
#include "pos/fechamento_venda.h"
#include "pos/telas_venda.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/timer.h"
#include "shell/menu_personalizado.h"
#include "records/cAliquota.h"
#include "records/cCartaoCredito.h"
#include "records/cConfiguracao.h"
#include "records/cMovimentoAbastecimento.h"
#include "records/cNumeroNFCe.h"
#include "records/cTaxaCartao.h"
#include "support/portao_filhos.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::pos;
using kvt::devices::DocState;
using kvt::devices::FiscalPrinterSim;
using kvt::test::ScreenDriver;
namespace tef_sim = kvt::devices::tef_sim;

namespace {

// The child stops dead at the n-th step the printer records (tape or state, half or whole).
int gPassosAteMorte = 0;
void morreNoPasso(const char*)
{
    if (--gPassosAteMorte == 0) ::raise(SIGKILL);
}

// The child stops dead after the n-th database statement.
int gComandosAteMorte = 0;
void morreNoComando(bool)
{
    if (--gComandosAteMorte == 0) ::raise(SIGKILL);
}

// The child stops dead after the n-th statement of a transaction once the printer has closed the
// coupon (the tape holds its closing): inside the postings of the payment.
void morreNoPagamento(bool emTransacao)
{
    if (!emTransacao || !FiscalPrinterSim::tape().contains(QStringLiteral("\nECF-IF "))) return;
    if (--gComandosAteMorte == 0) ::raise(SIGKILL);
}

// The child stops dead at the first database statement once the printer has cancelled a coupon
// (the tape holds a cancellation beyond what it held when armed): its records not yet followed.
qsizetype gFitaAoArmar = -1;
void morreAposCancelamento(bool)
{
    if (gFitaAoArmar < 0 || !FiscalPrinterSim::tape().mid(gFitaAoArmar).contains(QStringLiteral("CUPOM FISCAL CANCELADO")))
        return;
    ::raise(SIGKILL);
}

// The child stops dead at the n-th database statement once the tape holds the coupon's closing,
// in a transaction or not (on a QUICK printer the TEF client ends the coupon itself).
int gAposFechamento = 0;
void morreAposFechamento(bool)
{
    if (!FiscalPrinterSim::tape().contains(QStringLiteral("\nECF-IF "))) return;
    if (--gAposFechamento == 0) ::raise(SIGKILL);
}

// The closing's OK clicked by a child that dies at the step or the payment's statement its test
// names (KVT_FILHO_PASSO, KVT_FILHO_COMANDO, KVT_FILHO_APOS_FECHAMENTO); a child that outlives them goes on unarmed.
void fechaMorrendo(ScreenDriver& d)
{
    gPassosAteMorte = qEnvironmentVariableIntValue("KVT_FILHO_PASSO");
    gComandosAteMorte = qEnvironmentVariableIntValue("KVT_FILHO_COMANDO");
    if (gPassosAteMorte > 0) FiscalPrinterSim::setCommitProbe(morreNoPasso);
    if (gComandosAteMorte > 0) kvt::db::cConexao::setStatementProbe(morreNoPagamento);
    gAposFechamento = qEnvironmentVariableIntValue("KVT_FILHO_APOS_FECHAMENTO");
    if (gAposFechamento > 0) kvt::db::cConexao::setStatementProbe(morreAposFechamento);
    d.click("cmd_ok2");
    FiscalPrinterSim::setCommitProbe(nullptr);
    kvt::db::cConexao::setStatementProbe(nullptr);
}

// Two tills told by the test when to take each step: a till says it reached a step by a file
// named after the step and its ECF in the folder the test names, and waits for the file of the
// step's name.
void chegou(const char* passo, int ecf)
{
    QFile f(qEnvironmentVariable("KVT_FILHO_PORTAO") + u'/' + QLatin1String(passo) + QString::number(ecf));
    f.open(QIODevice::WriteOnly);
}
void aguardaPortao(const char* passo)
{
    while (!QFile::exists(qEnvironmentVariable("KVT_FILHO_PORTAO") + u'/' + QLatin1String(passo))) ::usleep(2000);
}

// The typed-items screen's operator: one oil of 25,00 to the customer typed, closed with the form
// the test names, the till cut at the printer step or the statement the test names.
int fechaDigitada(kvt::test::ScriptedUi& ui, kvt::db::cConexao& con)
{
    auto t = std::make_unique<movimento_cupom_fiscal>();
    t->setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(t.get());
    Operador::identifica(d);
    d.focus("txt_cliente").replace("txt_cliente", qEnvironmentVariable("KVT_FILHO_CLIENTE"));
    d.focus("txt_produto").typeHere("10");
    d.focus("txt_quantidade").typeHere("1");
    if (conta(con, QStringLiteral("SELECT COUNT(*) FROM AberturaCaixa")) == 0)
        ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
    d.focus("txt_valor_total");
    d.key("txt_produto", Qt::Key_F10);
    const int forma = qEnvironmentVariableIntValue("KVT_FILHO_FORMA");
    d.choose("cbo_forma_pagamento", t->cbo_forma_pagamento->itemText(forma - 1));
    d.focus("txt_valor_recebido").replace("txt_valor_recebido", "25");
    if (FormaCheque(forma)) {
        d.focus("txt_numero_cheque").replace("txt_numero_cheque", "123456");
        d.focus("txt_telefone").replace("txt_telefone", "1133334444");
        ui.allowMessage("Coloque o cheque para ser autenticado");
    }
    fechaMorrendo(d);
    t->motor().fechamentoSilencioso = true;
    d.close();
    return ::testing::Test::HasFailure() ? 1 : 0;
}

// The typed-items screen's change of period 1 to the next: the till told to hold waits inside
// the change's first transaction, after its first statement, for the other till's change.
int mudaPeriodoDigitada(kvt::test::ScriptedUi& ui)
{
    auto t = std::make_unique<movimento_cupom_fiscal>();
    t->setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenDriver d(t.get());
    Operador::identifica(d);
    d.choose("cbo_periodo", "1");
    ui.expectMessage("Deseja realmente mudar para o próximo PERIODO?", kvt::ui::vbYes);
    if (qEnvironmentVariableIntValue("KVT_FILHO_SEGURA")) {
        kvt::db::cConexao::setStatementProbe(kvt::test::seguraNoPrimeiroComando);
        d.click("btnMudaPeriodo");
        kvt::db::cConexao::setStatementProbe(nullptr);
        EXPECT_TRUE(kvt::test::seguradoNoPrimeiroComando());
    } else {
        // The click reads the till's window first, outside the closing's transaction: read while
        // the other till is held, so both close the same period.
        kvt::test::rodaEnquantoSeguradoAposPrimeiroComando([&] { d.click("btnMudaPeriodo"); });
    }
    t->motor().fechamentoSilencioso = true;
    d.close();
    return ::testing::Test::HasFailure() ? 1 : 0;
}

// A till started by a test as a program of its own (this test program, run again): on the
// test's drive root ("fecha": the closing to be killed) or on a copy of it ("caixa": a till of
// its own printer, whose series names its ECF), on the test's database.
int filho()
{
    const QString modo = qEnvironmentVariable("KVT_FILHO_MODO");
    kvt::test::SetClock relogio{2024, 6, 15};
    kvt::test::ScriptedUi ui;
    std::unique_ptr<kvt::test::DriveRoot> propria;
    const bool caixaProprio = modo == u"caixa" || modo == u"disputa" || modo == u"periodo" || modo == u"turno";
    if (caixaProprio) {
        propria = std::make_unique<kvt::test::DriveRoot>();
        kvt::test::copyFolder(qEnvironmentVariable("KVT_FILHO_RAIZ"), propria->path());
    } else {
        kvt::paths::setRoot(qEnvironmentVariable("KVT_FILHO_RAIZ"));
        kvt::paths::setCurrentDir(QStringLiteral("C:\\"));
    }
    kvt::shell::setEncerramento([] {});
    ResetaVariaveisGlobais();
    gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
    gEmpresa = 1;
    gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
    gUsuario = 1;
    gNomeUsuario = QStringLiteral("DESENVOLVIMENTO");
    gNivelAcessoUsuario = 1;
    gDataDef = QDate(2024, 6, 15);
    kvt::Timer::setRealTicks(false);
    if (caixaProprio)
        kvt::profile::write(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Serie ECF"), qEnvironmentVariable("KVT_FILHO_SERIE"),
                            gArquivoIni);
    kvt::db::ConnectionSettings s;
    if (kvt::test::onPostgres()) {
        s = kvt::test::postgresSettings(qEnvironmentVariable("KVT_FILHO_BANCO"));
    } else {
        s.kind = QStringLiteral("ACCESS");
        s.file = qEnvironmentVariable("KVT_FILHO_BANCO");
    }
    kvt::db::cConexao con;
    if (!con.Conecta(s)) return 2;
    gConexao = &con;
    Operador op{ui, con};
    if (modo == u"digitada" || modo == u"periodo") {
        const int fim = modo == u"digitada" ? fechaDigitada(ui, con) : mudaPeriodoDigitada(ui);
        gConexao = nullptr;
        return fim;
    }
    if (modo == u"inicia") {
        // The till started again, cut once its start has had the printer cancel the coupon left open.
        gFitaAoArmar = FiscalPrinterSim::tape().size();
        kvt::db::cConexao::setStatementProbe(morreAposCancelamento);
    }
    auto t = Operador::abre();
    ScreenDriver d(t.get());
    kvt::db::cConexao::setStatementProbe(nullptr);
    if (modo == u"abastece") {
        // The nozzle's fuelling into the coupon, the till cut at the n-th statement from the click.
        Operador::identifica(d);
        for (int i = 0; i < 6; ++i) d.tick(t->TimerAutomacao);
        if (conta(con, QStringLiteral("SELECT COUNT(*) FROM AberturaCaixa")) == 0)
            ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
        gComandosAteMorte = qEnvironmentVariableIntValue("KVT_FILHO_COMANDO");
        kvt::db::cConexao::setStatementProbe(morreNoComando);
        d.click("cmd_bico_0");
        kvt::db::cConexao::setStatementProbe(nullptr);
    } else if (modo == u"disputa") {
        // Both tills at one fuelling's nozzle at once; the loser is told and sells an oil; then
        // both close in cash at once.
        const int ecf = t->motor().cfg.numeroEcf;
        Operador::identifica(d);
        for (int i = 0; i < 6; ++i) d.tick(t->TimerAutomacao);
        ui.allowMessage("Este abastecimento já foi vendido!");
        chegou("pronto", ecf);
        aguardaPortao("bico");
        d.click("cmd_bico_0");
        const bool minha = conta(con, QStringLiteral("SELECT COUNT(*) FROM Movimento_Abastecimento WHERE Bico = 1 AND Acerto = 1"
                                                     " AND [Codigo da Ecf] = %1").arg(ecf)) == 1;
        if (!minha) {
            if (!ui.lastMessage().contains(QStringLiteral("já foi vendido"))) return 4;
            op.vende(d);
        }
        Operador::paga(d, 1, QString());
        chegou("vendido", ecf);
        aguardaPortao("fecha");
        d.click("cmd_ok2");
    } else if (modo == u"turno") {
        // The move to the next shift; the till told to hold waits inside it, after its first
        // statement, for the other till's move.
        Operador::identifica(d);
        ui.expectMessage("Deseja realmente mudar o período do caixa atual para o próximo", kvt::ui::vbYes);
        if (qEnvironmentVariableIntValue("KVT_FILHO_SEGURA")) {
            kvt::db::cConexao::setStatementProbe(kvt::test::seguraNoPrimeiroComando);
            d.menu(t->mnuFuncao, t->mnuMudaProximoTurno);
            kvt::db::cConexao::setStatementProbe(nullptr);
            EXPECT_TRUE(kvt::test::seguradoNoPrimeiroComando());
        } else {
            kvt::test::rodaEnquantoSegurado([&] { d.menu(t->mnuFuncao, t->mnuMudaProximoTurno); });
        }
    } else if (modo == u"inicia") {
        // The start ran whole (nothing was left open to cancel).
    } else if (modo == u"fecha") {
        Operador::identifica(d);
        op.vende(d, qEnvironmentVariable("KVT_FILHO_CLIENTE"));
        Operador::paga(d, qEnvironmentVariableIntValue("KVT_FILHO_FORMA"));
        fechaMorrendo(d);
    } else {
        // Coupons 1 in cash, 2 by card, 3 in cash; or, for a customer, the forms named.
        const QString cliente = qEnvironmentVariable("KVT_FILHO_CLIENTE", QStringLiteral("0"));
        QList<int> formas{1, 4, 1};
        if (qEnvironmentVariableIsSet("KVT_FILHO_FORMAS")) {
            formas.clear();
            for (const QString& f : qEnvironmentVariable("KVT_FILHO_FORMAS").split(u',')) formas << f.toInt();
        }
        op.fecha(d, formas, cliente);
        if (qEnvironmentVariableIntValue("KVT_FILHO_CANCELA")) {
            // The other till has paid its coupons.
            while (conta(con, QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = 3"
                                             " AND [Forma de Pagamento] <> 0")) < formas.size())
                ::usleep(50000);
            op.cancelaUltimo(d);
        }
        if (qEnvironmentVariableIntValue("KVT_FILHO_CANCELA") && cliente == u"0") {
            op.fecha(d, {4});
            op.cancelaUltimo(d);
            const auto chamadas = tef_sim::chamadas();
            if (std::none_of(chamadas.begin(), chamadas.end(),
                             [](const tef_sim::ChamadaTef& x) { return x.operacao == u"CancelaTransacao"; }))
                return 3;
        }
    }
    t->motor().fechamentoSilencioso = true;
    d.close();
    gConexao = nullptr;
    return ::testing::Test::HasFailure() ? 1 : 0;
}

}  // namespace

int filhoDasCaixas() { return filho(); }

namespace {

// The same till run as a program of its own (the tills of several tills at once).
TEST(CaixaFilho, Executa)
{
    if (qEnvironmentVariable("KVT_FILHO_MODO").isEmpty()) GTEST_SKIP() << "only as a till started by a test";
    const int fim = filho();
    std::fflush(nullptr);
    ::_exit(fim);
}

// A closing by cash, by card and by note killed at each step the printer records while it closes
// the coupon. After the restart: the coupon the printer closed carries its payment, its card sale,
// its card or cash entry or note, the card made final; a coupon the printer never closed for the
// sale has its card undone and none of these (the start closes it in cash, as it closes any
// coupon left open). A second restart changes nothing.
TEST_F(CaixasTest, ClosingKilledAtEachStepIsSettledOnceAtTheNextStart)
{
    for (const Caso& c : kCasos)
        for (int passo = 1; passo < 40; ++passo) {
            SCOPED_TRACE(std::string(c.nome) + " killed at printer step " + std::to_string(passo));
            if (!corta(c, "KVT_FILHO_PASSO", passo, true)) break;
        }
}

// The same closings killed after each statement of the database transactions that follow the
// printer's closing (the payment, card sale, entries and note in one): the next start writes
// them once from the marker, as if no statement of the cut transaction had run.
TEST_F(CaixasTest, ClosingKilledInsideItsPaymentTransactionIsWrittenOnceAtTheNextStart)
{
    for (const Caso& c : kCasos) {
        int cortes = 0;
        for (int comando = 1; comando < 200; ++comando) {
            SCOPED_TRACE(std::string(c.nome) + " killed after statement " + std::to_string(comando) + " of its transactions");
            if (!corta(c, "KVT_FILHO_COMANDO", comando, false)) break;
            ++cortes;
        }
        EXPECT_GT(cortes, 3) << c.nome;
    }
}

// The typed-items screen's closings on the two printers only it drives (Mecaf, Schalter), by cash,
// card and note, killed at each step the printer records and after each statement of the payment's
// transaction: the next start settles them from the printer's status and counters as above.
TEST_F(CaixasTest, TypedItemsClosingOnMecafAndSchalterKilledAtEachStepIsSettledOnce)
{
    ini("Tipo de Venda", "CUPOM FISCAL");
    db->ExecutaSQL("UPDATE Cliente SET [Codigo do Convenio] = 1");
    digitada_ = true;
    for (const char* marca : {"MECAF", "SCHALTER"}) {
        ini("Impressora Fiscal", marca);
        schalter_ = std::strcmp(marca, "SCHALTER") == 0;
        for (const Caso& c : kCasos) {
            for (int passo = 1; passo < 40; ++passo) {
                SCOPED_TRACE(std::string(marca) + " " + c.nome + " killed at printer step " + std::to_string(passo));
                if (!corta(c, "KVT_FILHO_PASSO", passo, true)) break;
            }
            int cortes = 0;
            for (int comando = 1; comando < 200; ++comando) {
                SCOPED_TRACE(std::string(marca) + " " + c.nome + " killed after statement " + std::to_string(comando));
                if (!corta(c, "KVT_FILHO_COMANDO", comando, false)) break;
                ++cortes;
            }
            EXPECT_GT(cortes, 0) << marca << " " << c.nome;
        }
    }
}

// A nozzle's fuelling sold into a coupon, the till killed after each statement from the click to
// the coupon's number on the fuelling. After the restart the fuelling is either back on its nozzle
// unpaid with no item naming it on the database or the printer, or taken by the one coupon whose
// item names it, or (cut after the printer printed its item and before the item's line went in)
// taken by the coupon the printer printed it on; never left taken with no coupon, never
// printed and unpaid. A second restart changes nothing.
TEST_F(CaixasTest, TillKilledWhileSellingAFuellingGivesItBackOrKeepsItWithItsCoupon)
{
    ini("Tipo de Venda", "AUTOMACAO");
    kvt::devices::AutomacaoSimulada sim(db.con(), 1);
    ASSERT_TRUE(sim.configuraBicos(8, kvt::test::M("1000")));
    const QTime hora(9, 30, 0);
    const QString doAbastecimento = QStringLiteral("SELECT %1 FROM Movimento_Abastecimento WHERE Empresa = 1 AND Bico = 1");
    const QString nomeado = QStringLiteral("FROM Movimento_Cupom_Fiscal WHERE Nome LIKE '15/06/2024-09:30:00-1-%'"
                                           " AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0");
    bool vendeuInteiro = false;
    int devolvidos = 0, mantidos = 0, impressos = 0;
    for (int comando = 1; comando < 400 && !vendeuInteiro; ++comando) {
        SCOPED_TRACE("killed after statement " + std::to_string(comando));
        db->ExecutaSQL("DELETE FROM Movimento_Abastecimento");
        db->ExecutaSQL("DELETE FROM Movimento_Cupom_Fiscal");
        db->ExecutaSQL("DELETE FROM MovimentoCaixaPista");   // the cash entries of the coupons closed at the start
        kvt::devices::AbastecimentoSimulado a;
        a.bico = 1;
        a.fim = QDateTime(QDate(2024, 6, 15), hora);
        a.litros = kvt::test::M("10");
        a.precoUnitario = kvt::test::M("5.899");
        a.produto = 20;
        a.funcionario = 7;
        ASSERT_TRUE(sim.abastece(a));
        const QString fitaAntes = FiscalPrinterSim::tape();
        auto filho = vendeAbastecimentoMorrendo(comando);
        ASSERT_TRUE(filho->waitForFinished(120000));
        if (filho->exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(filho->exitCode(), 0) << filho->readAll().toStdString();
            vendeuInteiro = true;
        }
        for (int vez = 0; vez < (vendeuInteiro ? 1 : 2); ++vez) {
            if (!vendeuInteiro) reinicia();
            const int acerto = conta(doAbastecimento.arg("Acerto"));
            const int cupom = conta(doAbastecimento.arg("[Numero do Cupom]"));
            const int linhas = conta(QStringLiteral("SELECT COUNT(*) ") + nomeado);
            EXPECT_LE(linhas, 1);
            // The fuelling's item on the printer's tape: 10 litres of the fuel, once at most.
            const QString fita = FiscalPrinterSim::tape().mid(fitaAntes.size());
            const int naFita = int(fita.count(QStringLiteral("10,000")));
            EXPECT_LE(naFita, 1) << fita.toStdString();
            if (vez == 0) ++(acerto == 0 ? devolvidos : linhas == 0 ? impressos : mantidos);
            if (acerto == 0) {
                EXPECT_EQ(cupom, 0);
                EXPECT_EQ(linhas, 0);
                EXPECT_EQ(naFita, 0) << fita.toStdString();
            } else if (linhas == 0) {
                // Printed and cut before its line: sold on the coupon the printer printed it on.
                EXPECT_EQ(naFita, 1) << fita.toStdString();
                EXPECT_TRUE(fita.contains(QStringLiteral("COO:%1").arg(cupom, 6, 10, QLatin1Char('0')))) << fita.toStdString();
                EXPECT_EQ(conta(doAbastecimento.arg("[Codigo da Ecf]")), 3);
            } else {
                EXPECT_EQ(linhas, 1);
                EXPECT_EQ(cupom, conta(QStringLiteral("SELECT [Numero do Cupom] ") + nomeado));
                EXPECT_EQ(conta(doAbastecimento.arg("[Codigo da Ecf]")), 3);
            }
        }
        // The cut coupon is closed by the start; the next cut starts on a free printer.
        if (!vendeuInteiro) {
            EXPECT_EQ(impressora.state(), DocState::Idle);
        }
    }
    EXPECT_TRUE(vendeuInteiro);
    // Cuts before the item's line went in gave it back; cuts after it kept it with its coupon.
    EXPECT_GT(devolvidos, 0);
    EXPECT_GT(mantidos, 1);
    EXPECT_GT(impressos, 0);
}

// The database refuses the line of a fuelling's item once the printer has printed it: the fuelling
// is sold on the coupon the printer holds it on and is offered no more (no second line, no second
// print), on this start and the next.
TEST_F(CaixasTest, FuellingPrintedWhoseLineTheDatabaseRefusesStaysWithItsCoupon)
{
    ini("Tipo de Venda", "AUTOMACAO");
    kvt::devices::AutomacaoSimulada sim(db.con(), 1);
    ASSERT_TRUE(sim.configuraBicos(8, kvt::test::M("1000")));
    kvt::devices::AbastecimentoSimulado a;
    a.bico = 1;
    a.fim = QDateTime(QDate(2024, 6, 15), QTime(9, 30, 0));
    a.litros = kvt::test::M("10");
    a.precoUnitario = kvt::test::M("5.899");
    a.produto = 20;
    a.funcionario = 7;
    ASSERT_TRUE(sim.abastece(a));
    kvt::test::RecusaDoBanco recusa(db.con(), QStringLiteral("movimento_cupom_fiscal"));
    const QString fitaAntes = FiscalPrinterSim::tape();
    const QString doAbastecimento = QStringLiteral("SELECT %1 FROM Movimento_Abastecimento WHERE Empresa = 1 AND Bico = 1");
    auto t = Operador::abre();
    ScreenDriver d(t.get());
    Operador::identifica(d);
    for (int i = 0; i < 6; ++i) d.tick(t->TimerAutomacao);
    ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
    ui.expectMessage("Não foi possível incluir o cupom fiscal.");
    d.click("cmd_bico_0");
    const int coo = impressora.coo();
    EXPECT_NE(impressora.state(), DocState::Idle);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal"), 0);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez == 0 ? "after the refusal" : "after the next start");
        EXPECT_EQ(conta(doAbastecimento.arg("Acerto")), 1);
        EXPECT_EQ(conta(doAbastecimento.arg("[Numero do Cupom]")), coo);
        EXPECT_EQ(conta(doAbastecimento.arg("[Codigo da Ecf]")), 3);
        const QString fita = FiscalPrinterSim::tape().mid(fitaAntes.size());
        EXPECT_EQ(fita.count(QStringLiteral("10,000")), 1) << fita.toStdString();
        if (vez == 0) {
            // A second click on its nozzle is told that it is sold.
            ui.expectMessage("Este abastecimento já foi vendido!");
            d.click("cmd_bico_0");
            EXPECT_EQ(FiscalPrinterSim::tape().mid(fitaAntes.size()).count(QStringLiteral("10,000")), 1);
            t->motor().fechamentoSilencioso = true;
            d.close();
            recusa.retira();
            reinicia();
        }
    }
}

// The tills of the tests below: ECF 3 (printer BE0001) and ECF 4 (printer BE0002) on one database.
class DoisCaixasTest : public CaixasTest {
protected:
    static QStringList linhas(kvt::db::cConexao& c, const QString& sql)
    {
        QStringList out;
        auto rs = c.AbreRecordset(sql);
        for (int i = 0; i < rs.count(); ++i) {
            QStringList campos;
            for (int j = 0; j < rs.fieldNames().size(); ++j) campos << rs.at(i, j).toString();
            out << campos.join(u'|');
        }
        return out;
    }
    // Tills 3 and 4, each of its own printer, doing `modo` at once: till 3 held inside it until
    // till 4, doing it meanwhile, waits for it or is done. Both must end well.
    void rodaUmSegurado(const char* modo)
    {
        kvt::test::PortaoFilhos portao;
        auto caixa = [&](const char* serie, bool segura) {
            return iniciaFilho({{"KVT_FILHO_MODO", QString::fromLatin1(modo)},
                                {"KVT_FILHO_RAIZ", root.path()},
                                {"KVT_FILHO_BANCO", banco()},
                                {"KVT_BANCO_FILHO", banco()},
                                {"KVT_FILHO_SERIE", QString::fromLatin1(serie)},
                                {"KVT_FILHO_SEGURA", segura ? QStringLiteral("1") : QStringLiteral("0")}});
        };
        auto tres = caixa("BE0001", true);
        auto quatro = caixa("BE0002", false);
        for (QProcess* p : {tres.get(), quatro.get()}) {
            ASSERT_TRUE(terminou(*p, 300000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
        }
    }
    // What a till's sales left: its coupon lines, card sales, cash entries.
    QStringList doCaixa(int ecf)
    {
        kvt::db::cConexao& c = *db.operator->();
        return linhas(c, QStringLiteral("SELECT [Numero do Cupom], Ordem, [Forma de Pagamento], [Valor Recebido], [Cupom Cancelado]"
                                        " FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = %1 ORDER BY 1, 2").arg(ecf)) +
               linhas(c, QStringLiteral("SELECT Documento, Valor, [Numero do Movimento do Caixa] FROM Movimento_Cartao_Credito"
                                        " WHERE [Codigo da Ecf] = %1 ORDER BY 1").arg(ecf)) +
               linhas(c, QStringLiteral("SELECT [Numero do Movimento], Valor, Complemento, [Numero do Documento], Origem"
                                        " FROM MovimentoCaixaPista WHERE [Codigo da Ecf] = %1 AND Origem <> 1 ORDER BY 1").arg(ecf));
    }
};

// Each till closes coupon 1 in cash, coupon 2 by card and coupon 3 in cash, both at once, on
// printers that give both the same numbers; then ECF 4 cancels its coupon 3 (cash) and, after a
// coupon 4 by card, that one too (the card cancelled with the TEF client): each cancellation
// takes back its own till's entries and card sale, and every row of ECF 3 stays as it was.
TEST_F(DoisCaixasTest, CancellationOnOneTillLeavesTheOtherTillsRowsAsTheyWere)
{
    auto tres = iniciaFilho({{"KVT_FILHO_MODO", QStringLiteral("caixa")},
                             {"KVT_FILHO_RAIZ", root.path()},
                             {"KVT_FILHO_BANCO", banco()},
                             {"KVT_FILHO_SERIE", QStringLiteral("BE0001")}});
    // The island's cash is opened by the first till's first sale (its operator answers the
    // question); the second till starts once it is open and finds it, so neither script depends
    // on which till sells first.
    QElapsedTimer aberto;
    aberto.start();
    while (conta(QStringLiteral("SELECT COUNT(*) FROM AberturaCaixa")) == 0 && aberto.elapsed() < 120000)
        tres->waitForFinished(50);
    auto quatro = iniciaFilho({{"KVT_FILHO_MODO", QStringLiteral("caixa")},
                               {"KVT_FILHO_RAIZ", root.path()},
                               {"KVT_FILHO_BANCO", banco()},
                               {"KVT_FILHO_SERIE", QStringLiteral("BE0002")},
                               {"KVT_FILHO_CANCELA", QStringLiteral("1")}});
    ASSERT_TRUE(terminou(*tres, 300000));
    EXPECT_EQ(tres->exitCode(), 0) << tres->readAll().toStdString();
    const QStringList antes = doCaixa(3);
    ASSERT_TRUE(terminou(*quatro, 300000));
    EXPECT_EQ(quatro->exitCode(), 0) << quatro->readAll().toStdString();

    // ECF 3 as its own sales left it: three paid coupons, one card sale, its cash and card entries.
    EXPECT_EQ(doCaixa(3), antes);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = 3 AND [Cupom Cancelado] = 0"
                    " AND [Forma de Pagamento] <> 0"),
              3);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cartao_Credito WHERE [Codigo da Ecf] = 3"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE [Codigo da Ecf] = 3 AND Origem IN (2, 8)"), 3);
    // Both printers gave the same numbers.
    EXPECT_EQ(linhas(*db.operator->(), "SELECT DISTINCT [Numero do Cupom] FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = 3"),
              linhas(*db.operator->(), "SELECT DISTINCT [Numero do Cupom] FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = 4"
                                       " AND [Numero do Cupom] <= (SELECT MAX([Numero do Cupom]) FROM Movimento_Cupom_Fiscal"
                                       " WHERE [Codigo da Ecf] = 3)"));
    // ECF 4: two coupons cancelled with their cash entry and card sale; the first two kept.
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT [Numero do Cupom]) FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = 4"
                    " AND [Cupom Cancelado] = 1"),
              2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cartao_Credito WHERE [Codigo da Ecf] = 4"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE [Codigo da Ecf] = 4 AND Origem IN (2, 8)"), 2);
}

// Both tills sell coupon 1 (one oil, item 1) to one customer on note, on one day and period, at
// once: each keeps its note (the numbers carry the till's ECF) with its own cash entry; ECF 4
// cancels its coupon and takes back its own note only.
TEST_F(DoisCaixasTest, NotesOfTwoTillsForCouponsOfOneNumberAreKeptApart)
{
    auto inicia = [&](const char* serie, const char* cancela) {
        return iniciaFilho({{"KVT_FILHO_MODO", QStringLiteral("caixa")},
                            {"KVT_FILHO_RAIZ", root.path()},
                            {"KVT_FILHO_BANCO", banco()},
                            {"KVT_FILHO_SERIE", QString::fromLatin1(serie)},
                            {"KVT_FILHO_CLIENTE", QStringLiteral("500")},
                            {"KVT_FILHO_FORMAS", QStringLiteral("5")},
                            {"KVT_FILHO_CANCELA", QString::fromLatin1(cancela)}});
    };
    auto tres = inicia("BE0001", "0");
    QElapsedTimer aberto;
    aberto.start();
    while (conta(QStringLiteral("SELECT COUNT(*) FROM AberturaCaixa")) == 0 && aberto.elapsed() < 120000)
        tres->waitForFinished(50);
    auto quatro = inicia("BE0002", "1");
    ASSERT_TRUE(terminou(*tres, 300000));
    EXPECT_EQ(tres->exitCode(), 0) << tres->readAll().toStdString();
    ASSERT_TRUE(terminou(*quatro, 300000));
    EXPECT_EQ(quatro->exitCode(), 0) << quatro->readAll().toStdString();

    kvt::db::cConexao& c = *db.operator->();
    // ECF 3's note as its sale wrote it, paired with its entry; ECF 4's gone with its entry.
    EXPECT_EQ(linhas(c, "SELECT [Numero da Nota], [Codigo da Ecf], [Numero do Cupom], Ordem FROM Movimento_Nota_Abastecimento"),
              QStringList{QStringLiteral("300000101|3|1|1")});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista m JOIN Movimento_Nota_Abastecimento n"
                    " ON n.[Numero do Movimento Caixa] = m.[Numero do Movimento] AND m.Data = n.[Data do Abastecimento]"
                    " WHERE m.Origem = 3 AND m.[Codigo da Ecf] = 3"),
              1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 3 AND [Codigo da Ecf] = 4"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = 4 AND [Cupom Cancelado] = 1"
                    " AND [Numero do Cupom] = 1"),
              1);
}

// Both tills click the same fuelling's nozzle at the same moment, through their screens: one sells
// it (one coupon line names it, of that till's ECF), the other is told and prints nothing of it;
// then both close their coupons in cash at the same moment, each with its own payment and cash
// entry.
TEST_F(DoisCaixasTest, BothScreensClickOneFuellingAndCloseAtOnce)
{
    ini("Tipo de Venda", "AUTOMACAO");
    kvt::devices::AutomacaoSimulada sim(db.con(), 1);
    ASSERT_TRUE(sim.configuraBicos(8, kvt::test::M("1000")));
    kvt::devices::AbastecimentoSimulado a;
    a.bico = 1;
    a.fim = QDateTime(QDate(2024, 6, 15), QTime(9, 30));
    a.litros = kvt::test::M("10");
    a.precoUnitario = kvt::test::M("5.899");
    a.produto = 20;
    a.funcionario = 7;
    ASSERT_TRUE(sim.abastece(a));
    // The island's cash opened by a sale of ECF 3 first, so neither till is asked for it; the
    // sale itself is taken away (the tills start on fresh printers again).
    auto abre = iniciaFilho({{"KVT_FILHO_MODO", QStringLiteral("caixa")},
                             {"KVT_FILHO_RAIZ", root.path()},
                             {"KVT_FILHO_BANCO", banco()},
                             {"KVT_FILHO_SERIE", QStringLiteral("BE0001")},
                             {"KVT_FILHO_FORMAS", QStringLiteral("1")}});
    ASSERT_TRUE(terminou(*abre, 120000));
    ASSERT_EQ(abre->exitCode(), 0) << abre->readAll().toStdString();
    for (const char* tabela : {"Movimento_Cupom_Fiscal", "Movimento_Cupom_Fiscal_Item", "MovimentoCaixaPista",
                               "Movimento_Lubrificante"})
        db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));

    QTemporaryDir portao;
    auto inicia = [&](const char* serie) {
        return iniciaFilho({{"KVT_FILHO_MODO", QStringLiteral("disputa")},
                            {"KVT_FILHO_RAIZ", root.path()},
                            {"KVT_FILHO_BANCO", banco()},
                            {"KVT_FILHO_SERIE", QString::fromLatin1(serie)},
                            {"KVT_FILHO_PORTAO", portao.path()}});
    };
    auto tres = inicia("BE0001"), quatro = inicia("BE0002");
    auto abrePortao = [&](const char* chegada, const char* passo) {
        QElapsedTimer espera;
        espera.start();
        for (const char* ecf : {"3", "4"})
            while (!QFile::exists(portao.filePath(QLatin1String(chegada) + QLatin1String(ecf))) && espera.elapsed() < 120000)
                tres->waitForFinished(5);
        QFile f(portao.filePath(QLatin1String(passo)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    abrePortao("pronto", "bico");
    abrePortao("vendido", "fecha");
    ASSERT_TRUE(terminou(*tres, 120000));
    EXPECT_EQ(tres->exitCode(), 0) << tres->readAll().toStdString();
    ASSERT_TRUE(terminou(*quatro, 120000));
    EXPECT_EQ(quatro->exitCode(), 0) << quatro->readAll().toStdString();

    const int dono = conta("SELECT [Codigo da Ecf] FROM Movimento_Abastecimento WHERE Bico = 1 AND Acerto = 1");
    ASSERT_TRUE(dono == 3 || dono == 4) << dono;
    const QString nomeado = QStringLiteral("FROM Movimento_Cupom_Fiscal WHERE Nome LIKE '15/06/2024-09:30:00-1-%'");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) ") + nomeado), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT [Codigo da Ecf] ") + nomeado), dono);
    EXPECT_EQ(conta(QStringLiteral("SELECT [Numero do Cupom] ") + nomeado),
              conta("SELECT [Numero do Cupom] FROM Movimento_Abastecimento WHERE Bico = 1"));
    // Each till's raced coupon paid in cash with its cash entry: the fuelling's 58,99 and the oil's 25,00.
    for (int ecf : {3, 4}) {
        SCOPED_TRACE(ecf);
        const QString valor = ecf == dono ? QStringLiteral("58.99") : QStringLiteral("25");
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Codigo da Ecf] = %1"
                                       " AND [Forma de Pagamento] = 1 AND [Valor Recebido] = %2").arg(ecf).arg(valor)),
                  1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE [Codigo da Ecf] = %1 AND Origem = 8"
                                       " AND Valor = %2").arg(ecf).arg(valor)),
                  1);
    }
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE [Forma de Pagamento] = 0"), 0);
}

TEST_F(DoisCaixasTest, OneFuellingIsTakenByOneTillOnly)
{
    constexpr int kAbastecimentos = 40;
    for (int i = 0; i < kAbastecimentos; ++i) {
        cMovimentoAbastecimento a;
        a.Empresa = 1;
        a.Bico = 1;
        a.Data = QDate(2024, 6, 15);
        a.Hora = QTime(8, 0).addSecs(i * 60);
        a.CodigoProduto = 20;
        a.Quantidade = Currency(10);
        a.ValorTotal = Currency(49);
        ASSERT_TRUE(a.Incluir());
    }
    kvt::test::StartGate portao;
    auto toma = [&](int ecf) {
        return kvt::test::startChild([&, ecf] {
            auto con = db.another();
            gConexao = con.get();
            portao.wait();
            for (int i = 0; i < kAbastecimentos; ++i) {
                cMovimentoAbastecimento a;
                a.Tomar(1, QDate(2024, 6, 15), QTime(8, 0).addSecs(i * 60), 1, ecf, QStringLiteral("CF"));
            }
            return 0;
        });
    };
    const pid_t tres = toma(3), quatro = toma(4);
    portao.open();
    EXPECT_EQ(kvt::test::waitChild(tres).code, 0);
    EXPECT_EQ(kvt::test::waitChild(quatro).code, 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Abastecimento WHERE Acerto = 1 AND [Codigo da Ecf] IN (3, 4)"),
              kAbastecimentos);
    // A fuelling taken by the other till is refused here and stays the other's.
    cMovimentoAbastecimento a;
    const int dono = db->ExecutaEscalar("SELECT [Codigo da Ecf] FROM Movimento_Abastecimento WHERE Hora = '08:00:00'").toInt();
    EXPECT_FALSE(a.Tomar(1, QDate(2024, 6, 15), QTime(8, 0), 1, dono == 3 ? 4 : 3, QStringLiteral("CF")));
    EXPECT_FALSE(a.Devolver(1, QDate(2024, 6, 15), QTime(8, 0), 1, dono == 3 ? 4 : 3));
    EXPECT_EQ(db->ExecutaEscalar("SELECT [Codigo da Ecf] FROM Movimento_Abastecimento WHERE Hora = '08:00:00'").toInt(), dono);
}

// Two tills taking 50 NFC-e numbers each, at once: 100 numbers, all distinct, one after another.
// Two typed-items tills close period 1 at once, one held inside the closing record's write: the
// other waits for it and then replaces its record; neither is refused, and the window moves on.
// Two tills move to the next shift at once, one held inside its move once it read the window:
// the other goes on from the window the first stored, and the window is two shifts on.
TEST_F(DoisCaixasTest, TwoTillsMovingToTheNextShiftAtOnceEachMoveItOnce)
{
    rodaUmSegurado("turno");
    // The station's one period a day: each move is to the next day's first.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM LiberacaoDigitacao WHERE Empresa = 1 AND [Tipo do Movimento] = 2"
                                                " AND [Data Inicial] = ? AND [Periodo Inicial] = '1'"),
                                 {QDate(2024, 6, 17)})
                  .toInt(),
              1);
}

TEST_F(DoisCaixasTest, TwoTypedItemsTillsClosingOnePeriodAtOnceReplaceItsRecordInTurn)
{
    rodaUmSegurado("periodo");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Fechamento_Caixa WHERE Empresa = 1 AND Periodo = 1"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Fechamento_Caixa"), 1);
    // The station's one period a day: the next is the next day's first.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM LiberacaoDigitacao WHERE Empresa = 1 AND [Tipo do Movimento] = 2"
                                                " AND [Data Inicial] = ? AND [Periodo Inicial] = '1' AND [Periodo Final] = '1'"),
                                 {QDate(2024, 6, 16)})
                  .toInt(),
              1);
}

TEST_F(DoisCaixasTest, NfceNumbersOfTwoTillsNeverRepeat)
{
    constexpr int kNumeros = 50;
    kvt::test::StartGate portao;
    auto numera = [&] {
        return kvt::test::startChild([&] {
            auto con = db.another();
            gConexao = con.get();
            portao.wait();
            for (int i = 0; i < kNumeros; ++i) {
                kvt::db::Transacao t(*con);
                cNumeroNFCe n;
                if (n.Tomar(1) <= 0 || !t.Confirma()) return 1;
            }
            return 0;
        });
    };
    const pid_t um = numera(), outro = numera();
    portao.open();
    EXPECT_EQ(kvt::test::waitChild(um).code, 0);
    EXPECT_EQ(kvt::test::waitChild(outro).code, 0);
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT Numero) FROM Numero_NFCe WHERE Empresa = 1"), 2 * kNumeros);
    EXPECT_EQ(conta("SELECT MAX(Numero) FROM Numero_NFCe WHERE Empresa = 1"), 2 * kNumeros);
}

}  // namespace
