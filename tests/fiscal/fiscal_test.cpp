// The fiscal module's routines: brand selection, Bematech helpers, the ECF logs and the shared
// fiscal printer's request and reply files.

#include "devices/bematech.h"
#include "devices/fiscal_printer_sim.h"
#include "devices/shared_printer_service.h"
#include "fiscal/kvt_ecf_compartilhada.h"
#include "fiscal/kvt_fiscal.h"
#include "fiscal/kvt_log_ecf.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "shell/kvt_logs.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace kvt;
using namespace kvt::devices;

namespace {

// The hard-coded times and file names below rest on the fixture's clock standing at 10:00:00 on 15
// June 2024.
class FiscalTest : public kvt::test::KvtTest {
protected:
    // The simulator keeps its state outside the object, so a fault set here reaches the routines
    // under test although they are never handed this instance.
    FiscalPrinterSim ecf;
    void SetUp() override
    {
        // The shared log is written in this folder and the requests go to the root of F:, so both
        // must exist before a routine runs.
        paths::makeFolder("C:\\VB5\\KVT\\DATA");
        paths::makeFolder("F:\\");
    }
    // The wait hook is global and the tests' lambdas capture their locals by reference; left in
    // place, it would point at dead objects in the next test.
    void TearDown() override { DefineEsperaRetornoEcf(nullptr); }
    // Both logs are decoded from Windows-1252 so that accented text can be compared.
    QString sharedLog() { return codec::fromWindows1252(root.read("C:\\VB5\\KVT\\DATA\\ECF_15_06_2024.LOG")); }
    // Same file name as the shared log but another folder: the fiscal module's writer uses the
    // current directory, the shared writer the DATA folder.
    QString fiscalLog() { return codec::fromWindows1252(root.read("C:\\ECF_15_06_2024.LOG")); }
};

TEST_F(FiscalTest, BrandIsSelectedOnlyByTheExactUpperCaseText)
{
    // Neither case nor spaces are adjusted: "bematech" and "BEMATECH " with its trailing space
    // both select no brand.
    const QList<std::pair<QString, MarcaEcf>> casos{
        {"BEMATECH", MarcaEcf::Bematech}, {"DARUMA", MarcaEcf::Daruma}, {"DARUMAFW", MarcaEcf::DarumaFW},
        {"ELGIN", MarcaEcf::Elgin},       {"MECAF", MarcaEcf::Mecaf},   {"SCHALTER", MarcaEcf::Schalter},
        {"QUICK", MarcaEcf::Quick},       {"bematech", MarcaEcf::Nenhuma}, {"", MarcaEcf::Nenhuma},
        {"BEMATECH ", MarcaEcf::Nenhuma}};
    for (const auto& [texto, marca] : casos) EXPECT_EQ(MarcaEcfDoTexto(texto), marca) << texto.toStdString();

    EXPECT_FALSE(EcfInstalada());
    profile::write("CUPOM FISCAL", "ECF Instalada", "SIM", "C:\\Varneto.Net\\kvt.ini");
    profile::write("CUPOM FISCAL", "Impressora Fiscal", "QUICK", "C:\\Varneto.Net\\kvt.ini");
    EXPECT_TRUE(EcfInstalada());
    EXPECT_EQ(MarcaEcfConfigurada(), MarcaEcf::Quick);
    // The installed flag is compared as strictly as the brand: lower-case "sim" counts as not
    // installed.
    profile::write("CUPOM FISCAL", "ECF Instalada", "sim", "C:\\Varneto.Net\\kvt.ini");
    EXPECT_FALSE(EcfInstalada());
}

TEST_F(FiscalTest, TaxIndexModelCodeAndReturnTexts)
{
    // Two digits give the number minus one, so "01" is 0 and "17" is 16. Text of another length or
    // form, such as "1", "123" or "F1", falls back to -2, the index of "FF".
    const QList<std::pair<QString, int>> indices{{"FF", -2}, {"II", -3}, {"NN", -4}, {"01", 0}, {"12", 11},
                                                 {"17", 16}, {"F1", -2}, {"", -2}, {"1", -2}, {"123", -2}};
    for (const auto& [codigo, indice] : indices) EXPECT_EQ(IndiceAliquota(codigo), indice) << codigo.toStdString();

    // The whole model name decides: "MP-25 FI" and "MP-25 FI II" share a beginning but get
    // different codes. "BEX" is also the answer for an empty name.
    const QList<std::pair<QString, QString>> modelos{
        {"MP-4000 TH FI II", "BEJ"}, {"MP-25 FI II", "BEX"}, {"MP-25 FI", "BEB"}, {"MP-20 FI II", "BE6"},
        {"MP-2100 TH FI", "BEE"},   {"MP-20 FI", "BEX"},    {"", "BEX"}};
    for (const auto& [modelo, codigo] : modelos) EXPECT_EQ(CodigoModeloEcf(modelo), codigo) << modelo.toStdString();

    EXPECT_EQ(MensagemRetornoBematech(0), "Erro de Comunicação!");
    EXPECT_EQ(MensagemRetornoBematech(-6), "A Impressora se encontra DESLIGADA!");
    // 1 is the success code and has no text of its own, so the message makes sense only after a
    // call has failed.
    EXPECT_EQ(MensagemRetornoBematech(1), "Erro não identificado!");
}

TEST_F(FiscalTest, PrinterSwitchedOffGivesItsBematechMessage)
{
    EXPECT_TRUE(ImpressoraBematechLigada());
    EXPECT_EQ(gRetornoBematech, 1);
    ecf.setFault(Fault::Off);
    EXPECT_FALSE(ImpressoraBematechLigada());
    EXPECT_EQ(MensagemRetornoBematech(gRetornoBematech), "A Impressora se encontra DESLIGADA!");
    // A missing library leaves a return code that reads as the communication error, the same text
    // as code 0, so the message alone doesn't tell the two apart.
    ecf.setFault(Fault::LibraryMissing);
    EXPECT_FALSE(ImpressoraBematechLigada());
    EXPECT_EQ(MensagemRetornoBematech(gRetornoBematech), "Erro de Comunicação!");
}

TEST_F(FiscalTest, PendingReductionIsAskedAndLogged)
{
    EXPECT_FALSE(EcfBematechReducaoZPendente());
    EXPECT_TRUE(sharedLog().contains("Bematech_FI_VerificaZPendente(xStatusRZ) - xStatusRZ=0 - BemaRetorno=1\r\n"));
    ecf.setFault(Fault::ZPending);
    EXPECT_TRUE(EcfBematechReducaoZPendente());
    // False covers more than "no reduction pending": a printer that is off or a library that is
    // missing gives the same answer, and only the log tells the missing library apart.
    ecf.setFault(Fault::Off);
    EXPECT_FALSE(EcfBematechReducaoZPendente());
    ecf.setFault(Fault::LibraryMissing);
    EXPECT_FALSE(EcfBematechReducaoZPendente());
    EXPECT_TRUE(sharedLog().contains("10:00:00 - 10:00:00 - Erro: EcfBematechReducaoZPendente Erro=53Arquivo não encontrado"));
}

TEST_F(FiscalTest, FiscalModuleLogAppendsLinesAsGivenToTheDaysFile)
{
    ::fiscal::CriaLogCupom("10:00:00 - primeira");
    ::fiscal::CriaLogCupom("segunda");
    // The writer adds the line end but no time; a caller that wants one puts it in the text, as
    // the first line does.
    EXPECT_EQ(fiscalLog(), "10:00:00 - primeira\r\nsegunda\r\n");
    EXPECT_EQ(::fiscal::NomeArquivoLogEcf(QDate(2010, 3, 5)), "ECF_05_03_2010.LOG");

    // A folder that is not there: the same two boxes as the shared writer's, naming the line lost.
    paths::setCurrentDir("C:\\NaoExiste");
    ui.expectMessage("").expectMessage("Erro ao criar LOG ECF: perdida");
    ::fiscal::CriaLogCupom("perdida");
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[1].title, "Erro: CriaLogCupom");
    EXPECT_EQ(ui.messages()[1].style, kvt::ui::vbInformation);
    // The current directory is restored before the DATA folder is removed, so the second failure
    // comes from the shared writer's own folder.
    paths::setCurrentDir("C:\\");
    QDir(root.local("C:\\VB5")).removeRecursively();
    ui.expectMessage("").expectMessage("Erro ao criar LOG ECF: perdida");
    ::CriaLogCupom("perdida");
    // The message list keeps growing through the test: entries 0 and 1 belong to the fiscal
    // writer, 2 and 3 to the shared one.
    ASSERT_EQ(ui.messages().size(), 4u);
    EXPECT_EQ(ui.messages()[2].text, ui.messages()[0].text);
    EXPECT_EQ(ui.messages()[2].style, ui.messages()[0].style);
}

