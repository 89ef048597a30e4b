// Printer states that refuse a coupon until the day is put right: the Leitura X some printers want
// before the day's first coupon, and a clock set back before the last document; and the Elgin
// item adjustments by amount and by percentage.

#include "devices/bematech.h"
#include "devices/dllg2.h"
#include "devices/elgin.h"
#include "devices/fiscal_printer_sim.h"
#include "platform/clock.h"
#include "support/fixtures.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::devices;
using namespace kvt::devices::bematech;

namespace {

class PrinterStatesTest : public kvt::test::KvtTest {
protected:
    FiscalPrinterSim ecf;

    void at(int day, int h, int m = 0) { kvt::clock::set(QDateTime(QDate(2024, 6, day), QTime(h, m))); }
    void sellOne()
    {
        ASSERT_EQ(Bematech_FI_AbreCupom(""), 1);
        ASSERT_EQ(Bematech_FI_VendeItemDepartamento("1", "GASOLINA", "01", "000001000", "0001000", "0000000000",
                                                    "0000000000", "02", "LT"), 1);
        ASSERT_EQ(Bematech_FI_IniciaFechamentoCupom("D", "$", "00000000000000"), 1);
        ASSERT_EQ(Bematech_FI_EfetuaFormaPagamento("Dinheiro", "00000000000100"), 1);
        ASSERT_EQ(Bematech_FI_TerminaFechamentoCupom(""), 1);
    }
};

// Each brand's first coupon of a day on a printer that wants its Leitura X, and that brand's
// reading opening the day.
TEST_F(PrinterStatesTest, LeituraXRequiredRefusesTheDaysFirstCouponOnEveryBrand)
{
    struct Brand {
        const char* name;
        std::function<int()> openCoupon;
        int refused;
        std::function<int()> readingX;
    };
    auto quick = [](const QString& command) {
        using namespace kvt::devices::dllg2;
        const int h = DLLG2_IniciaDriver("COM1");
        DLLG2_LimpaParametros(h);
        if (command == "EmiteLeituraX") DLLG2_AdicionaParametro(h, "Destino", "I", 7);
        DLLG2_ExecutaComando(h, command);
        const int code = DLLG2_ObtemCodigoErro(h);
        DLLG2_EncerraDriver(h);
        return code;
    };
    const QList<Brand> brands{
        {"Bematech", [] { return Bematech_FI_AbreCupom(""); }, -27, [] { return Bematech_FI_LeituraX(); }},
        {"Elgin", [] { return elgin::Elgin_AbreCupomMFD("", "", ""); }, -1, [] { return elgin::Elgin_LeituraX(); }},
        {"QUICK", [&] { return quick("AbreCupomFiscal"); }, dllg2::ErroLeituraXPendente,
         [&] { return quick("EmiteLeituraX") <= 0 ? 1 : 0; }},
    };
    ecf.setRequiresReadingX(true);
    int day = 10;
    for (const auto& b : brands) {
        SCOPED_TRACE(b.name);
        at(++day, 8);
        // A reading printed after yesterday's Z belongs to the closed day, not to this one.
        EXPECT_TRUE(ecf.xRequired());
        const int coo = ecf.coo();
        EXPECT_EQ(b.openCoupon(), b.refused);
        EXPECT_EQ(ecf.coo(), coo);
        EXPECT_EQ(ecf.state(), DocState::Idle);
        EXPECT_EQ(b.readingX(), 1);
        EXPECT_FALSE(ecf.xRequired());
        EXPECT_EQ(ecf.coo(), coo + 1);
        sellOne();
        at(day, 23);
        ASSERT_EQ(Bematech_FI_ReducaoZ("", ""), 1);
        ASSERT_EQ(Bematech_FI_LeituraX(), 1);
    }
}

TEST_F(PrinterStatesTest, PendingReductionThenItsLeituraXLeavesThePrinterReady)
{
    // What the automation screen does at start: the pending Z, then the reading it prints at once.
    ecf.setRequiresReadingX(true);
    ASSERT_EQ(Bematech_FI_LeituraX(), 1);
    sellOne();
    at(16, 7);
    EXPECT_EQ(Bematech_FI_AbreCupom(""), -27);   // the 15th waits for its Z
    EXPECT_TRUE(ecf.zPending());
    ASSERT_EQ(Bematech_FI_ReducaoZ("", ""), 1);
    EXPECT_TRUE(ecf.xRequired());
    EXPECT_EQ(Bematech_FI_AbreCupom(""), -27);
    ASSERT_EQ(Bematech_FI_LeituraX(), 1);
    EXPECT_EQ(Bematech_FI_AbreCupom(""), 1);
    // A printer that does not want the reading sells at once after its Z.
    ecf.setRequiresReadingX(false);
    ASSERT_EQ(Bematech_FI_CancelaCupom(), 1);
    at(16, 23);
    ASSERT_EQ(Bematech_FI_ReducaoZ("", ""), 1);
    at(17, 7);
    EXPECT_FALSE(ecf.xRequired());
    EXPECT_EQ(Bematech_FI_AbreCupom(""), 1);
}

TEST_F(PrinterStatesTest, ClockSetBackBeforeTheLastDocumentPrintsNothingUntilItPassesIt)
{
    sellOne();   // at 10:00 of the 15th
    struct Case { int day, h, m; int answer, st1; bool behind; };
    const QList<Case> cases{
        {15, 9, 0, -27, ST1_ErroRelogio, true},
        {14, 23, 0, -27, ST1_ErroRelogio, true},
        {15, 10, 0, 1, 0, false},   // the very moment of the last document
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        at(c.day, c.h, c.m);
        EXPECT_EQ(ecf.clockBehind(), c.behind);
        EXPECT_EQ(elgin::Elgin_LeituraX(), c.behind ? -1 : 1);
        EXPECT_EQ(Bematech_FI_AbreCupom(""), c.answer);
        int ack = 0, st1 = 0, st2 = 0;
        ASSERT_EQ(Bematech_FI_RetornoImpressora(ack, st1, st2), 1);
        EXPECT_EQ(st1, c.st1);
        QString d(6, ' '), t(6, ' ');
        EXPECT_EQ(Bematech_FI_DataHoraImpressora(d, t), 1);   // readings still answer
        if (!c.behind) ASSERT_EQ(Bematech_FI_CancelaCupom(), 1);
    }
    EXPECT_EQ(ecf.coo(), 3);   // the sale, then the reading and the coupon of the last case only
}

TEST_F(PrinterStatesTest, LeavingSummerTimeRightAfterTheReductionHoldsThePrinterForTheHour)
{
    ASSERT_EQ(Bematech_FI_ProgramaHorarioVerao(), 1);   // in summer time: the printer runs an hour ahead
    EXPECT_EQ(ecf.now(), QDateTime(QDate(2024, 6, 15), QTime(11, 0)));
    sellOne();
    at(15, 22, 30);
    ASSERT_EQ(Bematech_FI_ReducaoZ("", ""), 1);         // printed at 23:30 on the printer's clock
    ASSERT_EQ(Bematech_FI_ProgramaHorarioVerao(), 1);   // out of summer time: back to 22:30
    EXPECT_FALSE(ecf.daylightSaving());
    struct Case { int day, h, m; int answer; bool behind; };
    const QList<Case> cases{
        {15, 22, 45, -27, true},    // before the Z's own moment
        {15, 23, 40, -27, false},   // past it, but the 15th is closed by its Z
        {16, 0, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        at(c.day, c.h, c.m);
        EXPECT_EQ(ecf.clockBehind(), c.behind);
        EXPECT_EQ(Bematech_FI_AbreCupom(""), c.answer);
    }
    // A Z that would set the clock back before the last document leaves the clock as it is.
    ASSERT_EQ(Bematech_FI_CancelaCupom(), 1);   // the last document, at 00:00 of the 16th
    at(16, 0, 30);
    ASSERT_EQ(Bematech_FI_ReducaoZ("15/06/2024", "23:45:00"), 1);
    EXPECT_EQ(ecf.now(), QDateTime(QDate(2024, 6, 16), QTime(0, 30)));
}

TEST_F(PrinterStatesTest, ElginItemAdjustmentsByAmountAndByPercentage)
{
    using namespace kvt::devices::elgin;
    struct Case { QString item, ad, type, value; int answer; QString subtotal; };
    // The item is 3,35; a percentage is of the item's value, rounded half away from zero.
    const QList<Case> cases{
        {"001", "D", "%", "1000", 1, "00000000000301"},    // 10 %: 0,335 -> 0,34
        {"001", "D", "%", "10,00", 1, "00000000000301"},
        {"001", "D", "%", "1500", 1, "00000000000285"},    // 0,5025 -> 0,50
        {"001", "D", "%", "5000", 1, "00000000000167"},    // 1,675 -> 1,68
        {"001", "D", "%", "10000", 1, "00000000000000"},   // the whole item
        {"001", "A", "%", "250", 1, "00000000000343"},     // 0,08375 -> 0,08
        {"001", "A", "%", "15000", 1, "00000000000838"},   // a surcharge may pass 100 %
        {"001", "D", "$", "150", 1, "00000000000185"},
        {"001", "A", "$", "0,05", 1, "00000000000340"},
        {"001", "D", "%", "10001", -1, "00000000000335"},  // more than the item
        {"001", "D", "$", "336", -1, "00000000000335"},
        {"001", "D", "%", "0", -1, "00000000000335"},
        {"001", "D", "%", "1", -1, "00000000000335"},      // 0,01 % of 3,35 is nothing
        {"001", "X", "%", "1000", -1, "00000000000335"},
        {"001", "D", "#", "1000", -1, "00000000000335"},
        {"002", "D", "%", "1000", -1, "00000000000335"},   // no such item
        {"ABC", "D", "%", "1000", -1, "00000000000335"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.ad + c.type + c.value).toStdString());
        ASSERT_EQ(Elgin_AbreCupomMFD("", "", ""), 1);
        ASSERT_EQ(Elgin_VendeItemDepartamento("1", "GASOLINA", "01", "335", "1000", "", "", "02", "LT"), 1);
        EXPECT_EQ(Elgin_AcrescimoDescontoItemMFD(c.item, c.ad, c.type, c.value), c.answer);
        QString sub(14, ' ');
        ASSERT_EQ(Elgin_SubTotal(sub), 1);
        EXPECT_EQ(sub, c.subtotal);
        ASSERT_EQ(Elgin_CancelaCupomMFD("", "", ""), 1);
    }
    // A second percentage works on what the first left, and the day's discounts add both.
    ASSERT_EQ(Elgin_AbreCupomMFD("", "", ""), 1);
    ASSERT_EQ(Elgin_VendeItemDepartamento("1", "GASOLINA", "01", "1000", "1000", "", "", "02", "LT"), 1);
    const Currency before = ecf.discounts();
    ASSERT_EQ(Elgin_AcrescimoDescontoItemMFD("001", "D", "%", "1000"), 1);
    ASSERT_EQ(Elgin_AcrescimoDescontoItemMFD("001", "D", "%", "1000"), 1);
    EXPECT_EQ(ecf.itemValue(1), Currency::parseBR("8,10").value());
    EXPECT_EQ(ecf.discounts() - before, Currency::parseBR("1,90").value());
}

}  // namespace
