// The day's CAT52 file of the simulated printer (Ato COTEPE/ICMS 17/04 layout), read by position
// as the Mapa Resumo import reads it, and its two producers: the Bematech call and the QUICK
// printer's file generator.

#include "devices/bematech.h"
#include "devices/dllg2.h"
#include "devices/fiscal_printer_sim.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "support/fixtures.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::devices;
using namespace kvt::devices::bematech;

namespace {

// Builds small days of sales through the Bematech calls, then checks the text file the simulator
// derives from them, field by field and by position. item() and close() wrap the sale and payment
// steps, day15() strings them into the reference day, and lines(), ofType() and at() cut the
// result into lines, record types and fields. Everything goes through the one printer, ecf, so
// document numbers and totals follow from the order of the calls. The clock decides dates: it
// starts on 15/06/2024 and is moved by hand before a reduction. The last two tests compare the
// files written by the two producers with the simulator's own bytes.
class Cat52Test : public kvt::test::KvtTest {
protected:
    FiscalPrinterSim ecf;

    // Lines of the file, CRLF checked on every one.
    QStringList lines(const QByteArray& bytes)
    {
        // The final CRLF matters to the steps below: splitting on it leaves one empty piece at the
        // end, which removeLast() drops.
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // Windows-1252 has one byte per character, so positions in the decoded text are also byte
        // positions in the file, accents included.
        QStringList out = codec::fromWindows1252(bytes).split("\r\n");
        out.removeLast();
        for (const auto& l : out) EXPECT_FALSE(l.contains('\n') || l.contains('\r')) << l.toStdString();
        return out;
    }
    static QStringList ofType(const QStringList& all, const QString& type)
    {
        // File order is kept, which lets the tests match the n-th record with the n-th sale.
        QStringList out;
        for (const auto& l : all)
            if (l.startsWith(type)) out << l;
        return out;
    }
    // Positions from 1, both included.
    static QString at(const QString& line, int from, int to) { return line.mid(from - 1, to - from + 1); }

    // Price and quantity are digit strings with six implied decimals between them: 5990 x 10000 is
    // 59,90. The surcharge is fixed at zero; the discount has two decimals, so 50 is 0,50. The
    // helper returns void because ASSERT_EQ needs that, and a failure leaves the helper without
    // ending the test.
    void item(const QString& code, const QString& description, const QString& tax, const QString& price,
              const QString& qty, const QString& discount = "0000000000")
    {
        ASSERT_EQ(Bematech_FI_VendeItemDepartamento(code, description, tax, price, qty, "0000000000", discount,
                                                    "01", "UN"), 1);
    }
    // Closes the open coupon with an exact payment. The subtotal is read after the adjustment is
    // applied, and its text is passed on as the amount paid, so no change arises. "D" takes the
    // value off, "A" adds it, and the defaults are a discount of zero.
    void close(const QString& ad = "D", const QString& value = "00000000000000")
    {
        ASSERT_EQ(Bematech_FI_IniciaFechamentoCupom(ad, "$", value), 1);
        QString sub(14, ' ');
        ASSERT_EQ(Bematech_FI_SubTotal(sub), 1);
        ASSERT_EQ(Bematech_FI_EfetuaFormaPagamento("Dinheiro", sub), 1);
        ASSERT_EQ(Bematech_FI_TerminaFechamentoCupom(""), 1);
    }