// The shared printer ------------------------------------------------------------------------

TEST_F(FiscalTest, SharedPrinterRoundTripWritesTheRequestAndTakesTheReply)
{
    SharedPrinterService servico("F:\\");
    QByteArray pedidoVisto;
    // Runs while the routine waits for its reply. The request is copied before the service
    // answers, because the file is gone by the time the call returns; the empty check keeps the
    // first one seen.
    DefineEsperaRetornoEcf([&] {
        if (pedidoVisto.isEmpty()) pedidoVisto = root.read("F:\\Pedido100000.ECF");
        servico.serveWaiting();
    });
    // The file names take the time of the request, so 10:00:00 gives Pedido100000 on the shared
    // drive and Retorno100000 on C:.
    EXPECT_EQ(PedidoCompartilhamentoECF("F", "CAIXA2", "BEMATECH", "Abre Cupom", "|@|"), "1");
    EXPECT_EQ(pedidoVisto, "[PEDIDO ECF]\r\nNome ECF=BEMATECH\r\nOrigem=CAIXA2\r\nComando=Abre Cupom\r\nParametro=|@|\r\n");
    EXPECT_EQ(gArquivoPedidoEcf, "F:\\Pedido100000.ECF");
    EXPECT_EQ(gArquivoRetornoEcf, "C:\\Retorno100000.ECF");
    EXPECT_FALSE(QFile::exists(root.local("C:\\Retorno100000.ECF")));
    EXPECT_FALSE(QFile::exists(root.local("F:\\Pedido100000.ECF")));
    EXPECT_EQ(ecf.state(), DocState::CouponOpen);

    // Flags come back as the answer itself; a refused command answers "0".
    EXPECT_EQ(PedidoCompartilhamentoECF("F", "CAIXA2", "BEMATECH", "Flags Fiscais", "0"), "33");
    // Refused because the coupon opened above is still open.
    EXPECT_EQ(PedidoCompartilhamentoECF("F", "CAIXA2", "BEMATECH", "Abre Cupom", ""), "0");
    EXPECT_EQ(PedidoCompartilhamentoECF("F", "CAIXA2", "BEMATECH", "Vende Item Departamento",
                                        "1|@|GASOLINA|@|01|@|000005000|@|0002000|@|0000000000|@|0000000000|@|02|@|LT|@|"),
              "1");
    // The return value tells only that the command was accepted; the number itself arrives in
    // gParametroRetornoEcf.
    EXPECT_EQ(PedidoCompartilhamentoECF("F", "CAIXA2", "BEMATECH", "Numero do Cupom", ""), "1");
    EXPECT_EQ(gParametroRetornoEcf, "000001");
    EXPECT_TRUE(fiscalLog().contains("10:00:00 - pComando:Flags Fiscais - PedidoCompartilhamentoECF:33 - Rotina: PedidoCompartilhamentoECF\r\n \r\n"));
}

