// Currency: the fixed-point amount of four places, its texts and its rounding modes.

#include "platform/currency.h"
#include "platform/typed_amount.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <cstdint>
#include <optional>

using kvt::Currency;
using kvt::Rounding;

namespace {

// Builds an amount from its stored count of ten-thousandths: raw(12345) is 1.2345, whereas
// Currency(12345) is 12345 whole units.
Currency raw(int64_t r) { return Currency::fromRaw(r); }

struct ParseCase {
    const char* text;
    // In ten-thousandths, so "1234.5678" expects 12345678.
    std::optional<int64_t> raw;  // nullopt: refused
};

class CurrencyParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CurrencyParse, ReadsDecimalPointText)
{
    const ParseCase& c = GetParam();
    const auto got = Currency::parse(QString::fromUtf8(c.text));
    if (!c.raw) {
        // The streamed message is evaluated only when the expectation fails, which is when got
        // holds a value, so the dereference is valid there.
        EXPECT_FALSE(got.has_value()) << c.text << " read as " << got->toString().toStdString();
    } else {
        // Has to be an ASSERT: the next line dereferences got.
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(got->raw(), *c.raw) << c.text;
    }
}

// Ties go to the even ten-thousandth: 0.00015 is 1.5 of them and gives 2, 0.00005 is 0.5 and gives
// 0, 2.34565 is 23456.5 and gives 23456. The negative limit reaches one ten-thousandth further
// than the positive one, as int64_t does, so 922337203685477.5808 is refused only without its
// minus sign.
INSTANTIATE_TEST_SUITE_P(Texts, CurrencyParse, ::testing::Values(
    ParseCase{"1234.5678", 12345678},
    ParseCase{"-0.5", -5000},
    ParseCase{"+0.5", 5000},
    ParseCase{"12", 120000},
    ParseCase{" 12 ", 120000},
    ParseCase{".5", 5000},
    ParseCase{"5.", 50000},
    // more than four places: half-even
    ParseCase{"0.00005", 0},
    ParseCase{"0.00015", 2},
    ParseCase{"0.000051", 1},
    ParseCase{"-0.00015", -2},
    ParseCase{"2.34565", 23456},
    // a digit far beyond the tie still counts
    ParseCase{"0.000050000000000000000001", 1},
    // the range of the type
    ParseCase{"922337203685477.5807", INT64_MAX},
    ParseCase{"-922337203685477.5808", INT64_MIN},
    ParseCase{"922337203685477.5808", std::nullopt},
    ParseCase{"922337203685477.9999", std::nullopt},
    ParseCase{"9223372036854770", std::nullopt},
    // not numbers
    ParseCase{"", std::nullopt},
    ParseCase{"-", std::nullopt},
    ParseCase{".", std::nullopt},
    ParseCase{"1,5", std::nullopt},
    ParseCase{"1.2.3", std::nullopt},
    ParseCase{"1e3", std::nullopt},
    ParseCase{"abc", std::nullopt},
    ParseCase{"1 000", std::nullopt},
    ParseCase{"--1", std::nullopt}));

class CurrencyParseBR : public ::testing::TestWithParam<ParseCase> {};

// Here the comma is the decimal mark and the dot only separates thousands. The result is in the
// same ten-thousandths as the decimal point form, which lets both suites share ParseCase.
TEST_P(CurrencyParseBR, ReadsTheBrazilianForm)
{
    const ParseCase& c = GetParam();
    const auto got = Currency::parseBR(QString::fromUtf8(c.text));
    if (!c.raw) {
        EXPECT_FALSE(got.has_value()) << c.text << " read as " << got->toString().toStdString();
    } else {
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(got->raw(), *c.raw) << c.text;
    }
}

