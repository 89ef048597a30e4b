// The pump controller link over a pseudo-terminal: the requests byte for byte, the readings
// stored per nozzle, the repeated run, busy and silent nozzles, garbled replies, the nozzle-state
// path, the status test and a missing port. The controller is the automation stand-in's serial
// face, answering from a thread of its own as a device does.

#include "bombas_fixture.h"

#include "devices/automacao_serial.h"
#include "devices/bematech.h"
#include "devices/fiscal_printer_sim.h"
#include "platform/timer.h"
#include "fiscal/kvt_fiscal.h"
#include "pumps/movimento_bomba.h"
#include "records/cFechamentoCaixa.h"
#include "records/cSituacaoBico.h"
#include "shell/frm_preview.h"
#include "support/golden.h"
#include "support/screen_driver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace {

using kvt::devices::ControladorSerialSimulado;
using kvt::pumps::movimento_bomba;
using kvt::test::BombasTest;
using kvt::test::litros;
using kvt::test::ScreenDriver;
using Resposta = ControladorSerialSimulado::Resposta;
namespace ui = kvt::ui;

// The stand-in's controller on COM2, running in its own thread while the screen talks to it.
class Concentrador {
public:
    // The totals are set while the controller still belongs to the constructing thread. Anything
    // else a test wants to prepare, such as scripted replies, also has to be done before liga()
    // hands the object to its own thread.
    explicit Concentrador(std::initializer_list<std::pair<int, const char*>> encerrantes)
    {
        for (const auto& [bico, valor] : encerrantes) c.setEncerrante(bico, litros(valor));
    }
    ~Concentrador() { para(); }
    // The port is opened before the move, so a failure is reported from the test's thread and the
    // controller thread is never started. The assertion leaves only this function: the calling
    // test goes on unless it checks for itself.
    void liga()
    {
        QString erro;
        ASSERT_TRUE(c.abre(2, &erro)) << erro.toStdString();
        c.moveToThread(&linha_);
        linha_.start();
    }
    // Stopping takes three steps in order. A QObject can only be pushed to another thread from the
    // thread it lives in, so the move back to the main thread runs inside linha_, and the blocking
    // call waits until it is done. Only then is the event loop ended and the thread joined. A
    // second call returns at once, which lets pedidos() and the destructor both use it. Calling it
    // from linha_ itself would deadlock.
    void para()
    {
        if (!linha_.isRunning()) return;
        QThread* principal = QCoreApplication::instance()->thread();
        QMetaObject::invokeMethod(&c, [this, principal] { c.moveToThread(principal); }, Qt::BlockingQueuedConnection);
        linha_.quit();
        linha_.wait();
    }
    // The requests the controller received.
    QStringList pedidos()
    {
        // The transcript is written on the controller's thread, so that thread is stopped before
        // it is read. This makes pedidos() a final step: the controller no longer answers
        // afterwards, and a test that needs a second run must ask for the requests after it.
        para();
        return c.transcricao().filter(QRegularExpression(QStringLiteral("^> ")));
    }
    ControladorSerialSimulado c;

private:
    // The destructor stops this thread before the members are destroyed; destroying a QThread that
    // still runs aborts the program.
    QThread linha_;
};

// Drives the pump screen by hand-fired ticks, so a test decides when the reading run advances,
// while the serial traffic itself stays real and takes real time. A test normally queues the
// messages it expects, sets gString, creates the screen and then calls roda().
class Automacao : public BombasTest {
protected:
    void SetUp() override
    {
        BombasTest::SetUp();
        kvt::Timer::setRealTicks(false);
        // Set after BombasTest::SetUp(), which resets the global variables first and could undo an
        // earlier assignment.
        gAutomacao = true;
    }
    // The tick setting is static and outlives the test, so it is put back for the tests that
    // follow.
    void TearDown() override { kvt::Timer::setRealTicks(true); }

