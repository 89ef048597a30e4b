#pragma once
// Fixed-point amount of four decimal places over a 64-bit integer: the system's Currency.
// Every amount, quantity and price is one of these; rounding and cutting are explicit.
// Arithmetic whose result falls outside the type's range throws CurrencyOverflow (the "Estouro"
// of the system's Currency) instead of wrapping; the screens' handlers catch it and show it.

#include <QMetaType>
#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace kvt {

__extension__ typedef __int128 Int128;

enum class Rounding {
    HalfEven,          // banker's rounding: what the Currency type does on its own
    HalfAwayFromZero,  // arithmetic rounding: what Format and the fiscal printers do
    Cut                // truncation toward zero
};

// A Currency result out of range. what() is the text the user is shown.
class CurrencyOverflow : public std::overflow_error {
public:
    CurrencyOverflow() : std::overflow_error("Estouro") {}
};

namespace detail {
[[noreturn]] void throwCurrencyOverflow();
constexpr int64_t checkedAdd(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) throwCurrencyOverflow();
    return r;
}
constexpr int64_t checkedSub(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r)) throwCurrencyOverflow();
    return r;
}
constexpr int64_t checkedMul(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r)) throwCurrencyOverflow();
    return r;
}
}  // namespace detail

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int v) : raw_(int64_t(v) * Scale) {}
    constexpr Currency(long long v) : raw_(detail::checkedMul(int64_t(v), Scale)) {}
    constexpr Currency(long v) : raw_(detail::checkedMul(int64_t(v), Scale)) {}

    static constexpr Currency fromRaw(int64_t raw) { Currency c; c.raw_ = raw; return c; }
    // Nearest four-place value of a double, half-even (as the Currency conversion does).
    static Currency fromDouble(double d);
    // "1234.5678", "-0.5", "12": decimal point, no thousands separator; more than four places are
    // rounded half-even. nullopt when the text is not such a number.
    static std::optional<Currency> parse(const QString& text);
    // Brazilian form: "1.234,56", "-1.234,56", "12", "0,5"; blanks around are ignored.
    static std::optional<Currency> parseBR(const QString& text);

    constexpr int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / Scale; }
    // Integer part after rounding half-even (as CLng of a Currency).
    int64_t toInt64() const;
    // "1234.5000" style: always four decimals, decimal point; for SQL and files.
    QString toString() const;
    // Shortest decimal-point form: "1234.5", "12", "-0.05".
    QString toPlainString() const;
    // Brazilian form with the given decimals and thousands dots: "1.234,56" (half away from zero).
    QString toBR(int decimals = 2, bool thousands = true) const;

    Currency round(int places, Rounding mode = Rounding::HalfEven) const;
    Currency cut(int places) const { return round(places, Rounding::Cut); }
    Currency abs() const { return raw_ < 0 ? -*this : *this; }
    bool isZero() const { return raw_ == 0; }
    int sign() const { return raw_ < 0 ? -1 : (raw_ > 0 ? 1 : 0); }

    friend constexpr Currency operator+(Currency a, Currency b) { return fromRaw(detail::checkedAdd(a.raw_, b.raw_)); }
    friend constexpr Currency operator-(Currency a, Currency b) { return fromRaw(detail::checkedSub(a.raw_, b.raw_)); }
    constexpr Currency operator-() const { return fromRaw(detail::checkedSub(0, raw_)); }
    // Product and quotient rounded half-even to four places, as the Currency type does.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator/(Currency a, Currency b);
    Currency& operator+=(Currency o) { raw_ = detail::checkedAdd(raw_, o.raw_); return *this; }
    Currency& operator-=(Currency o) { raw_ = detail::checkedSub(raw_, o.raw_); return *this; }
    Currency& operator*=(Currency o) { return *this = *this * o; }
    Currency& operator/=(Currency o) { return *this = *this / o; }
    friend constexpr auto operator<=>(Currency a, Currency b) = default;
    friend constexpr bool operator==(Currency a, Currency b) = default;

private:
    int64_t raw_ = 0;
};

// Rounds an integer scaled by 10^from down to 10^to places (from >= to) in the given mode;
// CurrencyOverflow when the result does not fit.
int64_t roundScaled(Int128 value, int64_t divisor, Rounding mode);

}  // namespace kvt

Q_DECLARE_METATYPE(kvt::Currency)