// Grouping is optional, but once a dot appears the groups must be right: "1.234" is 1234, while
// "1.23" has a short group and "1234.567" too many digits before its dot. Excess places are
// rounded to four: 0,123456 is 1234.56 ten-thousandths and gives 1235. A missing digit on one side
// of the comma is accepted, on both sides it is refused.
INSTANTIATE_TEST_SUITE_P(Texts, CurrencyParseBR, ::testing::Values(
    ParseCase{"1.234,56", 12345600},
    ParseCase{"-1.234,56", -12345600},
    ParseCase{"12", 120000},
    ParseCase{"0,05", 500},
    ParseCase{",5", 5000},
    ParseCase{"-,5", -5000},
    ParseCase{"1234,5", 12345000},
    ParseCase{"1.234", 12340000},
    ParseCase{"1.234.567,89", 12345678900},
    ParseCase{" 1.234,56 ", 12345600},
    ParseCase{"+1.000", 10000000},
    ParseCase{"12,", 120000},
    ParseCase{"0,123456", 1235},
    ParseCase{"1.2.3", std::nullopt},
    ParseCase{"1.23", std::nullopt},
    ParseCase{"1234.567", std::nullopt},
    ParseCase{".234", std::nullopt},
    ParseCase{"1.234.5", std::nullopt},
    ParseCase{"1,2,3", std::nullopt},
    ParseCase{"1,2.3", std::nullopt},
    ParseCase{"1,-2", std::nullopt},
    ParseCase{"1,+2", std::nullopt},
    ParseCase{"abc", std::nullopt},
    ParseCase{"", std::nullopt},
    ParseCase{",", std::nullopt},
    ParseCase{"-,", std::nullopt},
    ParseCase{"R$ 5", std::nullopt}));

// What an amount box takes: one amount in the Brazilian form, at the box's places.
struct TypedCase {
    const char* text;
    // Places the result is rounded to, though raw still counts ten-thousandths: "10,994" at 2
    // places gives 109900, not 1099.
    int decimals;
    // Whether a minus sign is accepted; without it "-5" is refused rather than read as 5.
    bool negative;
    std::optional<int64_t> raw;  // nullopt: refused
};

class CurrencyParseTyped : public ::testing::TestWithParam<TypedCase> {};

// Unlike the two parsers above, this one takes the box's settings along with the text, so the same
// text can be read in one case and refused in another.
TEST_P(CurrencyParseTyped, ReadsOneAmountOfTheBox)
{
    const TypedCase& c = GetParam();
    const auto got = kvt::parseTypedAmount(QString::fromUtf8(c.text), c.decimals, c.negative);
    if (!c.raw) {
        EXPECT_FALSE(got.has_value()) << c.text << " read as " << got->toString().toStdString();
    } else {
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(got->raw(), *c.raw) << c.text;
    }
}

// Two texts are treated differently from parseBR: an empty one is zero here, and a leading plus is
// refused. The range is judged after rounding: 9999999999,995 has ten integer digits as typed, but
// at two places it becomes 10000000000,00 and is refused. Rounding away from zero also holds below
// it, so -0,005 becomes -0,01, raw -100.
INSTANTIATE_TEST_SUITE_P(Texts, CurrencyParseTyped, ::testing::Values(
    TypedCase{"1.234,56", 2, false, 12345600},
    TypedCase{"1234,5", 2, false, 12345000},
    TypedCase{" 12 ", 2, false, 120000},
    TypedCase{"", 2, false, 0},
    TypedCase{",5", 2, false, 5000},
    // more places than the box shows: as its format shows them, half away from zero
    TypedCase{"10,999", 2, false, 110000},
    TypedCase{"10,994", 2, false, 109900},
    TypedCase{"10,995", 2, false, 110000},
    TypedCase{"0,125", 2, false, 1300},
    TypedCase{"-0,005", 2, true, -100},
    TypedCase{"12,3456", 3, false, 123460},
    TypedCase{"12,34567", 4, false, 123457},
    TypedCase{"1,5", 0, false, 20000},
    // not one amount
    TypedCase{"abc12,3x.5", 2, false, std::nullopt},
    TypedCase{"12,3,5", 2, false, std::nullopt},
    TypedCase{"0,010,00", 2, false, std::nullopt},
    TypedCase{"1.23", 2, false, std::nullopt},
    TypedCase{"1234.5", 2, false, std::nullopt},
    TypedCase{"12x", 2, false, std::nullopt},
    TypedCase{"+5", 2, false, std::nullopt},
    TypedCase{",", 2, false, std::nullopt},
    // negative only where the box takes it
    TypedCase{"-5", 2, false, std::nullopt},
    TypedCase{"-5", 2, true, -50000},
    // the range of a box: ten integer digits
    TypedCase{"9.999.999.999,99", 2, false, 99999999999900},
    TypedCase{"9999999999,995", 2, false, std::nullopt},
    TypedCase{"10000000000", 2, false, std::nullopt},
    TypedCase{"99999999999999999999999", 2, false, std::nullopt},
    TypedCase{"-10000000000", 2, true, std::nullopt}));