    // 15/06/2024: three coupons (rates, substitution, exempt, item and subtotal adjustments, an
    // item cancelled, a coupon cancelled after its closing) and the day's Redução Z at 23:50.
    void day15()
    {
        // Identification is set before the first sale; the E01 and E02 checks expect these values.
        ecf.setEcfNumber(7);
        ecf.setUser({"12.345.678/0001-90", "123456789", "POSTO AÇAÍ LTDA", "RUA DAS FLORES, 10"});
        ASSERT_EQ(Bematech_FI_AbreCupom("123.456.789-09"), 1);                           // COO 1
        item("7", "GASOLINA COMUM", "01", "000005990", "0010000");                         // 59,90
        // 3,50 x 2 = 7,00, less 0,50, leaves 6,50 net.
        item("55", "ÓLEO 1L", "FF", "000003500", "0002000", "0000000050");                 // 7,00 - 0,50
        item("56", "FILTRO", "II", "000010000", "0001000");                                // 10,00
        ASSERT_EQ(Bematech_FI_CancelaItemAnterior(), 1);
        // 59,90 + 6,50 - 1,00 = 65,40 is paid; the filter has already been cancelled.
        close("D", "00000000000100");                                                       // - 1,00
        ASSERT_EQ(Bematech_FI_AbreCupom(""), 1);                                          // COO 2
        item("9", "DIESEL", "02", "000020000", "0001000");                                 // 20,00
        close("A", "00000000000200");                                                       // + 2,00
        ASSERT_EQ(Bematech_FI_AbreCupom(""), 1);                                          // COO 3
        item("7", "GASOLINA COMUM", "01", "000005000", "0001000");
        close();
        // Cancelling a closed coupon is a document with its own number, 4, which is why the
        // reduction gets 5.
        ASSERT_EQ(Bematech_FI_CancelaCupom(), 1);                                         // COO 4
        // Set before the reduction, whose record carries this time; the date stays the 15th, so
        // movement and emission fall on the same day.
        kvt::clock::set(QDateTime(QDate(2024, 6, 15), QTime(23, 50)));
        ASSERT_EQ(Bematech_FI_ReducaoZ("", ""), 1);                                       // COO 5
    }
};

TEST_F(Cat52Test, DayFileHasTheFieldsTheMapaResumoImportReadsAtTheirPositions)
{
    day15();
    const QStringList all = lines(ecf.atoCotepe1704(QDate(2024, 6, 15)));
    // Every record type has its own fixed width.
    const QMap<QString, int> widths{{"E01", 166}, {"E02", 272}, {"E11", 122}, {"E12", 101},
                                    {"E13", 72},  {"E14", 191}, {"E15", 267}};
    // A record type missing from the table gives -1 and fails here, so an unexpected type is
    // caught as well as a wrong width.
    for (const auto& l : all) EXPECT_EQ(l.size(), widths.value(l.left(3), -1)) << l.toStdString();
    // The 20 characters after the type hold the same printer identification in all the records.
    for (const auto& l : all) EXPECT_EQ(at(l, 4, 23), "BE091010100011223344") << l.toStdString();

    ASSERT_EQ(ofType(all, "E01").size(), 1);
    EXPECT_EQ(at(ofType(all, "E01")[0], 96, 98), "007");
    // The punctuation of the number given in day15() is dropped, leaving 14 digits.
    EXPECT_EQ(at(ofType(all, "E01")[0], 99, 112), "12345678000190");
    ASSERT_EQ(ofType(all, "E02").size(), 1);
    EXPECT_EQ(at(ofType(all, "E02")[0], 73, 112), QString("POSTO AÇAÍ LTDA").leftJustified(40));

    // Gross sale 59,90 + 7,00 + 10,00 + 20,00 + 2,00 + 5,00; the grand totalizer grew by it.
    const ZRecord z = ecf.fiscalMemory().last();
    // Gross keeps the cancelled item and the cancelled coupon and includes the surcharge;
    // discounts are not taken off.
    EXPECT_EQ(z.grossSales, Currency::parseBR("103,90").value());
    ASSERT_EQ(ofType(all, "E11").size(), 1);
    // Equal to the day's gross because this is the printer's first reduction; a later one would
    // add to it.
    EXPECT_EQ(at(ofType(all, "E11")[0], 105, 122), "000000000000010390");
    ASSERT_EQ(ofType(all, "E12").size(), 1);
    const QString e12 = ofType(all, "E12")[0];
    EXPECT_EQ(at(e12, 47, 52), "000001");     // CRZ
    EXPECT_EQ(at(e12, 53, 58), "000005");     // final COO: the Z itself
    EXPECT_EQ(at(e12, 59, 64), "000001");     // CRO
    EXPECT_EQ(at(e12, 65, 72), "20240615");   // movement date
    EXPECT_EQ(at(e12, 73, 86), "20240615235000");
    EXPECT_EQ(at(e12, 87, 100), "00000000010390");

    // The 1,00 subtotal discount falls on the rates in proportion, the remainder on the last.
    const QList<QPair<QString, QString>> totalizers{
        {"01T1700", "0000000005900"}, {"02T1200", "0000000002200"}, {"03T0700", "0000000000000"},
        {"04T2500", "0000000000000"}, {"05S0500", "0000000000000"}, {"F1     ", "0000000000640"},
        {"I1     ", "0000000000000"}, {"N1     ", "0000000000000"}, {"OPNF   ", "0000000000000"},
        {"DT     ", "0000000000150"}, {"AT     ", "0000000000200"}, {"Can-T  ", "0000000001500"}};
    const QStringList e13 = ofType(all, "E13");
    // The order of the records is checked along with their number; totals without sales still get
    // a record of zeros. This must be an ASSERT, as the loop indexes the table by e13's size.
    ASSERT_EQ(e13.size(), totalizers.size());
    for (int i = 0; i < e13.size(); ++i) {
        EXPECT_EQ(at(e13[i], 47, 52), "000001");
        EXPECT_EQ(at(e13[i], 53, 59), totalizers[i].first);
        // Coupon 1 is 66,40 before its 1,00 discount: 1,00 x 59,90 / 66,40 is cut to 0,90, leaving
        // 59,00 at the first rate, and the other 0,10 turns 6,50 into 6,40 under F1. The second
        // rate holds 20,00 + 2,00. DT is 0,50 + 1,00, and Can-T is the filter's 10,00 plus the
        // third coupon's 5,00.
        EXPECT_EQ(at(e13[i], 60, 72), totalizers[i].second) << totalizers[i].first.toStdString();
    }
    // Read back as the import does: the tax figures add up to gross − cancellations − discounts.
    qint64 gross = at(e12, 87, 100).toLongLong(), canc = 0, desc = 0, taxed = 0;
    for (const auto& l : e13) {
        const qint64 v = at(l, 60, 72).toLongLong();
        // AT is left out of the sum because the surcharge is already inside its rate, 22,00 for
        // the diesel; adding it would count the 2,00 twice.
        if (at(l, 53, 57) == "Can-T") canc = v;
        else if (at(l, 53, 54) == "DT") desc = v;
        else if (at(l, 53, 54) != "AT" && at(l, 53, 56) != "OPNF") taxed += v;
    }
    // In cents, 5900 + 2200 + 640 = 8740, and 10390 - 1500 - 150 gives the same.
    EXPECT_EQ(taxed, gross - canc - desc);
}

TEST_F(Cat52Test, CouponsAndItemsOfTheDayAreItsE14AndE15)
{
    day15();
    const QByteArray bytes = ecf.atoCotepe1704(QDate(2024, 6, 15));
    // One byte for the accented letter shows the encoding; UTF-8 would use two. The hex escape
    // ends at the L because that is not a hex digit, so a letter from A to F there would be
    // swallowed by it.
    EXPECT_TRUE(bytes.contains("\xD3LEO 1L"));   // Windows-1252
    const QStringList all = lines(bytes);
    const QStringList e14 = ofType(all, "E14");
    // Three and not four: the cancelling document, number 4, gets no E14, while the coupon it
    // cancels keeps its own, marked S.
    ASSERT_EQ(e14.size(), 3);
    struct Coupon { QString ccf, coo, subtotal, discount, surcharge, total, cancelled, order, cpf; };
    // Subtotals already have the item discounts and cancelled items out: 59,90 + 6,50 = 66,40,
    // then 1,00 off gives 65,40. The cancelled coupon keeps its 5,00 total. Its order letter is
    // blank, although close() passed "D", since the value was zero. The customer number is filled
    // with zeros on the left to 14 digits.
    const QList<Coupon> coupons{
        {"000001", "000001", "00000000006640", "0000000000100", "0000000000000", "00000000006540", "N", "D", "00012345678909"},
        {"000002", "000002", "00000000002000", "0000000000000", "0000000000200", "00000000002200", "N", "A", "00000000000000"},
        {"000003", "000003", "00000000000500", "0000000000000", "0000000000000", "00000000000500", "S", " ", "00000000000000"}};
    for (int i = 0; i < coupons.size(); ++i) {
        const QString& l = e14[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(at(l, 47, 52), coupons[i].ccf);
        EXPECT_EQ(at(l, 53, 58), coupons[i].coo);
        EXPECT_EQ(at(l, 59, 66), "20240615");
        EXPECT_EQ(at(l, 67, 80), coupons[i].subtotal);
        EXPECT_EQ(at(l, 81, 93), coupons[i].discount);
        EXPECT_EQ(at(l, 95, 107), coupons[i].surcharge);
        EXPECT_EQ(at(l, 109, 122), coupons[i].total);
        EXPECT_EQ(at(l, 123, 123), coupons[i].cancelled);
        EXPECT_EQ(at(l, 137, 137), coupons[i].order);
        EXPECT_EQ(at(l, 178, 191), coupons[i].cpf);
    }

    const QStringList e15 = ofType(all, "E15");
    // A cancelled item keeps its record too, so the day has five.
    ASSERT_EQ(e15.size(), 5);
    struct Item { QString coo, n, code, qty, price, discount, net, totalizer, cancelled, qtyCancelled, valueCancelled; };
    // Prices here have two decimals, so the 5990 sent to the call reads 599. Net values carry the
    // item's own discount but not the coupon's: 59,90 stays whole although its rate total is
    // 59,00. The filter shows S with its quantity and value repeated in the cancelled fields. The
    // item of the third coupon stays N, because that cancellation is marked on the E14 alone.
    const QList<Item> items{
        {"000001", "001", "7", "0010000", "00000599", "00000000", "00000000005990", "01T1700", "N", "0000000", "0000000000000"},
        {"000001", "002", "55", "0002000", "00000350", "00000050", "00000000000650", "F1     ", "N", "0000000", "0000000000000"},
        {"000001", "003", "56", "0001000", "00001000", "00000000", "00000000001000", "I1     ", "S", "0001000", "0000000001000"},
        {"000002", "001", "9", "0001000", "00002000", "00000000", "00000000002000", "02T1200", "N", "0000000", "0000000000000"},
        {"000003", "001", "7", "0001000", "00000500", "00000000", "00000000000500", "01T1700", "N", "0000000", "0000000000000"}};
    for (int i = 0; i < items.size(); ++i) {
        const QString& l = e15[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(at(l, 47, 52), items[i].coo);
        EXPECT_EQ(at(l, 59, 61), items[i].n);
        EXPECT_EQ(at(l, 62, 75), items[i].code.leftJustified(14));
        EXPECT_EQ(at(l, 176, 182), items[i].qty);
        EXPECT_EQ(at(l, 183, 185), "UN ");
        EXPECT_EQ(at(l, 186, 193), items[i].price);
        EXPECT_EQ(at(l, 194, 201), items[i].discount);
        EXPECT_EQ(at(l, 210, 223), items[i].net);
        EXPECT_EQ(at(l, 224, 230), items[i].totalizer);
        EXPECT_EQ(at(l, 231, 231), items[i].cancelled);
        EXPECT_EQ(at(l, 232, 238), items[i].qtyCancelled);
        EXPECT_EQ(at(l, 239, 251), items[i].valueCancelled);
        EXPECT_EQ(at(l, 265, 267), "A32");
    }
    // The second record is item 55: records follow the order of sale, and the description is
    // padded with blanks to 100.
    EXPECT_EQ(at(e15[1], 76, 175), QString("ÓLEO 1L").leftJustified(100));
}

TEST_F(Cat52Test, MovementClosedByAPendingReductionNextMorningIsThatDaysFile)
{
    ASSERT_EQ(Bematech_FI_AbreCupom(""), 1);
    item("7", "GASOLINA", "01", "000010000", "0001000");
    close();
    // Past midnight with the reduction still to be done: the sale belongs to the 15th and the
    // printer closes it on the 16th.
    kvt::clock::set(QDateTime(QDate(2024, 6, 16), QTime(8, 0)));
    ASSERT_EQ(Bematech_FI_ReducaoZ("", ""), 1);   // the 15th's movement
    // Sold after the first reduction, so it belongs to the 16th and is closed at 22:00 by the
    // second one.
    ASSERT_EQ(Bematech_FI_AbreCupom(""), 1);
    item("7", "GASOLINA", "01", "000020000", "0001000");
    close();
    kvt::clock::set(QDateTime(QDate(2024, 6, 16), QTime(22, 0)));
    ASSERT_EQ(Bematech_FI_ReducaoZ("", ""), 1);

    struct Case { QDate day; QString crz, coo, emitted, gross, gt, couponCoo; };
    // Coupons and reductions share one number sequence: coupon 1, Z 2, coupon 3, Z 4. Gross is per
    // day, 10,00 and 20,00, while the grand total accumulates to 10,00 and then 30,00.
    const QList<Case> cases{
        {QDate(2024, 6, 15), "000001", "000002", "20240616080000", "00000000001000", "000000000000001000", "000001"},
        {QDate(2024, 6, 16), "000002", "000004", "20240616220000", "00000000002000", "000000000000003000", "000003"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.toString().toStdString());
        const QStringList all = lines(ecf.atoCotepe1704(c.day));
        ASSERT_EQ(ofType(all, "E12").size(), 1);
        const QString e12 = ofType(all, "E12")[0];
        EXPECT_EQ(at(e12, 47, 52), c.crz);
        EXPECT_EQ(at(e12, 53, 58), c.coo);
        // The movement date picks the file and differs from the emission time on the next line:
        // the 15th was emitted on the 16th at 08:00.
        EXPECT_EQ(at(e12, 65, 72), c.day.toString("yyyyMMdd"));
        EXPECT_EQ(at(e12, 73, 86), c.emitted);
        EXPECT_EQ(at(e12, 87, 100), c.gross);
        EXPECT_EQ(at(ofType(all, "E11")[0], 105, 122), c.gt);
        ASSERT_EQ(ofType(all, "E14").size(), 1);
        EXPECT_EQ(at(ofType(all, "E14")[0], 53, 58), c.couponCoo);
    }
    // A day without movement has no Redução Z of its own: identification and counters only.
    const QStringList empty = lines(ecf.atoCotepe1704(QDate(2024, 6, 17)));
    EXPECT_EQ(ofType(empty, "E12").size() + ofType(empty, "E13").size() + ofType(empty, "E14").size(), 0);
    // The grand total is still reported for such a day, at the 30,00 reached so far.
    EXPECT_EQ(at(ofType(empty, "E11")[0], 105, 122), "000000000000003000");
}

TEST_F(Cat52Test, BematechCallWritesTheDayIntoTheCat52FolderOrWhereTheBufferSays)
{
    day15();
    const QByteArray expected = ecf.atoCotepe1704(QDate(2024, 6, 15));
    // A blank buffer asks for the default name, and the path chosen is written back into it; a
    // path already in the buffer is used as it stands, as the second call shows.
    QString dest(512, ' ');
    ASSERT_EQ(Bematech_FI_GeraRegistrosCAT52MFDEx("", "15/06/2024", dest), 1);
    // The name ends with the last five digits of the printer's number. The extension has one
    // character each for day, month and year, with letters continuing after 9: 15 is F, 6 is 6, 24
    // is O.
    EXPECT_EQ(dest.trimmed(), "C:\\Varneto.Net\\Kvt\\Cat52\\BEJ23344.F6O.mfd");
    EXPECT_EQ(root.read(dest.trimmed()), expected);
    // Upper end of the day and month codes: 31 is V, 12 is C, and the year 16 is G.
    EXPECT_EQ(ecf.cat52FileName(QDate(2016, 12, 31)), "BEJ23344.VCG.mfd");

    QString named = "C:\\Outra\\DIA.TXT";
    ASSERT_EQ(Bematech_FI_GeraRegistrosCAT52MFDEx("", "15/06/2024", named), 1);
    EXPECT_EQ(root.read("C:\\Outra\\DIA.TXT"), expected);

    QString bad(512, ' ');
    // A date that is well formed but not in the calendar is refused with -2.
    EXPECT_EQ(Bematech_FI_GeraRegistrosCAT52MFDEx("", "31/02/2024", bad), -2);
    ecf.setFault(Fault::LibraryMissing);
    EXPECT_THROW(Bematech_FI_GeraRegistrosCAT52MFDEx("", "15/06/2024", dest), LibraryMissing);
}

TEST_F(Cat52Test, QuickGeneratorLeavesItsResultInTheProgramFolderAndNeverAStaleOne)
{
    using namespace kvt::devices::dllg2;
    day15();
    // The extension carries the code of the 14th while the data asked for below is the 15th's; the
    // name does not choose the day, the date argument does.
    const QString file = "C:\\Vb5\\Kvt\\Data\\DT3202." + FiscalPrinterSim::cat52DayCode(QDate(2024, 6, 14));
    // The result has a fixed name one folder above Data, so successive runs share the same file.
    EXPECT_EQ(ArquivoResultadoAtoCotepe(file), "C:\\Vb5\\Kvt\\LEITURAMFD.FMT");
    // The file named by the 14th, generated for the register date 14 + 1.
    ASSERT_EQ(Gera_AtoCotepe1704("COM1", "3202DT", file, "15/06/2024"), 1);
    const QByteArray expected = ecf.atoCotepe1704(QDate(2024, 6, 15));
    EXPECT_EQ(root.read("C:\\Vb5\\Kvt\\LEITURAMFD.FMT"), expected);
    // The same bytes are also left under the name the caller gave.
    EXPECT_EQ(root.read(file), expected);

    struct Case { Fault fault; QString date; int answer; };
    // Two kinds of failure with different answers: printer off gives 0, and a malformed date with
    // a working printer gives -1.
    const QList<Case> cases{{Fault::Off, "15/06/2024", 0}, {Fault::None, "15-06", -1}};
    for (const auto& c : cases) {
        // Set on each turn, so that None in the second case clears the Off of the first.
        ecf.setFault(c.fault);
        EXPECT_EQ(Gera_AtoCotepe1704("COM1", "3202DT", file, c.date), c.answer);
        // The good run above left this file in place, so the first case shows that a failed run
        // removes it. Otherwise a reader of the fixed name would take the earlier day for the new
        // result.
        EXPECT_FALSE(QFile::exists(root.local("C:\\Vb5\\Kvt\\LEITURAMFD.FMT")));
    }
    ecf.setFault(Fault::LibraryMissing);
    EXPECT_THROW(Gera_AtoCotepe1704("COM1", "3202DT", file, "15/06/2024"), LibraryMissing);
}

}  // namespace
