#include "platform/currency.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <QString>
#include <QStringList>
#include <QList>

namespace kvt {

namespace {
constexpr int64_t pow10(int n)
{
    int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}
int64_t fit(Int128 v)
{
    if (v > Int128(INT64_MAX) || v < Int128(INT64_MIN)) detail::throwCurrencyOverflow();
    return int64_t(v);
}
}  // namespace

namespace detail {
void throwCurrencyOverflow() { throw CurrencyOverflow(); }
}  // namespace detail

int64_t roundScaled(Int128 value, int64_t divisor, Rounding mode)
{
    if (divisor == 1) return fit(value);
    Int128 q = value / divisor;  // truncated toward zero
    Int128 r = value % divisor;
    if (r == 0 || mode == Rounding::Cut) return fit(q);
    Int128 twice = (r < 0 ? -r : r) * 2;
    bool away;
    if (twice > divisor)
        away = true;
    else if (twice < divisor)
        away = false;
    else
        away = (mode == Rounding::HalfAwayFromZero) || (q % 2 != 0);
    if (away) q += (value < 0 ? -1 : 1);
    return fit(q);
}

Currency Currency::fromDouble(double d)
{
    // The value is the one of its decimal text of ten places rounded half-even to four, so 0.1
    // becomes 0.1000 and not 0.0999. Every amount an SQLite row holds as REAL comes through here,
    // so the text is written only where it can decide: below 2^40 ten-thousandths the product
    // d * 10^4 is within 2^-13 of its exact value, so where it lies more than 0.01 away from a half
    // neither that error nor the ten-place rounding (5e-7 of a unit) can move it past one, and its
    // nearest integer is the answer.
    if (!std::isfinite(d)) return Currency();
    const double escalado = d * double(Scale);
    if (std::fabs(escalado) < 1099511627776.0) {
        const double inteiro = std::floor(escalado);
        const double resto = escalado - inteiro;
        if (resto < 0.49 || resto > 0.51) return fromRaw(int64_t(resto < 0.5 ? inteiro : inteiro + 1));
    }
    if (auto c = parse(QString::number(d, 'f', 10))) return *c;
    return Currency();
}

std::optional<Currency> Currency::parse(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool negative = false;
    int i = 0;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        i = 1;
    }
    Int128 intPart = 0;
    Int128 frac = 0;
    int fracDigits = 0;
    bool sticky = false;  // a non-zero digit beyond the eighteenth: the value is above a tie
    bool seenPoint = false, seenDigit = false;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
            if (!seenPoint) {
                intPart = intPart * 10 + (c.unicode() - '0');
                if (intPart > (Int128)922337203685477LL) return std::nullopt;
            } else if (fracDigits < 18) {
                frac = frac * 10 + (c.unicode() - '0');
                ++fracDigits;
            } else if (c != u'0') {
                sticky = true;
            }
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit) return std::nullopt;
    if (sticky) {
        frac = frac * 10 + 1;
        ++fracDigits;
    }
    Int128 value = intPart * Scale;
    if (fracDigits <= 4)
        value += frac * pow10(4 - fracDigits);
    else
        value += roundScaled(frac, pow10(fracDigits - 4), Rounding::HalfEven);
    if (negative) value = -value;
    // 922337203685477.9999 passes the test of the integer part but not the range of the type.
    if (value > (Int128)INT64_MAX || value < (Int128)INT64_MIN) return std::nullopt;
    return fromRaw(int64_t(value));
}