// Covers three text forms of one amount: toString keeps four places, toPlainString drops trailing
// zeros and a bare decimal point, and toBR groups thousands and rounds to the places asked, two by
// default. INT64_MIN is included because its magnitude does not fit in int64_t, so simply negating
// it before printing would overflow.
TEST(Currency, Texts)
{
    EXPECT_EQ(Currency(1234).toString(), "1234.0000");
    EXPECT_EQ(raw(12345000).toString(), "1234.5000");
    EXPECT_EQ(raw(-500).toString(), "-0.0500");
    EXPECT_EQ(Currency().toString(), "0.0000");
    EXPECT_EQ(raw(INT64_MIN).toString(), "-922337203685477.5808");
    EXPECT_EQ(raw(INT64_MAX).toString(), "922337203685477.5807");
    EXPECT_EQ(raw(1).toString(), "0.0001");
    EXPECT_EQ(raw(-10000).toString(), "-1.0000");

    EXPECT_EQ(raw(12345000).toPlainString(), "1234.5");
    EXPECT_EQ(Currency(12).toPlainString(), "12");
    EXPECT_EQ(Currency(100).toPlainString(), "100");
    EXPECT_EQ(raw(-500).toPlainString(), "-0.05");
    EXPECT_EQ(Currency().toPlainString(), "0");

    // toBR rounds half away from zero, as the screens show amounts
    EXPECT_EQ(raw(12345000).toBR(), "1.234,50");
    EXPECT_EQ(raw(-12345670).toBR(), "-1.234,57");
    EXPECT_EQ(raw(23450).toBR(), "2,35");
    EXPECT_EQ(raw(-23450).toBR(), "-2,35");
    // -0.0040 rounds to zero at two places, and the minus sign must go with it.
    EXPECT_EQ(raw(-40).toBR(), "0,00");
    EXPECT_EQ(Currency(1234567).toBR(2, false), "1234567,00");
    // With no places the decimal comma disappears too, and 1234.5 is a tie that goes up to 1.235;
    // half-even would give 1.234.
    EXPECT_EQ(raw(12345000).toBR(0), "1.235");
    EXPECT_EQ(raw(12345678).toBR(4), "1.234,5678");
    EXPECT_EQ(Currency(999).toBR(), "999,00");
    // Together with the line above, this marks where the first thousands separator appears.
    EXPECT_EQ(Currency(1000).toBR(), "1.000,00");
    EXPECT_EQ(raw(INT64_MIN).toBR(4), "-922.337.203.685.477,5808");
}

struct RoundCase {
    int64_t raw;
    int places;
    // Expected raw results for the same input in each mode; they stay in ten-thousandths whatever
    // the places.
    int64_t halfEven, halfAway, cut;
};

class CurrencyRound : public ::testing::TestWithParam<RoundCase> {};

