// The QUICK printer's Ato COTEPE 17/04 files for a range of days, through the driver's generator.

#include "devices/fiscal_printer_sim.h"
#include "fiscal/kvt_ecf_quick.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "support/fixtures.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::devices;

namespace {

class EcfQuickCat52Test : public kvt::test::KvtTest {
protected:
    FiscalPrinterSim ecf;
    void SetUp() override
    {
        profile::write("CUPOM FISCAL", "Porta ECF", "COM1", "C:\\Varneto.Net\\kvt.ini");
        // The 15th: one sale of 12,34 and its Z.
        ASSERT_EQ(ecf.openCoupon(""), Result::Ok);
        ASSERT_EQ(ecf.sellItem("7", "GASOLINA", "01", Currency(1), Currency::parseBR("12,34").value(), {}, {}, 2, "LT"),
                  Result::Ok);
        ASSERT_EQ(ecf.startClosing({}, {}), Result::Ok);
        ASSERT_EQ(ecf.pay("Dinheiro", Currency::parseBR("12,34").value()), Result::Ok);
        ASSERT_EQ(ecf.finishClosing(""), Result::Ok);
        kvt::clock::set(QDateTime(QDate(2024, 6, 15), QTime(23, 0)));
        ASSERT_EQ(ecf.reductionZ(), Result::Ok);
    }
    void ask(const QString& first, const QString& last, const QString& offset)
    {
        ui.expectInput("Informe a Data inicial", first);
        ui.expectInput("Informe a Data final", last);
        ui.expectInput("Informe o número a ser somado", offset);
    }
    QString txt(const QDate& d) { return "C:\\Vb5\\Kvt\\Data\\DT3202." + FiscalPrinterSim::cat52DayCode(d) + ".TXT"; }
};

TEST_F(EcfQuickCat52Test, EachDaysFileIsNamedByTheDayAndGeneratedForTheDayPlusTheOffset)
{
    ask("14/06/2024", "15/06/2024", "1");
    ui.expectMessage("Processamento da Geração do Cat52 concluída com sucesso!");
    GeraCat52DataRegis();
    EXPECT_EQ(ui.lastMessage(), "Processamento da Geração do Cat52 concluída com sucesso!");
    EXPECT_EQ(ui.messages().back().title, "Geração do Cat52 Concluída!");
    // The file named by the 14th holds the movement of the 15th, with its Redução Z.
    const QString e14 = codec::fromWindows1252(root.read(txt(QDate(2024, 6, 14))));
    EXPECT_EQ(root.read(txt(QDate(2024, 6, 14))), ecf.atoCotepe1704(QDate(2024, 6, 15)));
    EXPECT_TRUE(e14.contains("20240615"));
    ASSERT_TRUE(QFile::exists(root.local(txt(QDate(2024, 6, 15)))));
    EXPECT_EQ(root.read(txt(QDate(2024, 6, 15))), ecf.atoCotepe1704(QDate(2024, 6, 16)));
    EXPECT_FALSE(codec::fromWindows1252(root.read(txt(QDate(2024, 6, 15)))).contains("E12"));
}

TEST_F(EcfQuickCat52Test, FailuresGiveTheirMessagesAndAnOldResultIsNeverCopied)
{
    struct Case { Fault fault; QString first; QStringList messages; };
    const QList<Case> cases{
        {Fault::Off, "14/06/2024", {"Erro do verificar FMT\r\nData 14/06/2024", "Erro do verificar FMT\r\nData 15/06/2024",
                                    "Processamento da Geração do Cat52 concluída com sucesso!"}},
        {Fault::LibraryMissing, "15/06/2024", {" - GeraCat52DataRegis: Erro ao Gerar Cat52"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.fault));
        root.write("C:\\Vb5\\Kvt\\LEITURAMFD.FMT", "resultado de outro dia\r\n");
        ecf.setFault(c.fault);
        ask(c.first, "15/06/2024", "0");
        for (const auto& m : c.messages) ui.expectMessage(m);
        GeraCat52DataRegis();
        EXPECT_FALSE(QFile::exists(root.local(txt(QDate(2024, 6, 15)))));
    }
    EXPECT_EQ(ui.messages()[0].title, "Erro ao Verificar Cat52 FMT");
    EXPECT_EQ(ui.messages()[0].style, kvt::ui::vbCritical);
}

TEST_F(EcfQuickCat52Test, TextThatIsNoDateEndsWithoutAWord)
{
    ui.expectInput("Informe a Data inicial", "32/13/2024");
    GeraCat52DataRegis();
    ui.expectInput("Informe a Data inicial", "14/06/2024");
    ui.expectInput("Informe a Data final", "");
    GeraCat52DataRegis();
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(QFile::exists(root.local(txt(QDate(2024, 6, 14)))));
}

}  // namespace
