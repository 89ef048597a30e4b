// The QUICK printer's wrappers over the generic driver: the course of a coupon, the driver's
// errors in the system's words, the indicator word and the date of the last Z.

#include "devices/dllg2.h"
#include "devices/fiscal_printer_sim.h"
#include "fiscal/kvt_ecf_quick.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "support/fixtures.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::devices;

namespace {

class QuickTest : public kvt::test::KvtTest {
protected:
    FiscalPrinterSim ecf;
    void SetUp() override
    {
        paths::makeFolder("C:\\VB5\\KVT\\DATA");
        profile::write("CUPOM FISCAL", "Porta ECF", "COM1", "C:\\Varneto.Net\\kvt.ini");
        gPortaEcfQuick.clear();
    }
};

TEST_F(QuickTest, CouponLifeThroughTheWrappers)
{
    ASSERT_TRUE(EcfQuickAbreCupomFiscal("JOSE", "", QString(30, '9')));
    // 29 digits of the 30 given; the line is wider than the roll and goes on in the next one.
    EXPECT_TRUE(FiscalPrinterSim::tape().contains("CPF/CNPJ consumidor: " + QString(27, '9') + "\n99\n"));
    ASSERT_TRUE(EcfQuickVendeItem(true, 0, 2, "7", "COMBUST.", "GASOLINA", Currency(17), Currency::parse("5.99").value(),
                                  Currency(10), "LT"));
    ASSERT_TRUE(EcfQuickVendeItem(false, -3, 7, "9", "", "LAVAGEM", {}, Currency(20), Currency(1), "UN"));
    ASSERT_TRUE(EcfQuickAcresceItemFiscal(2, false, Currency(2), Currency(5)));   // discount wins: -5
    ASSERT_TRUE(EcfQuickCancelaItemFiscal(1));
    ASSERT_TRUE(EcfQuickAcresceSubTotal(false, Currency(2), Currency()));
    ASSERT_TRUE(EcfQuickPagaCupom(0, "", "", Currency(20)));
    ASSERT_TRUE(EcfQuickEncerraDocumento("OPERADOR 1", "VOLTE SEMPRE"));
    EXPECT_EQ(ecf.ccf(), 1);
    EXPECT_EQ(ecf.discounts(), Currency(5));
    EXPECT_EQ(ecf.surcharges(), Currency(2));
    EXPECT_EQ(ecf.cancellations(), Currency::parse("59.90").value());
    EXPECT_EQ(ecf.change(), Currency(3));
    EXPECT_EQ(EcfQuickBuscaData(), "15/06/2024");
    EXPECT_EQ(EcfQuickBuscaHora(), "10:00:00");
    EXPECT_EQ(gHandleDriverQuick, 0);
}

TEST_F(QuickTest, DriverErrorsGiveTheirMessages)
{
    // Refused by the printer: one box with the code.
    ui.expectMessage("Erro de retorno ao executar comando na ECF Quick.\r\nErro n.:8003");
    EXPECT_FALSE(EcfQuickPagaCupom(0, "", "", Currency(1)));
    // A payment form the printer does not know: False and nothing shown.
    EXPECT_FALSE(EcfQuickLeMeioPagamento("PIX"));
    EXPECT_TRUE(EcfQuickLeMeioPagamento("TEF"));
    ASSERT_TRUE(EcfQuickReducaoZ());
    EXPECT_TRUE(EcfQuickDefineMeioPagamento("PIX", "Pagamento instantaneo", true));
    EXPECT_TRUE(EcfQuickLeMeioPagamento("PIX"));

    // Printer off: the command is not executed, two boxes.
    ecf.setFault(Fault::Off);
    ui.expectMessage("Erro ao executar comando na ECF Quick.\r\nComando=EmiteLeituraX\r\nErro=-1");
    ui.expectMessage("Não foi possível executar comando na ECF Quick.");
    EXPECT_FALSE(EcfQuickLeituraX());

    // Library missing: the start says so, and the error is logged.
    ecf.setFault(Fault::LibraryMissing);
    ui.expectMessage("A dll de comunicação DLLG2.dll não está instalada neste computador!");
    EXPECT_FALSE(EcfQuickCancelaCupom());
    const QString log = codec::fromWindows1252(root.read("C:\\VB5\\KVT\\DATA\\ECF_15_06_2024.LOG"));
    EXPECT_TRUE(log.contains("Erro: EcfQuickIniciaDriver Erro=53 - Arquivo não encontrado"));
}

TEST_F(QuickTest, MissingPortIsAskedOncePerRun)
{
    profile::removeKey("CUPOM FISCAL", "Porta ECF", "C:\\Varneto.Net\\kvt.ini");
    ui.expectMessage("Falta defenir no kvt.ini (Porta ECF=COM?)\r\nO sistema irá definir COM2");
    EXPECT_TRUE(EcfQuickAbreGaveta());
    EXPECT_TRUE(EcfQuickAbreGaveta());
    EXPECT_EQ(gPortaEcfQuick, "COM2");
}

TEST_F(QuickTest, IndicatorsAndDateOfTheLastReduction)
{
    EXPECT_FALSE(EcfQuickSemPapel());
    EXPECT_FALSE(EcfQuickReducaoZPendente());
    ecf.setFault(Fault::OutOfPaper);
    EXPECT_TRUE(EcfQuickSemPapel());
    EXPECT_FALSE(EcfQuickReducaoZPendente());
    ecf.setFault(Fault::ZPending);
    EXPECT_FALSE(EcfQuickSemPapel());
    EXPECT_TRUE(EcfQuickReducaoZPendente());
    ecf.setFault(Fault::None);

    EXPECT_EQ(EcfQuickDataReducaoZ(), QDate(2024, 6, 14));   // no Z yet: yesterday
    ASSERT_TRUE(EcfQuickReducaoZ());
    EXPECT_EQ(EcfQuickDataReducaoZ(), QDate(2024, 6, 15));
    EXPECT_TRUE(EcfQuickSetaArquivoLog());
    EXPECT_EQ(EcfQuickObtemNomeLog(), "C:\\Ecf_Quick.log");
}

// The shared ECF log of the day, as text.
QString logDoDia(const kvt::test::DriveRoot& root)
{
    return codec::fromWindows1252(root.read("C:\\VB5\\KVT\\DATA\\ECF_15_06_2024.LOG"));
}

TEST_F(QuickTest, ReductionAskedAgainWithCode8092IsSentOnceMoreAndWaitedFor)
{
    dllg2::SimulaCodigoReducaoZ(8092);
    const QDateTime antes = clock::now();
    ASSERT_TRUE(EcfQuickReducaoZ());
    EXPECT_EQ(antes.secsTo(clock::now()), 20);   // the second answer is read 20 seconds on
    EXPECT_EQ(ecf.fiscalMemory().size(), 1);     // printed once, by the second command
    EXPECT_EQ(dllg2::DriversAbertos(), 0);

    // Another refusal is not tried again and waits for nothing.
    dllg2::SimulaCodigoReducaoZ(8088);
    const QDateTime depois = clock::now();
    ui.expectMessage("Erro de retorno ao executar comando na ECF Quick.\r\nErro n.:8088");
    EXPECT_FALSE(EcfQuickReducaoZ());
    EXPECT_EQ(depois.secsTo(clock::now()), 0);
    EXPECT_EQ(ecf.fiscalMemory().size(), 1);
}

TEST_F(QuickTest, UnexpectedErrorsCloseTheDriverAndAreLoggedByTheirRoutine)
{
    struct Caso {
        const char* comando;
        std::function<bool()> chama;
        const char* linha;
    };
    const Caso casos[] = {
        {"EmiteReducaoZ", [] { return EcfQuickReducaoZ(); }, " - Erro: EcfQuickReducaoZ Erro=53 - Arquivo não encontrado"},
        {"EmiteLeituraX", [] { return EcfQuickLeituraX(); }, " - Erro: EcfQuickLeituraX Erro=53 - Arquivo não encontrado"},
        {"LeInteiro", [] { return EcfQuickSemPapel(); }, " - Erro: EcfQuickSemPapel Erro=53 Fase:4 - Arquivo não encontrado"},
        {"LeInteiro", [] { return EcfQuickReducaoZPendente(); },
         " - Erro: EcfQuickReducaoZPendente Erro=53 Fase:4 - Arquivo não encontrado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        dllg2::SimulaErroInesperado(c.comando);
        EXPECT_FALSE(c.chama());
        EXPECT_EQ(dllg2::DriversAbertos(), 0);
        EXPECT_TRUE(logDoDia(root).contains("10:00:00" + QString::fromUtf8(c.linha) + "\r\n")) << logDoDia(root).toStdString();
    }
}

}  // namespace