TEST_P(CurrencyRound, EachModeAsAsked)
{
    const RoundCase& c = GetParam();
    const Currency v = raw(c.raw);
    EXPECT_EQ(v.round(c.places, Rounding::HalfEven).raw(), c.halfEven) << c.raw;
    // Calling without a mode has to match HalfEven; toBR rounds the other way, so the two can't be
    // swapped freely.
    EXPECT_EQ(v.round(c.places).raw(), c.halfEven) << c.raw << " (default mode)";
    EXPECT_EQ(v.round(c.places, Rounding::HalfAwayFromZero).raw(), c.halfAway) << c.raw;
    EXPECT_EQ(v.round(c.places, Rounding::Cut).raw(), c.cut) << c.raw;
    EXPECT_EQ(v.cut(c.places).raw(), c.cut) << c.raw;
}

// Two places means multiples of 100 raw. 23450 lies halfway between 23400 and 23500: half-even
// picks 23400 as 234 is even, half-away picks 23500, and cutting drops the 50. For negatives,
// cutting moves towards zero, so -23490 becomes -23400 and not -23500.
INSTANTIATE_TEST_SUITE_P(Modes, CurrencyRound, ::testing::Values(
    RoundCase{23450, 2, 23400, 23500, 23400},     // 2.345
    RoundCase{-23450, 2, -23400, -23500, -23400}, // -2.345
    RoundCase{23550, 2, 23600, 23600, 23500},     // 2.355: the even neighbour is above
    RoundCase{23490, 2, 23500, 23500, 23400},     // 2.349: not a tie
    RoundCase{-23490, 2, -23500, -23500, -23400},
    RoundCase{23410, 2, 23400, 23400, 23400},
    RoundCase{25000, 0, 20000, 30000, 20000},     // 2.5
    RoundCase{35000, 0, 40000, 40000, 30000},     // 3.5
    RoundCase{-25000, 0, -20000, -30000, -20000},
    RoundCase{5, 3, 0, 10, 0},                    // 0.0005
    RoundCase{15, 3, 20, 20, 10},                 // 0.0015
    RoundCase{12345, 4, 12345, 12345, 12345},     // four places: unchanged
    RoundCase{12345, 6, 12345, 12345, 12345},
    RoundCase{15000, -1, 20000, 20000, 10000}));  // below zero places: whole units

// Both factors carry a scale of 10000, so their raw product must be divided by 10000 once. 12345
// times 5000 is 61725000, or 6172.5 after the division, a tie that goes to the even 6172; 12346
// gives exactly 6173.
TEST(Currency, ProductRoundsHalfEvenToFourPlaces)
{
    EXPECT_EQ((raw(12345) * raw(5000)).raw(), 6172);    // 0.61725 -> 0.6172
    EXPECT_EQ((raw(12355) * raw(5000)).raw(), 6178);    // 0.61775 -> 0.6178
    EXPECT_EQ((raw(-12345) * raw(5000)).raw(), -6172);
    EXPECT_EQ((raw(12346) * raw(5000)).raw(), 6173);
    EXPECT_EQ((Currency(3) * raw(45678)).raw(), 137034); // litres times price
    // price 4,199 times 37,123 litres: 155,879477 -> 155,8795
    EXPECT_EQ((raw(41990) * raw(371230)).raw(), 1558795);
    // The compound form must store its result in the left operand: 2 times 1.5 is 3, raw 30000.
    Currency v = raw(20000);
    v *= raw(15000);
    EXPECT_EQ(v.raw(), 30000);
}