TEST_F(FiscalTest, SharedPrinterUnexpectedErrorsAreLoggedByTheirRoutine)
{
    // The same hook serves both waits, the one for a reply and the one for a free request name, so
    // it makes each routine fail in turn.
    DefineEsperaRetornoEcf([] { throw std::runtime_error("falha"); });
    // The wait for the reply fails.
    EXPECT_EQ(PedidoCompartilhamentoECF("F", "CAIXA1", "BEMATECH", "Abre Cupom", ""), "0");
    EXPECT_TRUE(fiscalLog().contains(
        "10:00:00 - Erro ao analizar conteúdo do arquivo C:\\Retorno100000.ECF - Rotina: LeArquivoRetornoEcf\r\n"));
    EXPECT_TRUE(fiscalLog().contains("10:00:00 - pComando:Abre Cupom - PedidoCompartilhamentoECF:0 - Rotina: "
                                     "PedidoCompartilhamentoECF\r\n"));
    // Another request of that second still waiting: the wait before writing fails.
    root.write("F:\\Pedido100000.ECF", "[PEDIDO ECF]\r\n");
    EXPECT_EQ(PedidoCompartilhamentoECF("F", "CAIXA1", "BEMATECH", "Abre Cupom", ""), "0");
    EXPECT_TRUE(fiscalLog().contains("10:00:00 - Erro ao gerar arquivo F:\\Pedido100000.TMP - Rotina: CriaArquivoPedidoEcf\r\n"));
    EXPECT_FALSE(QFile::exists(root.local("F:\\Pedido100000.TMP")));
}

TEST_F(FiscalTest, SharedPrinterRequestWithoutParameterHasFourLines)
{
    // Lets the clock move on if the routine has to wait, so that the wait can run out.
    DefineEsperaRetornoEcf([] { kvt::clock::advance(1000); });
    EXPECT_TRUE(CriaArquivoPedidoEcf("F", "CAIXA2", "BEMATECH", "Numero do Cupom", ""));
    EXPECT_EQ(root.read("F:\\Pedido100000.ECF"), "[PEDIDO ECF]\r\nNome ECF=BEMATECH\r\nOrigem=CAIXA2\r\nComando=Numero do Cupom\r\n");
    EXPECT_FALSE(QFile::exists(root.local("F:\\Pedido100000.TMP")));
}