    // One tick of the 500 ms timer, and the time a controller takes to answer: after a request,
    // until its whole answer (busy: 5 characters, a reading: 16) is in, or two seconds of silence.
    static void passo(movimento_bomba& t)
    {
        t.TimerAutomacao.fire();
        QElapsedTimer espera;
        espera.start();
        // At least 12 turns of 5 ms pass, about 60 ms, even when no request is pending. After that
        // the loop goes on only while the screen awaits a reply, up to the two-second limit.
        // Events are processed in each turn because the port object on this thread needs them to
        // receive data.
        for (int i = 0; i < 12 || (t.AguardaRespostaAutomacao() && espera.elapsed() < 2000); ++i) {
            QThread::msleep(5);
            QCoreApplication::processEvents();
            // The screen may hold no port object, for instance when the port could not be opened,
            // and then counts as having no bytes. A complete reading such as (&T01000123456A) is
            // 16 characters long. A reply of another length does not end the wait early.
            const qint64 n = t.MSCommAutomacao ? t.MSCommAutomacao->bytesAvailable() : 0;
            if (i >= 12 && (n == 5 || n == 16)) break;
        }
    }
    // Ticks until the run closes the screen (at most `passos`).
    static void roda(movimento_bomba& t, int passos = 40)
    {
        // The limit keeps a run that never finishes from hanging the test. Since the loop also
        // ends quietly at the limit, callers check isVisible() afterwards to tell a finished run
        // from an exhausted one.
        for (int i = 0; i < passos && t.isVisible(); ++i) passo(t);
    }
    // "date|period|nozzle|opening|closing|litres" of company 1's movements, in key order.
    QStringList movimentos()
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT Data, Periodo, [Codigo da Bomba], Abertura, Encerrante, "
                                                         "[Quantidade da Saida] FROM Movimento_Bomba WHERE Empresa = 1 "
                                                         "ORDER BY Data, Periodo, [Codigo da Bomba]"));
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toDate().toString(QStringLiteral("dd/MM")) + u'|' + rs.at(r, 1).toString() + u'|' +
                       rs.at(r, 2).toString() + u'|' + rs.at(r, 3).toCurrency().toPlainString() + u'|' +
                       rs.at(r, 4).toCurrency().toPlainString() + u'|' + rs.at(r, 5).toCurrency().toPlainString();
        return out;
    }
    // The summary a reading run ends with: printed when `imprime`, else the preview, read from the
    // preview screen as shown.
    void esperaResumo(bool imprime = false)
    {
        // The expectation is queued before the run because the question comes up inside a tick,
        // while the test is not in control. Answering No leads to the preview, so only then is a
        // preview expected as well.
        ui.expectMessage(QStringLiteral("Deseja Imprimir o resumo de venda?"), imprime ? ui::vbYes : ui::vbNo);
        if (!imprime) esperaVisualizacao();
    }
    void esperaVisualizacao()
    {
        // The title and the text are copied while the dialog is open, then its exit button is
        // clicked so that the modal call can return to the run. If the shown file cannot be
        // opened, resumo becomes null and the later text checks fail.
        ui.expectModal(QStringLiteral("frm_preview"), [this](QDialog* d) {
            auto* p = static_cast<frm_preview*>(d);
            titulo = p->titulo();
            QFile f(p->arquivoMostrado());
            resumo = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
            ScreenDriver(d).click(QStringLiteral("cmd_sair"));
        });
    }
    QString titulo, resumo;

    // The automation program's state of a nozzle, with its current totalizer.
    void situacao(int empresa, int bico, const char* encerrante)
    {
        cSituacaoBico s;
        s.Empresa = empresa;
        s.Bico = bico;
        s.Encerrante = litros(encerrante);
        ASSERT_TRUE(s.Incluir());
    }

    static const QString& pedido()
    {
        // The fields are separated by |@|: the command, two empty fields, the date 14/06/2024 and
        // the period 1. Tests copy it into gString before creating the screen, and gString holds
        // something else once the run has ended.
        static const QString p = QStringLiteral("Automacao|@||@||@|14/06/2024|@|1|@|");
        return p;
    }
};