// The scales cancel in a division, so the dividend needs a factor of 10000 to keep four places: 10
// by 3 is 100000 times 10000 over 30000, or 33333 after rounding. The rounding follows the exact
// quotient, whichever operand carries the sign.
TEST(Currency, QuotientRoundsHalfEvenToFourPlaces)
{
    EXPECT_EQ((Currency(10) / Currency(3)).raw(), 33333);
    EXPECT_EQ((Currency(2) / Currency(3)).raw(), 6667);
    EXPECT_EQ((Currency(-2) / Currency(3)).raw(), -6667);
    EXPECT_EQ((Currency(2) / Currency(-3)).raw(), -6667);
    EXPECT_EQ((Currency(1) / Currency(8)).raw(), 1250);
    EXPECT_EQ((raw(1) / Currency(2)).raw(), 0);     // 0.00005 -> 0.0000
    EXPECT_EQ((raw(3) / Currency(2)).raw(), 2);     // 0.00015 -> 0.0002
    EXPECT_EQ((raw(-3) / Currency(2)).raw(), -2);
    EXPECT_EQ((raw(5) / Currency(2)).raw(), 2);     // 0.00025 -> 0.0002
    // callers test the divisor; a zero one never crashes
    EXPECT_EQ((Currency(5) / Currency()).raw(), 0);
    Currency v = Currency(9);
    v /= Currency(4);
    EXPECT_EQ(v.raw(), 22500);
}

TEST(Currency, ConversionsAndComparisons)
{
    EXPECT_EQ(Currency::fromDouble(0.1).raw(), 1000);
    EXPECT_EQ(Currency::fromDouble(2.345).raw(), 23450);
    EXPECT_EQ(Currency::fromDouble(-1234.56).raw(), -12345600);
    EXPECT_EQ(Currency::fromDouble(0.12345).raw(), 1234);  // half-even at the fifth place
    // Conversion to a whole number rounds half-even instead of truncating: 2.5 gives 2 and 3.5
    // gives 4, while 2.5001 is past the tie and gives 3.
    EXPECT_EQ(raw(25000).toInt64(), 2);
    EXPECT_EQ(raw(35000).toInt64(), 4);
    EXPECT_EQ(raw(-25000).toInt64(), -2);
    EXPECT_EQ(raw(25001).toInt64(), 3);
    EXPECT_DOUBLE_EQ(raw(12345).toDouble(), 1.2345);
    EXPECT_EQ(raw(-5).abs().raw(), 5);
    EXPECT_EQ(raw(-5).sign(), -1);
    EXPECT_EQ(Currency().sign(), 0);
    EXPECT_TRUE(Currency().isZero());
    EXPECT_LT(raw(-1), Currency());
    EXPECT_EQ(Currency(1) + raw(5000) - raw(2500), raw(12500));
    EXPECT_EQ(-Currency(3), Currency(-3));
}

// A double (an amount SQLite holds as REAL) reads as its ten-place decimal text rounded half-even
// to four places, whether that text has to be written or not: halves a double holds exactly, the
// ones the ten places make, the border of the short way and amounts past it.
TEST(Currency, FromDoubleIsItsTenPlaceTextRoundedHalfEven)
{
    // Expected values follow the ten-place text and not the exact binary value. 1.00005 is stored
    // slightly low, but its text is a true tie at 10000.5 ten-thousandths, which goes to the even
    // 10000.
    const struct {
        double valor;
        int64_t raw;
    } casos[] = {
        {0.03125, 312},          // 312.5 ten-thousandths exactly: half-even down
        {0.09375, 938},          // 937.5: half-even up
        {-0.03125, -312},
        {1.00005, 10000},        // just under the half, but its ten places say 1.0000500000
        {59.99, 599900},
        {-0.00004, 0},
        {1e-11, 0},
        {-0.0, 0},
        {999.92, 9999200},
        {109951162.7776, 1099511627776},   // 2^40 ten-thousandths: the text decides
        {109951162.7775, 1099511627775},
        {123456789012.3456, 1234567890123456},
    };
    for (const auto& c : casos) EXPECT_EQ(Currency::fromDouble(c.valor).raw(), c.raw) << c.valor;

    // Every four-place amount of a wide spread, and doubles of more places, against their text.
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 200000; ++i) {
        // A xorshift generator with a fixed start value, so a failure repeats on the next run. Its
        // state must not start at zero, since it would then stay there.
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // Spreads over -10^13 to just under 10^13 ten-thousandths, that is, about a thousand
        // million units on either side of zero.
        const int64_t dezMilesimos = int64_t(x % 20000000000000ull) - 10000000000000ll;
        // One round in a thousand divides by a further 1000, which gives amounts with more than
        // four places; the others stay at four.
        const double comQuatro = double(dezMilesimos) / 10000.0 / double(1 + (i % 1000 == 0) * 999);
        // The numerator lies between -2^52 and 2^52, which a double holds exactly, and the divisor
        // is a power of two up to 2^59. The values therefore run from tiny fractions to amounts
        // beyond the range of the type.
        const double qualquer = double(int64_t(x >> 11) - (int64_t(1) << 52)) / double(uint64_t(1) << (x % 60));
        for (double d : {comQuatro, qualquer}) {
            const auto texto = Currency::parse(QString::number(d, 'f', 10));
            // Text outside the range of the type parses to nothing, and such a double is skipped
            // without being passed to fromDouble.
            if (texto) {
                ASSERT_EQ(Currency::fromDouble(d).raw(), texto->raw()) << QString::number(d, 'g', 17).toStdString();
            }
        }
    }
}