TEST_F(FiscalTest, LateReplyIsNeverTakenForTheNextRequest)
{
    // No service: the wait runs out after ten seconds of the clock.
    DefineEsperaRetornoEcf([] { kvt::clock::advance(1000); });
    EXPECT_EQ(PedidoCompartilhamentoECF("F", "CAIXA2", "BEMATECH", "Abre Cupom", "|@|"), "0");
    EXPECT_TRUE(fiscalLog().contains("Não foi possível encontrar o arquivo C:\\Retorno100000.ECF - Rotina: LeArquivoRetornoEcf"));
    // The request was withdrawn; a reply of that old name left behind (late, or of another day)
    // is removed before the next request of that name is written.
    root.write("C:\\Retorno100010.ECF", "[RETORNO ECF]\r\nRetorno=1\r\nComando=Abre Cupom\r\n");
    // Sets the exact second that makes the next reply name Retorno100010, the file just planted.
    kvt::clock::set(QDateTime(QDate(2024, 6, 15), QTime(10, 0, 10)));
    DefineEsperaRetornoEcf([] { kvt::clock::advance(1000); });
    EXPECT_EQ(PedidoCompartilhamentoECF("F", "CAIXA2", "BEMATECH", "Abre Cupom", "|@|"), "0");
    EXPECT_EQ(ecf.state(), DocState::Idle);
    EXPECT_FALSE(QFile::exists(root.local("C:\\Retorno100010.ECF")));
}

TEST_F(FiscalTest, ReplyOfAnotherCommandIsRemovedAndTheRightOneWaitedFor)
{
    SharedPrinterService servico("F:\\");
    int volta = 0;
    // The first turn plants a reply to another command, the second brings nothing, and only the
    // third lets the service answer; the routine must keep waiting through both.
    DefineEsperaRetornoEcf([&] {
        if (++volta == 1) {
            root.write("C:\\Retorno100000.ECF", "[RETORNO ECF]\r\nRetorno=1\r\nComando=Abre Cupom\r\n");
        } else if (volta == 3) {
            servico.serveWaiting();
        }
    });
    // Here "0" is the flags of an idle printer, not a failure; the log line checked below proves
    // that it came from the reply. Taking the planted file would have given "1".
    EXPECT_EQ(PedidoCompartilhamentoECF("F", "CAIXA2", "BEMATECH", "Flags Fiscais", "0"), "0");
    EXPECT_TRUE(fiscalLog().contains("Arquivo C:\\Retorno100000.ECF - Comando:Abre Cupom, Retorno:1"));
    EXPECT_TRUE(fiscalLog().contains("Arquivo C:\\Retorno100000.ECF - Comando:Flags Fiscais, Retorno:0"));
    EXPECT_EQ(ecf.state(), DocState::Idle);
}

TEST_F(FiscalTest, SharedPrinterKeepsTheReplyRules)
{
    // A "Flags Fiscais" reply counts whatever it holds; another command only with Retorno 1.
    DefineEsperaRetornoEcf([&] {
        root.write("C:\\Retorno100000.ECF", "[RETORNO ECF]\r\nRetorno=33\r\nComando=Flags Fiscais\r\n");
    });
    EXPECT_EQ(PedidoCompartilhamentoECF("F", "CAIXA2", "BEMATECH", "Flags Fiscais", "007"), "33");
    DefineEsperaRetornoEcf([&] {
        root.write("C:\\Retorno100000.ECF", "[RETORNO ECF]\r\nRetorno=0\r\nComando=Abre Cupom\r\nParametro=x\r\n");
    });
    // The reply's parameter is kept even when the command was refused.
    EXPECT_EQ(PedidoCompartilhamentoECF("F", "CAIXA2", "BEMATECH", "Abre Cupom", ""), "0");
    EXPECT_EQ(gParametroRetornoEcf, "x");

    ui.expectMessage("O comando=Abre Gaveta, não foi processado!");
    // An unknown command gives an empty answer, distinct from the "0" of a refusal, and leaves no
    // request on the shared drive.
    EXPECT_EQ(PedidoCompartilhamentoECF("F", "CAIXA2", "BEMATECH", "Abre Gaveta", ""), "");
    EXPECT_TRUE(QDir(root.local("F:\\")).entryList(QDir::Files).isEmpty());
}

TEST_F(FiscalTest, SharedLastReductionComesBackWhole)
{
    SharedPrinterService servico("F:\\");
    DefineEsperaRetornoEcf([&] { servico.serveWaiting(); });
    // Issued directly on the printer, so that there is a last reduction to ask for.
    ASSERT_EQ(bematech::Bematech_FI_ReducaoZ("", ""), 1);
    EXPECT_EQ(PedidoCompartilhamentoECF("F", "CAIXA2", "BEMATECH", "Dados Ultima Reducao", ""), "1");
    // The length is checked apart from the content, so a reply cut short on its way through the
    // file shows up as such.
    EXPECT_EQ(gParametroRetornoEcf.size(), 631);
    EXPECT_EQ(gParametroRetornoEcf, bematech::DadosUltimaReducaoTexto());
}

}  // namespace