TEST_F(Automacao, RequestsAreFramedByteForByteAndRepliesReadAsLitres)
{
    // The two digits before the closing parenthesis are the low byte of the sum of the characters
    // between the opening one and themselves. For &T01L that is 26+54+30+31+4C = 127 in
    // hexadecimal, hence 27. With translation on, nozzle 1 is asked at address 08 and nozzle 5 at
    // 0C, while nozzle 9 keeps 09.
    struct {
        int bico;
        bool traduz;
        const char* pedido;
    } casos[] = {{1, false, "(&T01L27)"}, {5, false, "(&T05L2B)"}, {9, false, "(&T09L2F)"},
                 {1, true, "(&T08L2E)"},  {5, true, "(&T0CL39)"},  {9, true, "(&T09L2F)"}};
    for (const auto& c : casos) {
        // The pattern POSTO C* fits the fixture's company name, POSTO CENTRAL, and switches the
        // address translation on. The empty value switches it off again, so each case sets its own
        // state whatever ran before it.
        GravaIni(QStringLiteral("BOMBAS"), QStringLiteral("EmpresasEnderecoBico"), c.traduz ? QStringLiteral("POSTO C*") : QString(),
                 gArquivoIni);
        const QString endereco = movimento_bomba::ConverteBico(QStringLiteral("%1").arg(c.bico, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(kvt::devices::PedidoEncerranteAutomacao(endereco), QString::fromLatin1(c.pedido)) << c.bico << c.traduz;
    }
    // A reply carries the address, eight digits of hundredths of a litre and the checksum:
    // 00012345 is read as 123.45. The refused ones are asked for as address 01 and cover a letter
    // among the digits, a missing character, a wrong checksum, another nozzle's address and a
    // wrong opening bracket.
    struct {
        const char* resposta;
        bool leu;
        const char* litros;
    } respostas[] = {{"(&T01000123456A)", true, "123.45"},  {"(&T0199999999A3)", true, "999999.99"},
                     {"(&T01000A23456A)", false, "0"},      {"(&T0100012345C)", false, "0"},
                     {"(&T01000123456B)", false, "0"},      // checksum one off
                     {"(&T02000123456B)", false, "0"},      // nozzle 2's reply, its own checksum right
                     {"[&T01000123456A]", false, "0"}};
    for (const auto& r : respostas) {
        kvt::Currency l;
        EXPECT_EQ(kvt::devices::LeituraDaResposta(QString::fromLatin1(r.resposta), QStringLiteral("01"), &l), r.leu)
            << r.resposta;
        // The litres column is only compared for accepted replies; the "0" in the refused rows is
        // a filler.
        if (r.leu) {
            EXPECT_EQ(l, litros(r.litros)) << r.resposta;
        }
    }
}

TEST_F(Automacao, AFirstRunStoresEveryNozzleOnTodayAndWritesTheClosingRecord)
{
    Concentrador con{{1, "123.45"}, {2, "2000"}, {3, "3000.5"}};
    con.liga();
    gString = pedido();
    esperaResumo();
    movimento_bomba t;
    ScreenDriver d(&t);
    roda(t);
    EXPECT_FALSE(t.isVisible()) << "the run closes the screen after the last nozzle";
    EXPECT_EQ(titulo, QStringLiteral("Resumo de Venda da Automaçao"));
    EXPECT_TRUE(resumo.contains(QStringLiteral("|  03  |     3.000,50 |    3.000,50  |         0,00 |         0,00 |"))) << resumo.toStdString();
    // The run replaces the request in gString with the command for the next screen.
    EXPECT_EQ(gString, QStringLiteral("cupom_complementar|@|"));
    // No movement before: today, period 1, opening = closing.
    EXPECT_EQ(movimentos(), (QStringList{"15/06|1|1|123.45|123.45|0", "15/06|1|2|2000|2000|0", "15/06|1|3|3000.5|3000.5|0"}));
    EXPECT_EQ(con.pedidos(), (QStringList{"> (&T01L27)", "> (&T02L28)", "> (&T03L29)"}));
    cFechamentoCaixa f;
    // The record is looked up under today's date, 15/06, and not under the 14/06 of the request,
    // because there was no earlier movement to continue from.
    ASSERT_TRUE(f.LocalizarCodigo(1, QDate(2024, 6, 15), 1));
    EXPECT_EQ(f.DataFechamento, QTime(5, 0)) << "period 1 starts at 05:00";
    EXPECT_EQ(f.NumeroCupomInicial, 1);
}

TEST_F(Automacao, ARepeatedRunAsksOnceWhetherToCloseThePeriodAgain)
{
    // Period 2 of the 13th closes at 900+100 = 1000 and period 1 of the 14th at 1000+100 = 1100.
    // These two closings are the possible openings for the runs below, depending on the answer
    // given.
    for (int bico : {1, 2, 3}) {
        movimento(QStringLiteral("Movimento_Bomba"), QDate(2024, 6, 13), 2, bico, "900", "100");
        movimento(QStringLiteral("Movimento_Bomba"), QDate(2024, 6, 14), 1, bico, "1000", "100");
    }
    const QStringList anteriores{"13/06|2|1|900|1000|100", "13/06|2|2|900|1000|100", "13/06|2|3|900|1000|100"};
    Concentrador con{{1, "1150"}, {2, "1200"}, {3, "1300"}};
    con.liga();
    // No: the readings go into the next period, from the closings of period 1.
    gString = pedido();
    ui.expectMessage(QStringLiteral("O período 1 já foi encerrado."), ui::vbNo);
    esperaResumo();
    {
        // The block destroys the first screen before the second run starts. The controller stays
        // up and serves both.
        movimento_bomba t;
        ScreenDriver d(&t);
        roda(t);
        EXPECT_FALSE(t.isVisible());
    }
    // Nozzle 1 reads 1150, so period 2 opens at 1100 and has 50 litres. The request names period
    // 1, which keeps its rows.
    EXPECT_EQ(movimentos(), (anteriores + QStringList{"14/06|1|1|1000|1100|100", "14/06|1|2|1000|1100|100",
                                                     "14/06|1|3|1000|1100|100", "14/06|2|1|1100|1150|50",
                                                     "14/06|2|2|1100|1200|100", "14/06|2|3|1100|1300|200"}));
    // Yes: period 1 read again and replaced, from the readings before it.
    gString = pedido();
    ui.expectMessage(QStringLiteral("Deseja encerrar o mesmo período novamente?"), ui::vbYes);
    esperaResumo(true);
    {
        movimento_bomba t;
        ScreenDriver d(&t);
        roda(t);
    }
    // Printed on the fiscal printer: the management report of 48 columns.
    const QString fita = kvt::devices::FiscalPrinterSim::tape();
    EXPECT_TRUE(fita.contains(QStringLiteral("BC   ABERTURA  ENCERRANTE     LITROS       VALOR"))) << fita.toStdString();
    // 150 litres at the price of 5.8990 make 884.85.
    EXPECT_TRUE(fita.contains(QStringLiteral("1)   1.000,00    1.150,00     150,00      884,85"))) << fita.toStdString();
    // Period 1 of nozzle 1 now runs from 1000 to 1150, 150 litres. The rows of period 2 from the
    // first run stay as they were, so the two periods overlap until period 2 is read again.
    EXPECT_EQ(movimentos(), (anteriores + QStringList{"14/06|1|1|1000|1150|150", "14/06|1|2|1000|1200|200",
                                                     "14/06|1|3|1000|1300|300", "14/06|2|1|1100|1150|50",
                                                     "14/06|2|2|1100|1200|100", "14/06|2|3|1100|1300|200"}));
}

TEST_F(Automacao, BusySilentAndGarbledNozzles)
{
    Concentrador con{{1, "100"}, {2, "200"}, {3, "300"}};
    // The scripts are set before liga() because the controller then moves to its own thread.
    // Nozzle 1 gets four unusable answers and a good fifth one, nozzle 2 stays busy six times, and
    // nozzle 3 is busy once.
    con.c.roteiro(1, {Resposta::Silencio, Resposta::Truncada, Resposta::SomaErrada, Resposta::OutroEndereco});
    con.c.roteiro(2, Resposta::Ocupado, 6);
    con.c.roteiro(3, {Resposta::Ocupado});
    con.liga();
    gString = pedido();
    // Seven messages are expected in all, as many as there are busy replies: six from nozzle 2 and
    // one from nozzle 3. The silent and garbled answers of nozzle 1 are asked again without a
    // message.
    for (int i = 0; i < 6; ++i) ui.expectMessage(QStringLiteral("Não foi possível ler o encerrante."));
    ui.expectMessage(QStringLiteral("Não foi possível ler o encerrante."));
    esperaResumo();
    movimento_bomba t;
    ScreenDriver d(&t);
    // The repeated requests need more ticks than an ordinary run, hence the higher limit. A silent
    // nozzle also holds passo() for its full two seconds.
    roda(t, 60);
    EXPECT_FALSE(t.isVisible());
    // Nozzle 1 asked until it answered, nozzle 2 given up after six busy replies, nozzle 3 read
    // after one.
    EXPECT_EQ(movimentos(), (QStringList{"15/06|1|1|100|100|0", "15/06|1|3|300|300|0"}));
    const QStringList p = con.pedidos();
    EXPECT_EQ(p.filter(QStringLiteral("(&T01L27)")).size(), 5);   // a checksum or an address that is wrong is no reading
    EXPECT_EQ(p.filter(QStringLiteral("(&T02L28)")).size(), 6);
    EXPECT_EQ(p.filter(QStringLiteral("(&T03L29)")).size(), 2);
}

TEST_F(Automacao, TheNozzleStatesOfTheCompanyGiveTheReadings)
{
    GravaIni(QStringLiteral("BOMBAS"), QStringLiteral("EmpresasEncerranteSituacaoBico"), QStringLiteral("1"), gArquivoIni);
    // The states are added out of nozzle order and with one of company 2, whose 9999 must not turn
    // up in the result. Nozzle 2 has no state and therefore gets no movement.
    for (const auto& [empresa, bico, valor] : {std::tuple{1, 3, "3333"}, std::tuple{1, 1, "1111"}, std::tuple{2, 1, "9999"}})
        situacao(empresa, bico, valor);
    Concentrador con{};
    con.liga();
    gString = pedido();
    esperaResumo();
    movimento_bomba t;
    ScreenDriver d(&t);
    roda(t);
    EXPECT_FALSE(t.isVisible());
    EXPECT_EQ(movimentos(), (QStringList{"15/06|1|1|1111|1111|0", "15/06|1|3|3333|3333|0"}));
}

TEST_F(Automacao, TheStatusTestShowsTheReplyAndAMissingPortEndsTheRun)
{
    Concentrador con{{1, "1"}, {2, "2"}, {3, "3"}};
    con.liga();
    {
        movimento_bomba t;
        ScreenDriver d(&t);
        // This screen is opened without a request in gString, so no reading run starts and the
        // status request is the only one in the transcript. The reply (&SLLL) has seven
        // characters, which is the count the message shows.
        ui.expectMessage(QStringLiteral("Tecle Enter para visualizar a situaçao das Bombas!"))
            .expectMessage(QStringLiteral("x_string=(&SLLL) x_quant=7"));
        d.focus(QStringLiteral("cmd_novo")).key(Qt::Key_S, Qt::ControlModifier);
        d.click(QStringLiteral("cmd_sair"));
    }
    EXPECT_EQ(con.pedidos(), QStringList{QStringLiteral("> (&S)")});

    GravaIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Porta da Automacao"), QStringLiteral("7"), gArquivoIni);
    gString = pedido();
    ui.expectMessage(QStringLiteral("Não foi possível abrir a porta da automação COM7 (/dev/ttyS6)"));
    movimento_bomba t;
    ScreenDriver d(&t);
    // Several ticks are fired after the failure to show that the run does not resume: no movement
    // and no closing record may appear.
    for (int i = 0; i < 4; ++i) passo(t);
    EXPECT_TRUE(t.isVisible()) << "the run ended; the screen stays";
    EXPECT_TRUE(movimentos().isEmpty());
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Fechamento_Caixa")).toInt(), 0);
    d.click(QStringLiteral("cmd_sair"));
}

// The sales so far: each nozzle's last reading against the automation program's totalizer.
TEST_F(Automacao, TheSalesSoFarAreSummarisedInThePreview)
{
    // The fixture gives company 1 three nozzles. Adding nozzle 12 takes both this higher count and
    // a pump row of its own.
    db->ExecutaSQL(QStringLiteral("UPDATE Configuracao SET [Quantidade de Bicos] = 12 WHERE Empresa = 1"));
    combustivel(1, "GA", "GASOLINA ADITIVADA");
    bomba(1, 12, "GA", 1, "6.2990");
    movimento(QStringLiteral("Movimento_Bomba"), QDate(2024, 6, 14), 2, 1, "1000", "100");
    movimento(QStringLiteral("Movimento_Bomba"), QDate(2024, 6, 14), 2, 3, "5000", "300");
    movimento(QStringLiteral("Movimento_Bomba"), QDate(2024, 6, 13), 1, 12, "12000", "40");
    // The movimento() helper stores "G " for nozzles other than 3, so the fuel of nozzle 12 is
    // corrected here.
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Bomba SET [Tipo de Combustivel] = 'GA' WHERE [Codigo da Bomba] = 12"));
    // Nozzle 1 last closed at 1100 and stands at 1150.5, a difference of 50.5 litres; nozzle 12
    // goes from 12040 to 12100, 60 litres. Nozzle 3 has a movement but no state, and nozzle 2 has
    // neither.
    situacao(1, 1, "1150.5");
    situacao(1, 12, "12100");
    gString = QStringLiteral("ConsultaVenda|@|14/06/2024|@|2|@|");
    esperaVisualizacao();
    movimento_bomba t;
    ScreenDriver d(&t);
    // No tick is fired in this test: the query is answered as the screen opens, without the
    // controller.
    EXPECT_FALSE(t.isVisible()) << "the summary shown, the screen closes";
    EXPECT_EQ(gString, QString());
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("resumo_venda_consulta.txt"), resumo.toLatin1()));
}

