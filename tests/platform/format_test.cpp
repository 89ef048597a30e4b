// Format: the system's number, date and text patterns, always in the Brazilian form.

#include "platform/format.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <climits>
#include <limits>

using kvt::Currency;

namespace {

// Compares what Format returns with the exact Brazilian text expected, for amounts, numbers,
// dates, times and typed strings. Three tables of cases each feed one parameterized test, which
// formats a value and prints it with its pattern on failure; plain tests add the other argument
// types, null dates and values that cross from one kind to another. The amounts of the first table
// pass through money, which parses decimal-point text so that no binary rounding enters, and which
// needs text that parses. Cases are independent of each other; the locale test changes a setting
// of the whole process and puts it back.
Currency money(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

// The members point at string literals, so a case owns nothing and is cheap to copy. An amount has
// four decimals at most and must lie within plus or minus 922337203685477.5807.
struct NumberCase {
    const char* value;    // decimal-point text, read exactly as a Currency
    const char* pattern;
    const char* expected;
};

// Carries no state: it only gives the suite its parameter type and the name that joins the test
// body to its table.
class FormatCurrency : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FormatCurrency, FollowsThePattern)
{
    const NumberCase& c = GetParam();
    // Pattern and expected text are read as UTF-8 because literals in them may have accents; the
    // value needs only digits, a sign and a point.
    EXPECT_EQ(Format(money(c.value), QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
        << c.value << " with \"" << c.pattern << '"';
}

INSTANTIATE_TEST_SUITE_P(Patterns, FormatCurrency, ::testing::Values(
    // amounts, litres, prices of the screens and reports
    NumberCase{"1234567.891", "###,###,##0.00", "1.234.567,89"},
    NumberCase{"0", "###,##0.00", "0,00"},
    NumberCase{"5", "00000", "00005"},
    NumberCase{"0.5", "#,##0.0000", "0,5000"},
    NumberCase{"-5", "###,##0.00", "-5,00"},
    NumberCase{"999999.9999", "###,##0.00", "1.000.000,00"},
    NumberCase{"1234.5678", "###,##0.0000", "1.234,5678"},
    NumberCase{"1234.5", "###,##0.000", "1.234,500"},
    NumberCase{"1234.5", "##0.00", "1234,50"},
    NumberCase{"1234.5", "###,##0", "1.235"},
    NumberCase{"1234.5", "0000000000.00", "0000001234,50"},
    // half away from zero, on the exact digits
    NumberCase{"2.345", "0.00", "2,35"},
    NumberCase{"-2.345", "0.00", "-2,35"},
    NumberCase{"2.3449", "0.00", "2,34"},
    NumberCase{"0.005", "0.00", "0,01"},
    NumberCase{"9.995", "0.00", "10,00"},
    NumberCase{"0.5", "0", "1"},
    NumberCase{"-0.5", "0", "-1"},
    NumberCase{"2.5", "0", "3"},
    // a negative that rounds to nothing has no sign
    NumberCase{"-0.004", "0.00", "0,00"},
    // sections: positive;negative;zero; the negative section writes its own sign
    NumberCase{"-1234.56", "#,###,##0.00;####,##0.00-", "1.234,56-"},
    NumberCase{"1234.56", "#,###,##0.00;####,##0.00-", "1.234,56"},
    NumberCase{"0", "#,###,##0.00;####,##0.00-", "0,00"},
    NumberCase{"-1234.56", "###,###,##0.00;##,###,##0.00-", "1.234,56-"},
    NumberCase{"-1234.56", "###,##0.00;-###,##0.00", "-1.234,56"},
    NumberCase{"-3", "0.00;(0.00)", "(3,00)"},
    NumberCase{"0", "0.00;(0.00);\"zero\"", "zero"},
    NumberCase{"0.0001", "0.00;(0.00);\"zero\"", "0,00"},
    NumberCase{"-3", "0.00;", "-3,00"},
    // "#" shows only significant digits; the point always shows
    NumberCase{"0", "#", ""},
    NumberCase{"0", "###,###", ""},
    NumberCase{"0.5", "#.##", ",5"},
    NumberCase{"5", "#.##", "5,"},
    NumberCase{"1.5", "0.0#", "1,5"},
    NumberCase{"1.55", "0.0#", "1,55"},
    NumberCase{"1.5", ".00", "1,50"},
    // thousands among zero placeholders, digits beyond the placeholders, literals in between
    NumberCase{"5", "00,000", "00.005"},
    NumberCase{"1234567", "#,000", "1.234.567"},
    NumberCase{"7", "#,000", "007"},
    NumberCase{"1234", "00-00", "12-34"},
    NumberCase{"123456", "00-00", "1234-56"},
    NumberCase{"5", "##000", "005"},
    // literals, escapes, quoted text, percent, thousands scaling
    NumberCase{"5", "\\R\\$ 0.00", "R$ 5,00"},
    NumberCase{"5", "\"R$ \"0.00", "R$ 5,00"},
    NumberCase{"-5", "\"R$ \"0.00", "-R$ 5,00"},
    NumberCase{"12.5", "0.0 \"litros\"", "12,5 litros"},
    NumberCase{"0.1234", "0.00%", "12,34%"},
    NumberCase{"1", "100%", "1100%"},  // the literal 1, then 100
    NumberCase{"1234567", "#,##0,", "1.235"},
    // named formats and no pattern
    NumberCase{"1234.56", "Currency", "R$ 1.234,56"},
    NumberCase{"-1234.56", "Currency", "-R$ 1.234,56"},
    NumberCase{"1234.567", "Fixed", "1234,57"},
    NumberCase{"1234.567", "Standard", "1.234,57"},
    NumberCase{"0.5", "Percent", "50,00%"},
    NumberCase{"1234.5", "General Number", "1234,5"},
    NumberCase{"1234.5", "", "1234,5"},
    NumberCase{"-0.05", "", "-0,05"},
    NumberCase{"12", "", "12"},
    // the largest amounts
    NumberCase{"922337203685477.5807", "#,##0.00", "922.337.203.685.477,58"},
    NumberCase{"-922337203685477.5807", "#,##0.0000", "-922.337.203.685.477,5807"}));

// An amount or a whole number and the same typed as text agree through every kind of number pattern, at the
// edges of rounding and of the type's range.
TEST(Format, AnAmountAndItsTextAgree)
{
    // Raw amounts count ten-thousandths: 12345 is 1,2345. The values 49, 50 and 51 stand around
    // half a cent, so with two decimals 49 gives 0,00 and 50 gives 0,01; 99995 is 9,9995, which
    // carries into a new digit.
    const qint64 brutos[] = {0, 1, 4, 5, 49, 50, 51, 9999, 10000, 12345, 99995, 1234567891, 999999999999,
                             std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max() / 3};
    // Besides the usual patterns there are uncommon ones, with a comma among decimals or zeros,
    // "#" after "0", or no whole part, where two ways of reading a number could drift apart
    // unnoticed.
    const char* padroes[] = {"###,###,##0.00", "#,##0.0000", "00000", "0", "0.0", "0.###", "#,##0.00 \\R$", "##0.00%",
                             "#,##0,", "0.00;(0.00)", "#,###,##0.00;####,##0.00-;\"zero\"", "000,000.00", "#", ".00",
                             "#####,##0.00", "####0", "####", "000", "0#", "#0.0#", "##0.", "#,#0#0.00"};
    // Each value also runs negated, which cannot overflow because none of them is the minimum of
    // the type.
    for (const qint64 b : brutos)
        for (const qint64 bruto : {b, -b}) {
            // The magnitude is taken in unsigned arithmetic, which wraps instead of overflowing:
            // for -5, zero minus quint64(-5) is 5.
            const quint64 m = bruto < 0 ? quint64(0) - quint64(bruto) : quint64(bruto);
            // Writes the amount as it would be typed, with a decimal comma and four decimals. Raw
            // -12345 becomes "-1,2345" and raw 5 becomes "0,0005"; without the padding the latter
            // would read 0,5.
            const QString texto = (bruto < 0 ? QStringLiteral("-") : QString()) + QString::number(m / 10000) + u',' +
                                  QString::number(m % 10000).rightJustified(4, u'0');
            for (const char* padrao : padroes) {
                // The amount side starts from the raw integer and the text side from its digits,
                // so a difference in scaling, sign or rounding shows here.
                EXPECT_EQ(Format(Currency::fromRaw(bruto), QString::fromUtf8(padrao)), Format(texto, QString::fromUtf8(padrao)))
                    << texto.toStdString() << " with \"" << padrao << '"';
                // The same integer now stands for itself, not for ten-thousandths: 12345 is twelve
                // thousand and more, not 1,2345.
                EXPECT_EQ(Format(bruto, QString::fromUtf8(padrao)), Format(QString::number(bruto), QString::fromUtf8(padrao)))
                    << bruto << " with \"" << padrao << '"';
            }
        }
    // The minimum's magnitude is one above the maximum, so the pairs of b and -b above never reach
    // it.
    EXPECT_EQ(Format(std::numeric_limits<long long>::min(), QStringLiteral("#,##0")),
              Format(QString::number(std::numeric_limits<long long>::min()), QStringLiteral("#,##0")));
    // This value is above INT_MAX, so it would come out negative if the unsigned argument were
    // narrowed to a signed int.
    EXPECT_EQ(Format(4000000000u, QStringLiteral("#,##0")), QStringLiteral("4.000.000.000"));
}

TEST(Format, NumbersOfOtherTypes)
{
    EXPECT_EQ(Format(1234567.891, "###,###,##0.00"), "1.234.567,89");
    EXPECT_EQ(Format(0.5, "#,##0.0000"), "0,5000");
    EXPECT_EQ(Format(-5, "###,##0.00"), "-5,00");
    EXPECT_EQ(Format(5, "00000"), "00005");
    // a double by its own decimal digits: 2.345 and 1.005 are stored a little below the half
    EXPECT_EQ(Format(2.345, "0.00"), "2,35");
    // The nearest double to 1.005 lies just under it, so rounding the stored binary value would
    // give 1,00. Rounding the short decimal form, 1.005, gives 1,01.
    EXPECT_EQ(Format(1.005, "0.00"), "1,01");
    EXPECT_EQ(Format(-2.345, "0.00"), "-2,35");
    // The sum is stored as 0.30000000000000004; ten decimals round the tail away.
    EXPECT_EQ(Format(0.1 + 0.2, "0.0000000000"), "0,3000000000");
    // 1e20 is beyond both the 64-bit integers and the Currency range, so a double cannot be
    // formatted by way of either.
    EXPECT_EQ(Format(1e20, "#,##0"), "100.000.000.000.000.000.000");
    // Seven decimals leave 1.5 units in the last place, and the half goes up to 2. The exponent
    // has to be expanded to plain digits first.
    EXPECT_EQ(Format(1.5e-7, "0.0000000"), "0,0000002");
    EXPECT_EQ(Format(2.5, ""), "2,5");
    EXPECT_EQ(Format(12345678901LL, "###,###,##0"), "12.345.678.901");
    // The magnitude of LLONG_MIN does not fit a long long, so negating it in that type before
    // writing the digits would overflow.
    EXPECT_EQ(Format(LLONG_MIN, "0"), "-9223372036854775808");
    // INT_MIN has the same edge in a narrower type, here with grouping as well.
    EXPECT_EQ(Format(INT_MIN, "#,##0"), "-2.147.483.648");
    EXPECT_EQ(Format(42L, "000"), "042");
    EXPECT_EQ(Format(7u, "00"), "07");
}

TEST(Format, IgnoresTheMachineLocale)
{
    // A default-constructed QLocale is a copy of the current default, kept so that it can be put
    // back.
    const QLocale previous;
    // With this default, code that asked the system locale would give "1,234.50" and English day
    // and month names.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Format(money("1234.5"), "###,##0.00"), "1.234,50");
    EXPECT_EQ(Format(QDate(2024, 8, 17), "dddd, mmmm"), "sábado, agosto");
    // The default belongs to the whole process, so later tests would inherit it. The checks above
    // are EXPECT, not ASSERT, so a failure still reaches this line.
    QLocale::setDefault(previous);
}

struct DateCase {
    // Both parts are set in every case of the table; a date or a time alone is tested in
    // DatesAndTimesAlone.
    QDateTime value;
    const char* pattern;
    const char* expected;
};

// A second fixture is needed because the parameter type differs; the instance name Patterns can
// repeat since it is joined to the suite name.
class FormatDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(FormatDate, FollowsThePattern)
{
    const DateCase& c = GetParam();
    EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
        << c.value.toString(Qt::ISODate).toStdString() << " with \"" << c.pattern << '"';
}

// Hour, minute and second have one digit, so "h" and "hh" differ, and the month, 8, is not the
// minute, 5, so an "m" read in the wrong role gives another result.
const QDateTime kSaturday(QDate(2024, 8, 17), QTime(9, 5, 3));
// An hour past noon tells the 12-hour clock from the 24-hour one: 15 shows as 03 with AM/PM and as
// 15 without.
const QDateTime kAfternoon(QDate(2024, 12, 31), QTime(15, 30, 0));
// Midnight is hour 12 on the AM/PM clock, and it makes "General Date" leave the time out.
const QDateTime kMidnight(QDate(2024, 1, 1), QTime(0, 0, 0));

// In "w q y ww" Saturday is day 7 because Sunday counts as 1, August is in quarter 3, and the day
// of the year is 213 days up to the end of July plus 17, or 230. The week is 33, counting from the
// one that holds 1 January. "hh:mm dd/mm" uses "mm" in both roles in one pattern: 05 after the
// hours, then 08 after the day.
INSTANTIATE_TEST_SUITE_P(Patterns, FormatDate, ::testing::Values(
    DateCase{kSaturday, "dd/mm/yyyy", "17/08/2024"},
    DateCase{kSaturday, "dd/MM/yyyy", "17/08/2024"},
    DateCase{kSaturday, "DD/MM/YYYY", "17/08/2024"},
    DateCase{kSaturday, "d/m/yy", "17/8/24"},
    DateCase{kSaturday, "mm/yyyy", "08/2024"},
    DateCase{kSaturday, "ddmmyy", "170824"},
    DateCase{kSaturday, "ddmmyyyy", "17082024"},
    DateCase{kSaturday, "yyyymm", "202408"},
    DateCase{kSaturday, "yyyy/mm/dd", "2024/08/17"},
    DateCase{kSaturday, "dd_mm_yyyy", "17_08_2024"},
    DateCase{kSaturday, "mmmm", "agosto"},
    DateCase{kSaturday, "mmm", "ago"},
    DateCase{kSaturday, "dddd", "sábado"},
    DateCase{kSaturday, "ddd", "sáb"},
    DateCase{kSaturday, "mmmm \\de yyyy", "agosto de 2024"},
    DateCase{kSaturday, "\"Dia\" d", "Dia 17"},
    DateCase{kSaturday, "w q y ww", "7 3 230 33"},
    // minutes: "m" after hours or before seconds
    DateCase{kSaturday, "hh:mm:ss", "09:05:03"},
    DateCase{kSaturday, "HH:mm:ss", "09:05:03"},
    DateCase{kSaturday, "hhmmss", "090503"},
    DateCase{kSaturday, "h:m:s", "9:5:3"},
    DateCase{kSaturday, "hh:nn", "09:05"},
    DateCase{kSaturday, "mm:ss", "05:03"},
    DateCase{kSaturday, "dd/mm/yyyy hh:mm", "17/08/2024 09:05"},
    DateCase{kSaturday, "hh:mm dd/mm", "09:05 17/08"},
    DateCase{kAfternoon, "hh:mm AM/PM", "03:30 PM"},
    DateCase{kAfternoon, "h:mm am/pm", "3:30 pm"},
    DateCase{kSaturday, "h:mm a/p", "9:05 a"},
    DateCase{kMidnight, "hh AM/PM", "12 AM"},
    DateCase{kAfternoon, "HH", "15"},
    // named formats
    DateCase{kSaturday, "Short Date", "17/08/2024"},
    DateCase{kSaturday, "Long Date", "sábado, 17 de agosto de 2024"},
    DateCase{kSaturday, "Medium Date", "17-ago-24"},
    DateCase{kSaturday, "Short Time", "09:05"},
    DateCase{kSaturday, "Long Time", "09:05:03"},
    DateCase{kAfternoon, "Medium Time", "03:30 PM"},
    DateCase{kSaturday, "General Date", "17/08/2024 09:05:03"},
    DateCase{kMidnight, "General Date", "01/01/2024"},
    DateCase{kSaturday, "", "17/08/2024 09:05:03"},
    DateCase{kSaturday, "ddddd ttttt", "17/08/2024 09:05:03"},
    DateCase{kSaturday, "c", "17/08/2024 09:05:03"}));

TEST(Format, DatesAndTimesAlone)
{
    EXPECT_EQ(Format(QDate(2024, 3, 9), "dd/mm/yyyy"), "09/03/2024");
    EXPECT_EQ(Format(QDate(2024, 3, 9), "General Date"), "09/03/2024");
    EXPECT_EQ(Format(QDate(2024, 3, 9), "hh:mm:ss"), "00:00:00");
    // a time alone stands on the zero date
    EXPECT_EQ(Format(QTime(10, 30), "General Date"), "10:30:00");
    // The pattern asks only for the time, so the zero date does not show.
    EXPECT_EQ(Format(QTime(10, 30), "hh:mm"), "10:30");
    EXPECT_EQ(Format(QTime(10, 30), "dd/mm/yyyy"), "30/12/1899");
    // The zero date at midnight has neither a date nor a time to show; the time is written, so the
    // result is not blank.
    EXPECT_EQ(Format(QDate(1899, 12, 30), "General Date"), "00:00:00");
    // a date alone: padded years and days, the midnight it stands on, a pattern used again
    EXPECT_EQ(Format(QDate(7, 1, 2), "dd/mm/yyyy"), "02/01/0007");
    EXPECT_EQ(Format(QDate(2024, 3, 9), "d/m/yy"), "9/3/24");
    EXPECT_EQ(Format(QDate(2024, 3, 9), "c"), "09/03/2024");
    // The backslashes keep "a", "s" and the last "h" as plain letters; a bare "h" or "s" would be
    // read as an hour or second code.
    EXPECT_EQ(Format(QDate(2024, 3, 9), "ddddd \\a\\s hh\\h"), "09/03/2024 as 00h");
    EXPECT_EQ(Format(QDate(2024, 12, 31), "dd/mm/yyyy"), "31/12/2024");
    EXPECT_EQ(Format(QDate(), "dd/mm/yyyy"), "");
    // the weekday names, Sunday to Saturday
    const char* days[] = {"domingo", "segunda-feira", "terça-feira", "quarta-feira",
                          "quinta-feira", "sexta-feira", "sábado"};
    // 11 August 2024 is a Sunday, so i is both the days added and the index of the name: 0 gives
    // domingo, 6 gives sábado on the 17th.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Format(QDate(2024, 8, 11).addDays(i), "dddd"), QString::fromUtf8(days[i]));
    const char* months[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
                            "agosto", "setembro", "outubro", "novembro", "dezembro"};
    // Months count from 1 and the array from 0, hence m - 1 below.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(Format(QDate(2024, m, 1), "mmmm"), QString::fromUtf8(months[m - 1]));
}

// A null value gives empty text under a custom or a named pattern alike. A null QTime is not
// midnight, which would show as 00:00.
TEST(Format, NullDatesAreEmpty)
{
    EXPECT_EQ(Format(QDate(), "dd/mm/yyyy"), "");
    EXPECT_EQ(Format(QDateTime(), "General Date"), "");
    EXPECT_EQ(Format(QTime(), "hh:mm"), "");
}

TEST(Format, DayCountsAndDatesCross)
{
    // a number under a date pattern counts days from 30/12/1899, and back
    EXPECT_EQ(Format(45000, "dd/mm/yyyy"), "15/03/2023");
    // The fraction is the part of the day gone by: 0.5 is twelve hours.
    EXPECT_EQ(Format(money("45000.5"), "dd/mm/yyyy hh:mm"), "15/03/2023 12:00");
    EXPECT_EQ(Format(QDate(2023, 3, 15), "0"), "45000");
    // Noon comes back as the half day, after the decimal comma.
    EXPECT_EQ(Format(QDateTime(QDate(2023, 3, 15), QTime(12, 0)), "0.00"), "45000,50");
}

// The value is text as a user types it, with a decimal comma, unlike the decimal point of
// NumberCase.
struct TextCase {
    const char* value;
    const char* pattern;
    const char* expected;
};

class FormatText : public ::testing::TestWithParam<TextCase> {};

TEST_P(FormatText, FollowsThePattern)
{
    const TextCase& c = GetParam();
    // The value goes in as a string, so Format itself has to tell whether it is a number, a date
    // or other text.
    EXPECT_EQ(Format(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern)),
              QString::fromUtf8(c.expected))
        << '"' << c.value << "\" with \"" << c.pattern << '"';
}

// A point is accepted only as a thousands mark, so "1.234,56" is a number while "1.23" comes back
// unchanged, and so does 31/02/2024, a day that does not exist. "@" fills from the right: 1234567
// in "@@@-@@" puts 67 after the dash and the surplus digits in front, giving 12345-67. A missing
// character leaves a space with "@" and nothing with "&"; "!" fills from the left, so the spaces
// come last. The second section serves empty text.
INSTANTIATE_TEST_SUITE_P(Patterns, FormatText, ::testing::Values(
    // a number typed in the Brazilian way is a number
    TextCase{"1.234,56", "###,##0.00", "1.234,56"},
    TextCase{"1234,5", "###,##0.00", "1.234,50"},
    TextCase{"-1.234,5", "#,###,##0.00;####,##0.00-", "1.234,50-"},
    TextCase{" 12 ", "00000", "00012"},
    TextCase{",5", "0.00", "0,50"},
    TextCase{"0,123456", "0.00000", "0,12346"},
    TextCase{"12345678901", "00000000000000", "00012345678901"},
    TextCase{"", "###,##0.00", ""},
    // anything else comes back as it is
    TextCase{"abc", "###,##0.00", "abc"},
    TextCase{"1.2.3", "###,##0.00", "1.2.3"},
    TextCase{"1.23", "###,##0.00", "1.23"},
    TextCase{"12a", "0", "12a"},
    // a date text is a date
    TextCase{"31/12/2024", "yyyymmdd", "20241231"},
    TextCase{"31/12/2024", "mmmm", "dezembro"},
    TextCase{"31/12/2024 10:30:00", "hh:mm", "10:30"},
    TextCase{"2024-12-31", "dd/mm/yyyy", "31/12/2024"},
    TextCase{"10:30", "hh:mm:ss", "10:30:00"},
    TextCase{"31/02/2024", "dd/mm/yyyy", "31/02/2024"},
    // text patterns
    TextCase{"12345678901", "@@@.@@@.@@@-@@", "123.456.789-01"},
    TextCase{"123", "@@@@@", "  123"},
    TextCase{"123", "&&&&&", "123"},
    TextCase{"12", "!@@@@", "12  "},
    TextCase{"1234567", "@@@-@@", "12345-67"},
    TextCase{"abc", ">", "ABC"},
    TextCase{"ABC", "<", "abc"},
    TextCase{"", "@@;\"vazio\"", "vazio"}));

TEST(Format, TextPatternsOnNumbers)
{
    EXPECT_EQ(Format(12345678901LL, "@@@.@@@.@@@-@@"), "123.456.789-01");
    // The amount first becomes the text "12,5", four characters, and six placeholders add two
    // spaces on the left.
    EXPECT_EQ(Format(money("12.5"), "@@@@@@"), "  12,5");
}

}  // namespace