std::optional<Currency> Currency::parseBR(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // Thousands dots are only accepted in groups of three before the comma.
    int comma = t.indexOf(u',');
    if (t.indexOf(u',', comma + 1) >= 0 && comma >= 0) return std::nullopt;
    QString intPart = comma >= 0 ? t.left(comma) : t;
    QString fracPart = comma >= 0 ? t.mid(comma + 1) : QString();
    if (intPart.contains(u'.')) {
        QString digits = intPart;
        if (digits.startsWith(u'-') || digits.startsWith(u'+')) digits = digits.mid(1);
        const QStringList groups = digits.split(u'.');
        for (int g = 1; g < groups.size(); ++g)
            if (groups[g].size() != 3) return std::nullopt;
        if (groups[0].isEmpty() || groups[0].size() > 3) return std::nullopt;
        intPart.remove(u'.');
    }
    if (fracPart.contains(u'.') || fracPart.contains(u'-')) return std::nullopt;
    // "," and "-," alone hold no digit at all.
    bool anyDigit = false;
    for (QChar c : t) anyDigit = anyDigit || (c >= u'0' && c <= u'9');
    if (!anyDigit) return std::nullopt;
    QString normal = intPart;
    if (comma >= 0) normal += u'.' + fracPart;
    if (comma >= 0 && (intPart.isEmpty() || intPart == u"-" || intPart == u"+"))
        normal = intPart + u'0' + u'.' + fracPart;
    return parse(normal);
}

int64_t Currency::toInt64() const { return roundScaled(raw_, Scale, Rounding::HalfEven); }

QString Currency::toString() const
{
    // Unsigned, so the most negative amount has a magnitude too. Written digit by digit from the
    // right: every amount bound to a statement comes through here, most of them zero.
    if (raw_ == 0) return QStringLiteral("0.0000");
    const uint64_t a = raw_ < 0 ? uint64_t(0) - uint64_t(raw_) : uint64_t(raw_);
    char texto[24];
    char* const fim = texto + sizeof texto;
    char* p = fim;
    uint64_t casas = a % Scale, inteiro = a / Scale;
    for (int i = 0; i < 4; ++i, casas /= 10) *--p = char('0' + casas % 10);
    *--p = '.';
    do *--p = char('0' + inteiro % 10); while (inteiro /= 10);
    if (raw_ < 0) *--p = '-';
    return QString::fromLatin1(p, fim - p);
}

QString Currency::toPlainString() const
{
    QString s = toString();
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    if (s == u"-0") s = QStringLiteral("0");
    return s;
}

QString Currency::toBR(int decimals, bool thousands) const
{
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    Currency r = round(decimals, Rounding::HalfAwayFromZero);
    const uint64_t a = r.raw_ < 0 ? uint64_t(0) - uint64_t(r.raw_) : uint64_t(r.raw_);
    // Written from the last digit back, straight into one buffer: reports format every figure.
    char16_t buffer[48];
    char16_t* const fim = buffer + std::size(buffer);
    char16_t* p = fim;
    if (decimals > 0) {
        uint64_t frac = (a % Scale) / pow10(4 - decimals);
        for (int i = 0; i < decimals; ++i, frac /= 10) *--p = char16_t(u'0' + frac % 10);
        *--p = u',';
    }
    uint64_t inteiro = a / Scale;
    int digitos = 0;
    do {
        if (thousands && digitos > 0 && digitos % 3 == 0) *--p = u'.';
        *--p = char16_t(u'0' + inteiro % 10);
        inteiro /= 10;
        ++digitos;
    } while (inteiro != 0);
    if (r.raw_ < 0) *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), qsizetype(fim - p));
}

Currency Currency::round(int places, Rounding mode) const
{
    if (places >= 4) return *this;
    if (places < 0) places = 0;
    int64_t div = pow10(4 - places);
    return fromRaw(detail::checkedMul(roundScaled(raw_, div, mode), div));
}

Currency operator*(Currency a, Currency b)
{
    Int128 p = (Int128)a.raw_ * b.raw_;
    return Currency::fromRaw(roundScaled(p, Currency::Scale, Rounding::HalfEven));
}

Currency operator/(Currency a, Currency b)
{
    if (b.raw_ == 0) return Currency();  // callers test the divisor; never a crash on zero
    Int128 n = (Int128)a.raw_ * Currency::Scale;
    // round half-even of n / b
    Int128 q = n / b.raw_;
    Int128 r = n % b.raw_;
    if (r != 0) {
        Int128 ar = r < 0 ? -r : r;
        Int128 ab = b.raw_ < 0 ? -(Int128)b.raw_ : b.raw_;
        bool neg = (n < 0) != (b.raw_ < 0);
        if (ar * 2 > ab || (ar * 2 == ab && q % 2 != 0)) q += neg ? -1 : 1;
    }
    return Currency::fromRaw(fit(q));
}

}  // namespace kvt
