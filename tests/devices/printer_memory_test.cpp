// The simulated printer as a device whose fiscal memory never forgets: a damaged state file is a
// memory fault of every brand and is kept; a command killed at any step is done or not done, on
// the memory and on the tape alike; a full disk fails the command; two programs selling on one
// printer at once lose nothing.

#include "child_process.h"
#include "devices/bematech.h"
#include "devices/daruma.h"
#include "devices/dllg2.h"
#include "devices/elgin.h"
#include "devices/fiscal_printer_sim.h"
#include "devices/mecaf_schalter.h"
#include "support/fixtures.h"

#include <QFile>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace kvt;
using namespace kvt::devices;
using namespace kvt::devices::bematech;
using kvt::test::inChild;

namespace {

// Assigned only inside forked children, so the test process keeps its own value and a step chosen
// for one case cannot leak into the next.
const char* gKillAt = "";
// Commit probe: the printer calls it with the name of each step it reaches. SIGKILL cannot be
// caught, so no destructor, rollback or buffered write runs after the chosen step, as when the
// program is killed from outside.
void killAt(const char* point)
{
    if (std::strcmp(point, gKillAt) == 0) ::raise(SIGKILL);
}

// Runs one parameterless command on a driver handle of its own. The error code is read through the
// handle, so it has to be fetched before EncerraDriver.
int quick(const QString& command)
{
    using namespace kvt::devices::dllg2;
    const int h = DLLG2_IniciaDriver("COM1");
    DLLG2_LimpaParametros(h);
    DLLG2_ExecutaComando(h, command);
    const int code = DLLG2_ObtemCodigoErro(h);
    DLLG2_EncerraDriver(h);
    return code;
}

// Needs an open coupon. The price 000001250 has three decimals and the quantity 0001000 is one
// unit, so each call adds 1,25; the totals of the last test rest on this (400 x 1,25 = 500).
int sellOne()
{
    return Bematech_FI_VendeItemDepartamento("1", "GASOLINA", "01", "000001250", "0001000", "0000000000",
                                             "0000000000", "02", "LT");
}

// Each brand's Leitura X, with its answer to a failed memory and to a full disk.
struct Brand {
    const char* name;
    std::function<int()> readingX;
    // Daruma and Elgin answer -1 to both failures, so the return value alone cannot tell them
    // apart; for Daruma the tests also read the extended error.
    int memoryFault, writeError;
};
const QList<Brand>& brands()
{
    static const QList<Brand> list{
        {"Bematech", [] { return Bematech_FI_LeituraX(); }, -27, -8},
        {"Daruma", [] { return daruma::Daruma_FI_LeituraX(); }, -1, -1},
        {"Elgin", [] { return elgin::Elgin_LeituraX(); }, -1, -1},
        {"Mecaf", [] { return mecaf::LeituraX(); }, mecaf::ErroMemoriaFiscal, mecaf::ErroGravacao},
        {"Schalter", [] { return schalter::ecfLeituraX(""); }, schalter::ErroMemoriaFiscal, schalter::ErroGravacao},
        {"QUICK", [] { return quick("EmiteLeituraX"); }, dllg2::ErroMemoriaFiscal, dllg2::ErroGravacao},
    };
    return list;
}

class PrinterMemoryTest : public kvt::test::KvtTest {
protected:
    FiscalPrinterSim ecf;
    // The probe is static and would outlive the fixture, so it is cleared here for the tests that
    // follow in the same process.
    void TearDown() override { FiscalPrinterSim::setCommitProbe(nullptr); }
    QString stateLocal() const { return root.local(FiscalPrinterSim::stateFile()); }
    QString tapeLocal() const { return root.local(FiscalPrinterSim::tapeFile()); }
    QByteArray stateBytes() const { return root.read(FiscalPrinterSim::stateFile()); }
    // The raw file, which after a killed command may hold a tail that FiscalPrinterSim::tape()
    // leaves out. Comparing the two shows whether such a tail has been cut.
    QByteArray tapeOnDisk() const { return root.read(FiscalPrinterSim::tapeFile()); }
    void expectStatus(int st1, int st2)
    {
        int ack = 0, s1 = 0, s2 = 0;
        ASSERT_EQ(Bematech_FI_RetornoImpressora(ack, s1, s2), 1);
        EXPECT_EQ(s1, st1);
        EXPECT_EQ(s2, st2);
    }
    // The buffer is sized to three characters beforehand and filled through the reference. It
    // tells a failed memory ("090") from a failed write ("091").
    QString darumaError()
    {
        QString e(3, ' ');
        EXPECT_EQ(daruma::Daruma_FI_RetornaErroExtendido(e), 1);
        return e;
    }
};

TEST_F(PrinterMemoryTest, DamagedStateFileIsAMemoryFaultOfEveryBrandAndIsKept)
{
    ASSERT_EQ(Bematech_FI_AbreCupom(""), 1);
    ASSERT_EQ(sellOne(), 1);
    const QByteArray whole = stateBytes();
    // The state file is one header line followed by the JSON, so everything from this offset on is
    // also a valid file of the first form.
    const qsizetype header = whole.indexOf('\n') + 1;
    QByteArray changed = whole;
    // A middle '1' becomes '2' and anything else becomes '1', so the byte always differs while the
    // length stays the same: a check of the size alone would miss this case.
    changed[whole.size() / 2] = changed[whole.size() / 2] == '1' ? '2' : '1';
    struct Case { const char* what; QByteArray bytes; };
    const QList<Case> cases{
        {"empty", {}},
        {"one byte", whole.left(1)},
        {"inside the header", whole.left(header / 2)},
        {"header alone", whole.left(header)},
        {"half", whole.left(whole.size() / 2)},
        {"all but the last byte", whole.left(whole.size() - 1)},
        {"one digit changed", changed},
        {"old form cut", whole.mid(header).chopped(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        root.write(FiscalPrinterSim::stateFile(), c.bytes);
        // The same ecf object is used for every case, so this holds only if the printer looks at
        // the file again instead of trusting what it read earlier.
        EXPECT_TRUE(ecf.memoryFault());
        for (const auto& b : brands()) {
            SCOPED_TRACE(b.name);
            EXPECT_EQ(b.readingX(), b.memoryFault);
        }
        EXPECT_EQ(Bematech_FI_AbreCupom(""), -27);
        expectStatus(ST1_ImpressoraEmErro, ST2_ErroMemoriaNaoVolatil | ST2_ComandoNaoExecutado);
        EXPECT_EQ(daruma::Daruma_FI_AbreCupom(""), -1);
        EXPECT_EQ(darumaError(), "090");
        QString coo(6, ' ');
        EXPECT_EQ(Bematech_FI_NumeroCupom(coo), -27);   // readings too: nothing is taken for a new printer
        EXPECT_EQ(Bematech_FI_ReducaoZ("", ""), -27);
        // Setters change the printer too. Were they to start from a blank state and save it, the
        // damaged file would be overwritten and the evidence lost; the byte comparison below rules
        // that out.
        ecf.setFault(Fault::None);
        ecf.setSerialNumber("OUTRA");
        EXPECT_EQ(stateBytes(), c.bytes);
    }
    // The memory put back, the printer goes on where it was.
    root.write(FiscalPrinterSim::stateFile(), whole);
    EXPECT_FALSE(ecf.memoryFault());
    EXPECT_EQ(sellOne(), 1);
    EXPECT_EQ(ecf.itemCount(), 2);
    // A state file of the first form (the JSON alone) is still read.
    root.write(FiscalPrinterSim::stateFile(), whole.mid(header));
    // The bytes were taken after the first sale, so writing them back also takes back the sale
    // made just above: one item again, then two.
    EXPECT_EQ(ecf.itemCount(), 1);
    EXPECT_EQ(sellOne(), 1);
    EXPECT_EQ(ecf.itemCount(), 2);
}

// The tape is written before the state, and the finished state file is what makes a command count.
// A kill at any of the first three steps must therefore read as not done, even with the whole item
// already on the tape.
TEST_F(PrinterMemoryTest, ItemKilledAtAnyStepIsDoneOrNotDoneOnMemoryAndTape)
{
    ASSERT_EQ(Bematech_FI_AbreCupom(""), 1);
    struct Case { const char* point; bool done; };
    const QList<Case> cases{
        {"tape-half", false}, {"tape-written", false}, {"state-half", false}, {"state-written", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        const int items = ecf.itemCount();
        const QString tape = FiscalPrinterSim::tape();
        // The probe is installed after the fork, so only the child can be killed; the parent then
        // reads the files as the next program would.
        const auto end = inChild([&] {
            gKillAt = c.point;
            FiscalPrinterSim::setCommitProbe(killAt);
            return sellOne();
        });
        // Also proves the step was reached: with a step name the printer never reports, the child
        // would exit normally and the checks below would prove nothing.
        ASSERT_TRUE(end.killed);
        EXPECT_FALSE(ecf.memoryFault());
        EXPECT_EQ(ecf.itemCount(), items + (c.done ? 1 : 0));
        const QString after = FiscalPrinterSim::tape();
        EXPECT_TRUE(after.startsWith(tape));
        EXPECT_EQ(after.count("GASOLINA"), tape.count("GASOLINA") + (c.done ? 1 : 0));
        // The next command goes on from there, and a tail no state owns is gone from the tape.
        ASSERT_EQ(sellOne(), 1);
        // Cases build on one coupon: its items go 0, 1, 2, 3 and then 5, since in the last case
        // both the killed sale and the one after it count.
        EXPECT_EQ(ecf.itemCount(), items + (c.done ? 2 : 1));
        EXPECT_EQ(QString::fromUtf8(tapeOnDisk()), FiscalPrinterSim::tape());
        EXPECT_EQ(FiscalPrinterSim::tape().count("GASOLINA"), ecf.itemCount());
    }
}

TEST_F(PrinterMemoryTest, ReductionKilledAtAnyStepIsNeverPrintedTwiceWithOneCrz)
{
    ASSERT_EQ(Bematech_FI_AbreCupom(""), 1);   // left open: the Z cancels it in the same command
    ASSERT_EQ(sellOne(), 1);
    // No reset is needed between rounds: each kill must leave the coupon open and the CRZ at 0,
    // which is just what the next round starts from.
    for (const char* point : {"tape-half", "tape-written", "state-half"}) {
        SCOPED_TRACE(point);
        const auto end = inChild([&] {
            gKillAt = point;
            FiscalPrinterSim::setCommitProbe(killAt);
            return Bematech_FI_ReducaoZ("", "");
        });
        ASSERT_TRUE(end.killed);
        EXPECT_EQ(ecf.crz(), 0);
        EXPECT_EQ(ecf.state(), DocState::CouponOpen);
        EXPECT_FALSE(FiscalPrinterSim::tape().contains("REDUÇÃO Z"));
    }
    const auto end = inChild([] {
        gKillAt = "state-written";
        FiscalPrinterSim::setCommitProbe(killAt);
        return Bematech_FI_ReducaoZ("", "");
    });
    ASSERT_TRUE(end.killed);
    EXPECT_EQ(ecf.crz(), 1);
    EXPECT_EQ(ecf.state(), DocState::Idle);
    EXPECT_EQ(Bematech_FI_ReducaoZ("", ""), -27);   // the day is closed: the program's retry prints nothing
    const QString tape = FiscalPrinterSim::tape();
    EXPECT_EQ(tape.count("REDUÇÃO Z"), 1);
    EXPECT_EQ(tape.count("CRZ:0001"), 1);
    // The cancellation belongs to the same commit as the Z. Had one of the three killed attempts
    // left its own on the tape, the count would be higher.
    EXPECT_EQ(tape.count("CUPOM FISCAL CANCELADO"), 1);
}

TEST_F(PrinterMemoryTest, FullDiskFailsTheCommandOfEveryBrandAndChangesNothing)
{
    ASSERT_EQ(Bematech_FI_AbreCupom(""), 1);
    ASSERT_EQ(sellOne(), 1);
    ASSERT_EQ(Bematech_FI_CancelaCupom(), 1);
    const QByteArray state = stateBytes(), tape = tapeOnDisk();

    // The tape on a device that is always full.
    QFile::remove(tapeLocal());
    // Linux opens /dev/full normally but fails each write with "no space left". The real tape is
    // removed first because a link cannot be made over an existing name.
    ASSERT_TRUE(QFile::link("/dev/full", tapeLocal()));
    for (const auto& b : brands()) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.readingX(), b.writeError);
        EXPECT_EQ(stateBytes(), state);
    }
    EXPECT_EQ(Bematech_FI_AbreCupom(""), -8);
    // Unlike a damaged memory, a failed write leaves the first status byte clear: the command was
    // not executed, but the printer itself is not in error.
    expectStatus(0, ST2_ComandoNaoExecutado);
    EXPECT_EQ(daruma::Daruma_FI_AbreCupom(""), -1);
    EXPECT_EQ(darumaError(), "091");
    // Removes the link, not the device it points to; the saved bytes then become a regular tape
    // file again.
    QFile::remove(tapeLocal());
    root.write(FiscalPrinterSim::tapeFile(), tape);

    // The disk full at the state, after the tape took the reading: the tape is given back too.
    // And the disk full at the tape itself.
    struct Case { const char* what; qint64 limit; };
    // Each limit is the present size of one file, and the system applies it to every file the
    // child writes. With the tape's own size as the limit, the tape cannot grow by a single byte.
    const QList<Case> cases{{"state", state.size()}, {"tape", tape.size()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Done in a child because the hard limit is lowered too, and an unprivileged process
        // cannot raise it again.
        const auto end = inChild([&] {
            // By default this signal ends the process when a write passes the limit. Ignored, the
            // write fails with an error that the printer can report.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(c.limit), rlim_t(c.limit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // A failed EXPECT in the child would not reach the parent's results, so the verdict
            // travels as the exit code.
            return Bematech_FI_LeituraX() == -8 ? 0 : 1;
        });
        EXPECT_EQ(end.code, 0);
        EXPECT_EQ(stateBytes(), state);
        EXPECT_EQ(tapeOnDisk(), tape);
    }
    EXPECT_EQ(Bematech_FI_LeituraX(), 1);
    EXPECT_EQ(FiscalPrinterSim::tape().count("LEITURA X"), 1);
}

TEST_F(PrinterMemoryTest, TwoProgramsSellingAtOnceLoseNoItem)
{
    ASSERT_EQ(Bematech_FI_AbreCupom(""), 1);
    kvt::test::StartGate gate;
    auto seller = [&] {
        gate.wait();
        int refused = 0;
        for (int i = 0; i < 200; ++i)
            if (sellOne() != 1) ++refused;
        return refused == 0 ? 0 : 1;
    };
    // Both children must be forked before the gate opens, since opening closes the pipe in this
    // process and a later child would inherit no usable descriptors.
    const pid_t a = kvt::test::startChild(seller), b = kvt::test::startChild(seller);
    gate.open();
    EXPECT_EQ(kvt::test::waitChild(a).code, 0);
    EXPECT_EQ(kvt::test::waitChild(b).code, 0);
    EXPECT_EQ(ecf.itemCount(), 400);
    // 2 x 200 sales of 1,25 make 500. A sale overwritten by the other program would show here and
    // in the item count even though both sellers got 1 as their answer.
    EXPECT_EQ(ecf.couponSubtotal(), Currency(500));
    EXPECT_EQ(ecf.grossSales(), Currency(500));
    EXPECT_EQ(FiscalPrinterSim::tape().count("GASOLINA"), 400);
    ASSERT_EQ(Bematech_FI_IniciaFechamentoCupom("D", "$", "00000000000000"), 1);
    // The amount is in cents: 50000 is 500,00, the exact subtotal, so the coupon can close with no
    // change.
    ASSERT_EQ(Bematech_FI_EfetuaFormaPagamento("Dinheiro", "00000000050000"), 1);
    ASSERT_EQ(Bematech_FI_TerminaFechamentoCupom(""), 1);
    EXPECT_EQ(ecf.grandTotal(), Currency(500));
}

}  // namespace