// A result outside the type's range is an error, never a wrapped amount.
TEST(Currency, ArithmeticOutOfRangeThrowsOverflow)
{
    // The least value has no positive counterpart, being one ten-thousandth further from zero than
    // the greatest. That is why negation, abs and division by -1 can overflow for it.
    const Currency max = raw(INT64_MAX), min = raw(INT64_MIN);
    // Each operation is wrapped in a function so that it runs inside EXPECT_THROW and not while
    // the table is built. Dividing by raw(5000), which is 0.5, doubles the amount, and 10^15 whole
    // units would need a raw value of 10^19, above the 9.22 times 10^18 that int64_t holds.
    const std::pair<const char*, std::function<Currency()>> cases[] = {
        {"sum", [&] { return max + raw(1); }},
        {"difference", [&] { return min - raw(1); }},
        {"negation of the least", [&] { return -min; }},
        {"absolute value of the least", [&] { return min.abs(); }},
        {"product", [&] { return max * Currency(2); }},
        {"product of two negatives", [&] { return min * Currency(-1); }},
        {"quotient", [&] { return max / raw(5000); }},
        {"least by minus one", [&] { return min / Currency(-1); }},
        {"+=", [&] { Currency c = max; c += raw(1); return c; }},
        {"-=", [&] { Currency c = min; c -= raw(1); return c; }},
        {"*=", [&] { Currency c = max; c *= max; return c; }},
        {"whole number too large", [] { return Currency(1000000000000000LL); }},
        {"rounding up past the top", [&] { return max.round(0, kvt::Rounding::HalfAwayFromZero); }},
    };
    for (const auto& [what, op] : cases) {
        SCOPED_TRACE(what);
        EXPECT_THROW(op(), kvt::CurrencyOverflow);
    }
    try {
        (void)(max + max);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Estouro");
    }
    // Up to the limits themselves everything holds.
    EXPECT_EQ((max - raw(1) + raw(1)).raw(), INT64_MAX);
    // Steps inside the range first and then back to the limit; in the opposite order the first
    // step would throw.
    EXPECT_EQ((min + raw(1) - raw(1)).raw(), INT64_MIN);
    EXPECT_EQ((-max).raw(), -INT64_MAX);
    EXPECT_EQ((max * Currency(1)).raw(), INT64_MAX);
    EXPECT_EQ((min / Currency(1)).raw(), INT64_MIN);
    // The greatest whole number that fits: its raw value ends in 4770000, below the limit's
    // 4775807, and one more unit would pass it.
    EXPECT_EQ(Currency(922337203685477LL).raw(), 922337203685477LL * 10000);
    // Rounding at the top is no error in itself: .5807 goes down to .58 at two places, which fits,
    // whereas rounding to whole units in the table above goes up and throws.
    EXPECT_EQ(max.round(2).raw(), 9223372036854775800LL);
}

}  // namespace