// On the fiscal printer's 48 columns a nozzle's number has one column: nozzle 12 shows "1".
TEST_F(Automacao, NozzleTwelveShowsItsFirstDigitOnTheFiscalPrinter)
{
    GravaIni(QStringLiteral("BOMBAS"), QStringLiteral("EmpresasEncerranteSituacaoBico"), QStringLiteral("1"), gArquivoIni);
    db->ExecutaSQL(QStringLiteral("UPDATE Configuracao SET [Quantidade de Bicos] = 12 WHERE Empresa = 1"));
    combustivel(1, "GA", "GASOLINA ADITIVADA");
    bomba(1, 12, "GA", 1, "6.2990");
    movimento(QStringLiteral("Movimento_Bomba"), QDate(2024, 6, 13), 2, 12, "12000", "40");
    situacao(1, 12, "12100");
    Concentrador con{};
    con.liga();
    gString = pedido();
    esperaResumo(true);
    movimento_bomba t;
    ScreenDriver d(&t);
    roda(t);
    EXPECT_FALSE(t.isVisible());
    const QString fita = kvt::devices::FiscalPrinterSim::tape();
    // The line breaks in the pattern pin the whole line, so a "12)" would not match. The value is
    // 60 × 6.2990 = 377.94, from the price of the pump and not from the 5.8990 stored with the
    // earlier movement.
    EXPECT_TRUE(fita.contains(QStringLiteral("\n1)  12.040,00   12.100,00      60,00      377,94\n"))) << fita.toStdString();
    EXPECT_TRUE(fita.contains(QStringLiteral("\n          TOTAL DO CAIXA:      60,00      377,94\n"))) << fita.toStdString();
}

TEST_F(Automacao, AManagementReportThePrinterRefusesIsToldInItsTerms)
{
    kvt::devices::FiscalPrinterSim ecf;
    ecf.setFault(kvt::devices::Fault::OutOfPaper);
    // The refusal code is obtained by sending a report to the printer in its faulty state, so the
    // expected message follows from the code and is not written out here. A return of 1 means
    // success, which would leave the test without a refusal to check.
    const int recusa = kvt::devices::bematech::Bematech_FI_RelatorioGerencial(QStringLiteral("TESTE"));
    ASSERT_NE(recusa, 1);
    Concentrador con{{1, "100"}, {2, "200"}, {3, "300"}};
    con.liga();
    gString = pedido();
    esperaResumo(true);
    ui.expectMessage(MensagemRetornoBematech(recusa));
    movimento_bomba t;
    ScreenDriver d(&t);
    roda(t);
    EXPECT_FALSE(t.isVisible());
    EXPECT_FALSE(kvt::devices::FiscalPrinterSim::tape().contains(QStringLiteral("TOTAL DO CAIXA")));
    // The printout fails after the readings are stored, and its failure does not undo them.
    EXPECT_EQ(movimentos().size(), 3) << "the readings stand";
}

}  // namespace
