/*
 * Formats numbers, dates, times and texts through patterns such as "#,##0.00" or "dd/mm/yyyy",
 * with Brazilian separators, names and currency sign. The Format overloads at the end are the way
 * in: they wrap the argument in a Value, and formatValue picks the text, date or number path from
 * the analysed pattern. Numbers travel as decimal digit strings that are scaled, rounded and then
 * laid out item by item. Integers and currencies under a plain pattern take a shortcut through
 * integer arithmetic that has to give the same output. Analysed patterns are kept in per-thread
 * caches, the state that outlasts a call.
 */
#include "platform/format.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVarLengthArray>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

namespace {

using kvt::Currency;

// ---------------------------------------------------------------------------------------------
// Exact decimals: a value as its decimal digits, so rounding never meets binary fractions.

struct Decimal {
    // A zero may carry this flag too, after rounding or from a text like "-0", so the code that
    // writes a minus first checks that the digits are not zero.
    bool negative = false;
    QString intDigits;   // without leading zeros; empty for a zero integer part
    QString fracDigits;  // without trailing zeros
    bool isZero() const { return intDigits.isEmpty() && fracDigits.isEmpty(); }
};

// Brings the digits to the one form isZero() and roundTo() count on: "007" and "50" become "7" and
// "5". Code that fills the two strings by hand, as parseBrazilianNumber does, has to call this, or
// a lone "0" would not pass as zero.
void trim(Decimal& d)
{
    qsizetype lead = 0;
    while (lead < d.intDigits.size() && d.intDigits[lead] == u'0') ++lead;
    d.intDigits.remove(0, lead);
    while (!d.fracDigits.isEmpty() && d.fracDigits.back() == u'0') d.fracDigits.chop(1);
}

// The digits with the decimal point after `point` of them (point may fall outside the digits).
Decimal makeDecimal(bool negative, const QString& digits, qsizetype point)
{
    Decimal d;
    d.negative = negative;
    // The point can fall left of the digits, right of them or among them. "5" with the point at -3
    // becomes the fraction "0005", with the point at 3 the integer "500"; "125" with the point at
    // 2 splits into "12" and "5".
    if (point <= 0) {
        d.fracDigits = QString(-point, u'0') + digits;
    } else if (point >= digits.size()) {
        d.intDigits = digits + QString(point - digits.size(), u'0');
    } else {
        d.intDigits = digits.left(point);
        d.fracDigits = digits.mid(point);
    }
    trim(d);
    return d;
}

// Multiplies by 10^places (negative: divides).
void shift(Decimal& d, int places)
{
    if (places == 0 || d.isZero()) return;
    // Both parts are joined into one run of digits and just the point moves, so nothing is lost:
    // 12,5 by two places is "125" with the point at 4, which is 1250.
    d = makeDecimal(d.negative, d.intDigits + d.fracDigits, d.intDigits.size() + places);
}

// Half away from zero to `places` decimals.
void roundTo(Decimal& d, int places)
{
    // A shorter fraction is not padded here; appendMagnitude supplies the missing zeros when it
    // writes. The test also makes sure that fracDigits[places] below exists.
    if (d.fracDigits.size() <= places) return;
    const bool up = d.fracDigits[places] >= u'5';
    QString digits = d.intDigits + d.fracDigits.left(places);
    qsizetype point = d.intDigits.size();
    if (up) {
        // The carry walks left through the nines. 9,995 to two places leaves "999" with a 5
        // dropped; the nines turn into "000" and i ends below zero.
        qsizetype i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        // A carry out of the first digit adds one in front and moves the point along: "1000" with
        // the point at 2, that is 10. The same step turns 0,5 at zero places into 1, where the run
        // of digits is empty.
        if (i < 0) {
            digits.prepend(u'1');
            ++point;
        }
    }
    d = makeDecimal(d.negative, digits, point);
}

// Reads an integer as a count of units of 10^-decimals: 123450 with four decimals has its point
// after two digits, 12,345, while 5 has it at -3 and gives 0,0005.
Decimal fromMagnitude(bool negative, quint64 magnitude, int decimals)
{
    const QString digits = QString::number(magnitude);
    return makeDecimal(negative, digits, digits.size() - decimals);
}

Decimal fromInteger(long long v)
{
    // Negation in unsigned arithmetic wraps with a defined result, so the smallest long long works
    // too, although its magnitude does not fit the signed type.
    const quint64 magnitude = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    return fromMagnitude(v < 0, magnitude, 0);
}

Decimal fromCurrency(Currency c)
{
    const qint64 raw = c.raw();
    const quint64 magnitude = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    return fromMagnitude(raw < 0, magnitude, 4);
}

// The double's own decimal digits: fifteen significant, as the system shows a Double.
Decimal fromDouble(double v)
{
    // NaN and the infinities have no digits to work on and come out as zero.
    if (!std::isfinite(v) || v == 0) return Decimal();
    const QString s = QString::number(std::fabs(v), 'e', 14);  // d.dddddddddddddde+XX
    const qsizetype e = s.indexOf(u'e');
    QString mantissa = s.left(e);
    mantissa.remove(u'.');
    const int exponent = s.mid(e + 1).toInt();
    // The mantissa has one digit before its point, hence 1 + exponent. The sum 0.1 + 0.2 gives
    // "300000000000000" with exponent -1, so the point is at 0 and trimming leaves 0,3; the binary
    // remainder lies past the fifteenth digit.
    return makeDecimal(v < 0, mantissa, 1 + exponent);
}

double toDouble(const Decimal& d)
{
    QString s = (d.intDigits.isEmpty() ? QStringLiteral("0") : d.intDigits);
    if (!d.fracDigits.isEmpty()) s += u'.' + d.fracDigits;
    const double v = s.toDouble();
    return d.negative ? -v : v;
}

// The form used when no pattern applies: the digits as they are, without grouping. Zero returns
// before the sign is looked at, so a negative zero shows no minus.
QString generalNumber(const Decimal& d)
{
    if (d.isZero()) return QStringLiteral("0");
    QString s = d.intDigits.isEmpty() ? QStringLiteral("0") : d.intDigits;
    if (!d.fracDigits.isEmpty()) s += u',' + d.fracDigits;
    return d.negative ? u'-' + s : s;
}

// QChar::isDigit also accepts the digits of other scripts, while the carry in roundTo steps
// through '0' to '9' by code and needs exactly these.
bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// "1.234,56", "-1.234,56", "1234,5", ",5", "12": thousands dots only in groups of three.
std::optional<Decimal> parseBrazilianNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    QString intDigits, fracDigits;
    int group = 0;        // digits in the current group
    bool dotted = false;  // a thousands dot seen
    for (; i < t.size() && t[i] != u','; ++i) {
        if (isAsciiDigit(t[i])) {
            intDigits += t[i];
            ++group;
            if (!dotted && group > 3) group = 4;  // an undotted run may be as long as it likes
        } else if (t[i] == u'.') {
            // The first dot needs one to three digits before it, a later one exactly three since
            // the last dot. "1.234.567" passes; ".5", "1234.567" and "1.23.456" are refused.
            if (group == 0 || (dotted && group != 3) || (!dotted && group > 3)) return std::nullopt;
            dotted = true;
            group = 0;
        } else {
            return std::nullopt;
        }
    }
    // No dot closes the last group, so it is checked here: "12.34" is refused instead of being
    // read as 1234.
    if (dotted && group != 3) return std::nullopt;
    if (i < t.size()) {  // the comma
        for (++i; i < t.size(); ++i) {
            if (!isAsciiDigit(t[i])) return std::nullopt;
            fracDigits += t[i];
        }
    }
    // A lone sign or comma has no digits and is no number, while "12," passes with an empty
    // fraction.
    if (intDigits.isEmpty() && fracDigits.isEmpty()) return std::nullopt;
    Decimal d;
    d.negative = negative;
    d.intDigits = intDigits;
    d.fracDigits = fracDigits;
    trim(d);
    return d;
}

// ---------------------------------------------------------------------------------------------
// Dates

const QDate kZeroDate(1899, 12, 30);

const char16_t* const kMonths[] = {u"janeiro", u"fevereiro", u"março", u"abril", u"maio",
                                   u"junho", u"julho", u"agosto", u"setembro", u"outubro",
                                   u"novembro", u"dezembro"};
const char16_t* const kMonthsShort[] = {u"jan", u"fev", u"mar", u"abr", u"mai", u"jun",
                                        u"jul", u"ago", u"set", u"out", u"nov", u"dez"};
// Starts at Sunday. Qt numbers Monday 1 to Sunday 7, so dayOfWeek() % 7 is the index and puts
// Sunday at 0.
const char16_t* const kDays[] = {u"domingo", u"segunda-feira", u"terça-feira", u"quarta-feira",
                                 u"quinta-feira", u"sexta-feira", u"sábado"};
const char16_t* const kDaysShort[] = {u"dom", u"seg", u"ter", u"qua", u"qui", u"sex", u"sáb"};

// Zero-padded digits, written straight: a listing formats a few dates on every line.
void appendDigits(QString& out, int n, int width)
{
    // The minus takes one place of the width: -5 at width 4 gives "-005".
    if (n < 0) {
        out += u'-';
        appendDigits(out, -n, width - 1);
        return;
    }
    // Filled from the end, as the digits come out last first. The do loop runs at least once, so 0
    // still writes a digit.
    char16_t buf[24];
    int k = 24;
    do {
        buf[--k] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (24 - k < width && k > 0) buf[--k] = u'0';
    out.append(QStringView(buf + k, 24 - k));
}

QString two(int n)
{
    QString s;
    appendDigits(s, n, 2);
    return s;
}

QString shortDate(const QDate& d)
{
    QString s;
    s.reserve(10);
    appendDigits(s, d.day(), 2);
    s += u'/';
    appendDigits(s, d.month(), 2);
    s += u'/';
    appendDigits(s, d.year(), 4);
    return s;
}

QString longTime(const QTime& t) { return two(t.hour()) + u':' + two(t.minute()) + u':' + two(t.second()); }

QString longDate(const QDate& d)
{
    return QString::fromUtf16(kDays[d.dayOfWeek() % 7]) + QStringLiteral(", ") +
           QString::number(d.day()) + QStringLiteral(" de ") +
           QString::fromUtf16(kMonths[d.month() - 1]) + QStringLiteral(" de ") +
           QString::number(d.year());
}

QString generalDate(const QDate& d, const QTime& t)
{
    // The zero date stands for "no date", so such a value shows its time alone, and midnight on
    // another day shows the date alone. The order matters for the zero date at midnight, which
    // gives "00:00:00".
    if (d == kZeroDate) return longTime(t);
    if (t == QTime(0, 0)) return shortDate(d);
    return shortDate(d) + u' ' + longTime(t);
}

QString generalDate(const QDateTime& dt) { return generalDate(dt.date(), dt.time()); }

// A run of one letter is a single Code token with its length in count: "dd/mm" is d with 2, the
// literal "/", then m with 2. Whether an m is a month or a minute depends on its neighbours and is
// settled once the list is complete.
struct DateToken {
    enum Kind { Literal, Code, AmPm } kind = Literal;
    QString text;    // literal text; for AmPm the two designators joined by '/'
    char code = 0;   // d w m q y h n s t c (lower case)
    int count = 0;
    bool minute = false;  // an "m"/"mm" that means minutes
};

bool matchesAt(const QString& s, qsizetype i, QLatin1StringView what)
{
    return s.mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

QList<DateToken> tokenizeDate(const QString& p)
{
    QList<DateToken> out;
    auto literal = [&out](const QString& text) {
        if (!out.isEmpty() && out.back().kind == DateToken::Literal)
            out.back().text += text;
        else
            out.push_back({DateToken::Literal, text, 0, 0, false});
    };
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        const char lower = c.unicode() < 128 ? char(QChar::toLower(c.unicode())) : 0;
        if (c == u'"') {
            // An unclosed quote runs to the end of the pattern. sections, unquoted,
            // parseNumberSection and formatText read it the same way, and they have to agree on
            // which characters are quoted.
            const qsizetype end = p.indexOf(u'"', i + 1);
            literal(p.mid(i + 1, (end < 0 ? p.size() : end) - i - 1));
            i = end < 0 ? p.size() : end + 1;
        } else if (c == u'\\') {
            if (i + 1 < p.size()) literal(p.mid(i + 1, 1));
            i += 2;
        } else if (matchesAt(p, i, QLatin1StringView("am/pm"))) {
            // The designators are tested before the code letters; otherwise the m in "am/pm" would
            // be taken for a month. The case of the a and of the p is kept separately, so "AM/pm"
            // writes "AM" or "pm".
            const bool upperAm = p[i].isUpper(), upperPm = p[i + 3].isUpper();
            out.push_back({DateToken::AmPm,
                           QString::fromUtf16(upperAm ? u"AM" : u"am") + u'/' + QString::fromUtf16(upperPm ? u"PM" : u"pm"), 0, 0,
                           false});
            i += 5;
        } else if (matchesAt(p, i, QLatin1StringView("a/p"))) {
            out.push_back({DateToken::AmPm,
                           QString(p[i].isUpper() ? u'A' : u'a') + u'/' + (p[i + 2].isUpper() ? u'P' : u'p'),
                           0, 0, false});
            i += 3;
        } else if (matchesAt(p, i, QLatin1StringView("ampm"))) {
            out.push_back({DateToken::AmPm, QStringLiteral("AM/PM"), 0, 0, false});
            i += 4;
        } else if (lower && std::strchr("dwmqyhnsc", lower)) {
            qsizetype j = i;
            while (j < p.size() && p[j].toLower() == QChar(lower)) ++j;
            out.push_back({DateToken::Code, QString(), lower, int(j - i), false});
            i = j;
        } else if (lower == 't' && matchesAt(p, i, QLatin1StringView("ttttt"))) {
            // Shorter runs of t fall through to the literal branch, and so does a sixth t after
            // these five.
            out.push_back({DateToken::Code, QString(), 't', 5, false});
            i += 5;
        } else {
            literal(QString(c));
            ++i;
        }
    }
    // "m" right after an hour, or right before seconds, is the minute.
    for (qsizetype k = 0; k < out.size(); ++k) {
        DateToken& t = out[k];
        // Three or more m's are a month name whatever stands beside them.
        if (t.kind != DateToken::Code || t.code != 'm' || t.count > 2) continue;
        // Literals are skipped, so the separators do not matter and the nearest other token
        // decides. In "dd/mm/yyyy hh:mm" the first mm has d before it and y after it and stays the
        // month; the second has h before it and becomes the minute. In "hh AM/PM mm" the
        // designator stands between, and mm is the month.
        for (qsizetype b = k - 1; b >= 0; --b) {
            if (out[b].kind == DateToken::Literal) continue;
            if (out[b].kind == DateToken::Code && out[b].code == 'h') t.minute = true;
            break;
        }
        for (qsizetype a = k + 1; a < out.size() && !t.minute; ++a) {
            if (out[a].kind == DateToken::Literal) continue;
            if (out[a].kind == DateToken::Code && out[a].code == 's') t.minute = true;
            break;
        }
    }
    return out;
}

QString formatDateTime(const QDate& d, const QTime& t, const QList<DateToken>& tokens)
{
    // A designator anywhere in the pattern switches the hours to twelve, those written before it
    // included, so the tokens are scanned once ahead of the writing.
    bool twelveHour = false;
    for (const DateToken& tk : tokens) twelveHour = twelveHour || tk.kind == DateToken::AmPm;
    // The characters gathered in place; the date's fields worked out once.
    QVarLengthArray<char16_t, 64> out;
    const auto put = [&out](QStringView text) { out.append(text.utf16(), text.size()); };
    const auto digits = [&out](int n, int width) {
        if (n < 0) {
            out.append(u'-');
            n = -n;
            --width;
        }
        char16_t buf[24];
        int k = 24;
        do {
            buf[--k] = char16_t(u'0' + n % 10);
            n /= 10;
        } while (n > 0);
        while (24 - k < width && k > 0) buf[--k] = u'0';
        out.append(buf + k, 24 - k);
    };
    int year = 0, month = 0, day = 0;
    // The month names are indexed with month - 1 and need a valid date. The Format overloads
    // return early for an invalid one, and a new caller has to do the same.
    if (d.isValid()) d.getDate(&year, &month, &day);
    for (const DateToken& tk : tokens) {
        if (tk.kind == DateToken::Literal) {
            put(tk.text);
            continue;
        }
        if (tk.kind == DateToken::AmPm) {
            const QStringList both = tk.text.split(u'/');
            put(t.hour() < 12 ? both[0] : both[1]);
            continue;
        }
        const int n = tk.count;
        switch (tk.code) {
        case 'd':
            if (n == 1) put(QString::number(day));
            else if (n == 2) digits(day, 2);
            else if (n == 3) put(QStringView(kDaysShort[d.dayOfWeek() % 7]));
            else if (n == 4) put(QStringView(kDays[d.dayOfWeek() % 7]));
            else if (n == 5) put(shortDate(d));
            else put(longDate(d));
            break;
        case 'w':
            if (n == 1) {
                put(QString::number(d.dayOfWeek() % 7 + 1));
            } else {
                // Weeks start on Sunday and week 1 holds 1 January. In 2024 that day is a Monday,
                // so offset is 1: 6 January gives (5 + 1) / 7 + 1 = 1, and Sunday the 7th gives (6
                // + 1) / 7 + 1 = 2.
                const int offset = QDate(year, 1, 1).dayOfWeek() % 7;
                put(QString::number((d.dayOfYear() - 1 + offset) / 7 + 1));
            }
            break;
        case 'm':
            if (tk.minute) put(n == 1 ? QString::number(t.minute()) : two(t.minute()));
            else if (n == 1) put(QString::number(month));
            else if (n == 2) digits(month, 2);
            else if (n == 3) put(QStringView(kMonthsShort[month - 1]));
            else put(QStringView(kMonths[month - 1]));
            break;
        case 'q': put(QString::number((month - 1) / 3 + 1)); break;
        case 'y':
            if (n == 1) put(QString::number(d.dayOfYear()));
            else if (n == 2) put(two(year % 100));
            else digits(year, 4);
            break;
        case 'h': {
            int h = t.hour();
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
            put(n == 1 ? QString::number(h) : two(h));
            break;
        }
        case 'n': put(n == 1 ? QString::number(t.minute()) : two(t.minute())); break;
        case 's': put(n == 1 ? QString::number(t.second()) : two(t.second())); break;
        case 't': put(longTime(t)); break;
        case 'c': put(generalDate(d, t)); break;
        }
    }
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

QString formatDateTime(const QDateTime& dt, const QString& pattern)
{
    return formatDateTime(dt.date(), dt.time(), tokenizeDate(pattern));
}

// "31/12/2024", "31/12/24", "31/12/2024 10:30[:00]", "10:30[:00]", "2024-12-31[ T]10:30:00".
std::optional<QDateTime> parseDateText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    QString datePart = t, timePart;
    qsizetype blank = t.indexOf(u' ');
    if (blank < 0) blank = t.indexOf(u'T');
    // Text with neither separator is a time if it has a colon and a date otherwise. A time alone
    // keeps the zero date, so "10:30" is later printed without a date by generalDate.
    if (blank > 0) {
        datePart = t.left(blank);
        timePart = t.mid(blank + 1).trimmed();
    } else if (t.contains(u':')) {
        datePart.clear();
        timePart = t;
    }
    auto number = [](const QString& s, int& v) {
        // At most four digits, so toInt cannot overflow; signs and inner blanks are refused by the
        // digit test.
        if (s.isEmpty() || s.size() > 4) return false;
        for (QChar c : s)
            if (!isAsciiDigit(c)) return false;
        v = s.toInt();
        return true;
    };
    QDate date = kZeroDate;
    if (!datePart.isEmpty()) {
        const bool iso = datePart.contains(u'-');
        const QStringList parts = datePart.split(iso ? u'-' : u'/');
        if (parts.size() != 3) return std::nullopt;
        int a, b, c;
        if (!number(parts[0], a) || !number(parts[1], b) || !number(parts[2], c)) return std::nullopt;
        if (iso) {
            if (parts[0].size() != 4) return std::nullopt;
            date = QDate(a, b, c);
        } else {
            // A year of one or three digits is refused, so "1/2/5" is no date. Two digits go
            // through the window below: 29 becomes 2029 and 30 becomes 1930.
            if (parts[2].size() != 2 && parts[2].size() != 4) return std::nullopt;
            if (parts[2].size() == 2) c += c < 30 ? 2000 : 1900;  // the system's two-digit window
            date = QDate(c, b, a);
        }
        // Days that do not exist, such as 31/02/2024, end here; day and month are not swapped to
        // make a text fit.
        if (!date.isValid()) return std::nullopt;
    }
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        const QStringList parts = timePart.split(u':');
        if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
        int h, m, s = 0;
        if (!number(parts[0], h) || !number(parts[1], m)) return std::nullopt;
        if (parts.size() == 3 && !number(parts[2], s)) return std::nullopt;
        time = QTime(h, m, s);
        if (!time.isValid()) return std::nullopt;
    }
    return QDateTime(date, time);
}

// A day count from the zero date, the time as the fraction of the day.
std::optional<QDateTime> serialToDate(const Decimal& d)
{
    const double v = toDouble(d);
    if (std::fabs(v) > 2958465.99999) return std::nullopt;  // past 31/12/9999
    // The whole part picks the day and the fraction counts forward within it, for negative values
    // too: 2,75 is 01/01/1900 18:00 and -1,25 is 29/12/1899 06:00. dateToSerial is the inverse, so
    // the two must change together.
    const double whole = std::trunc(v);
    const double fraction = std::fabs(v - whole);
    const QDate date = kZeroDate.addDays(qint64(whole));
    qint64 seconds = qint64(std::llround(fraction * 86400.0));
    // Rounding can reach a full 86400 seconds. QTime::addSecs would wrap that to 00:00 of the same
    // day, so the time stops at 23:59:59.
    if (seconds >= 86400) seconds = 86399;
    return QDateTime(date, QTime(0, 0).addSecs(int(seconds)));
}

Decimal dateToSerial(const QDateTime& dt)
{
    const qint64 days = kZeroDate.daysTo(dt.date());
    const int seconds = dt.time().msecsSinceStartOfDay() / 1000;
    // Midnight stays an exact integer and does not pass through a double.
    if (seconds == 0) return fromInteger(days);
    const double fraction = seconds / 86400.0;
    // Before the zero date the fraction is subtracted, to match serialToDate: 29/12/1899 06:00 is
    // day -1 plus a quarter and gives -1,25, not -0,75.
    return fromDouble(days >= 0 ? double(days) + fraction : double(days) - fraction);
}

// ---------------------------------------------------------------------------------------------
// Patterns

// Splits at ';' outside quotes and escapes.
QStringList sections(const QString& pattern)
{
    QStringList out;
    QString cur;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() - 1 : end;
            // Quotes and backslashes stay in the piece, since it is parsed again later and a
            // quoted ';' or '0' must still be recognised as quoted.
            cur += pattern.mid(i, stop - i + 1);
            i = stop;
        } else if (c == u'\\') {
            cur += pattern.mid(i, 2);
            ++i;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece is added even when empty, so the list has at least one entry and callers may
    // read secs[0] unchecked. "0;;" gives "0" and two empty sections.
    out << cur;
    return out;
}

// The pattern's characters that are not quoted or escaped.
QString unquoted(const QString& pattern)
{
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            i = end < 0 ? pattern.size() : end;
        } else if (pattern[i] == u'\\') {
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// An @ or & outside quotes settles it. Otherwise the pattern must consist wholly of case and
// direction marks, as ">" does; ">0" is a number pattern that writes its ">" as a literal.
bool isTextPattern(const QString& pattern)
{
    const QString u = unquoted(pattern);
    if (u.contains(u'@') || u.contains(u'&')) return true;
    if (u.isEmpty()) return false;
    for (QChar c : u)
        if (c != u'<' && c != u'>' && c != u'!') return false;
    return true;
}

// A 0 or # outside quotes makes a number pattern even beside date letters, so "0 dias" is not
// taken for a date. Without such a placeholder a single code letter is enough.
bool isDatePattern(const QString& pattern)
{
    const QString u = unquoted(pattern).toLower();
    if (u.contains(u'0') || u.contains(u'#')) return false;
    for (QChar c : u)
        if (QStringView(u"dmyhnswqc").contains(c)) return true;
    return u.contains(QLatin1StringView("ttttt"));
}

// The order carries meaning: isNamedDate takes GeneralDate and what follows it as dates, so a new
// number format belongs before it and a new date format after it.
enum class Named { None, GeneralNumber, Currency, Fixed, Standard, Percent,
                   GeneralDate, LongDate, MediumDate, ShortDate, LongTime, MediumTime, ShortTime };

Named named(const QString& pattern)
{
    static const struct { const char* name; Named kind; } table[] = {
        {"general number", Named::GeneralNumber}, {"currency", Named::Currency},
        {"fixed", Named::Fixed}, {"standard", Named::Standard}, {"percent", Named::Percent},
        {"general date", Named::GeneralDate}, {"long date", Named::LongDate},
        {"medium date", Named::MediumDate}, {"short date", Named::ShortDate},
        {"long time", Named::LongTime}, {"medium time", Named::MediumTime},
        {"short time", Named::ShortTime}};
    // The whole text is compared, so a name inside a longer pattern is not recognised; case and
    // surrounding blanks do not matter.
    const QString p = pattern.trimmed();
    for (const auto& e : table)
        if (p.compare(QLatin1StringView(e.name), Qt::CaseInsensitive) == 0) return e.kind;
    return Named::None;
}

bool isNamedDate(Named n) { return n >= Named::GeneralDate; }

// One section of a number pattern.
struct NumberSection {
    struct Item {
        enum Kind { Literal, Zero, Hash, Point, Comma } kind;
        QString text;
    };
    QList<Item> items;
    bool grouping = false;
    int scaling = 0;   // commas right before the decimal point: thousands dropped
    int percents = 0;
    int intPlaces = 0;
    int fracPlaces = 0;
    // Digit placeholders only: "#" then "0" before the point, "0" after it ("#####,##0.00").
    // Such a section writes its digits straight (see plainNumber).
    bool simple = false;
    int intZeros = 0;   // the "0" placeholders before the point
    bool hasPoint = false;
};

NumberSection parseNumberSection(const QString& s)
{
    NumberSection sec;
    bool point = false;
    auto literal = [&sec](const QString& text) {
        if (!sec.items.isEmpty() && sec.items.back().kind == NumberSection::Item::Literal)
            sec.items.back().text += text;
        else
            sec.items.push_back({NumberSection::Item::Literal, text});
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"') {
            const qsizetype end = s.indexOf(u'"', i + 1);
            literal(s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1));
            i = end < 0 ? s.size() : end;
        } else if (c == u'\\') {
            if (i + 1 < s.size()) literal(s.mid(i + 1, 1));
            ++i;
        } else if (c == u'0' || c == u'#') {
            sec.items.push_back({c == u'0' ? NumberSection::Item::Zero : NumberSection::Item::Hash, {}});
            (point ? sec.fracPlaces : sec.intPlaces)++;
        } else if (c == u'.' && !point) {
            // A second point fails the test above, falls through to the last branch and is written
            // as a literal.
            point = true;
            sec.items.push_back({NumberSection::Item::Point, {}});
        } else if (c == u',') {
            // A comma among the decimals has no effect and is dropped.
            if (!point) sec.items.push_back({NumberSection::Item::Comma, {}});
        } else if (c == u'%') {
            // The sign is both written and counted: formatMagnitude multiplies the value by 100
            // for each one. A quoted or escaped % is plain text and does not scale.
            ++sec.percents;
            literal(QStringLiteral("%"));
        } else {
            literal(QString(c));
        }
    }
    // A comma between digit placeholders groups thousands; one after the last placeholder of the
    // integer part scales the value down by a thousand.
    QList<NumberSection::Item> kept;
    // Commas can be judged once the section is read to its end. In "#,##0,.00" the first has
    // placeholders after it and turns on grouping; the second has none between it and the point
    // and divides by 1000. So 1234567 becomes 1234,567 and prints as "1.234,57".
    for (qsizetype k = 0; k < sec.items.size(); ++k) {
        if (sec.items[k].kind != NumberSection::Item::Comma) {
            kept.push_back(sec.items[k]);
            continue;
        }
        bool before = false, after = false;
        for (qsizetype b = 0; b < k; ++b)
            before = before || sec.items[b].kind == NumberSection::Item::Zero ||
                     sec.items[b].kind == NumberSection::Item::Hash;
        for (qsizetype a = k + 1; a < sec.items.size(); ++a) {
            if (sec.items[a].kind == NumberSection::Item::Point) break;
            after = after || sec.items[a].kind == NumberSection::Item::Zero ||
                    sec.items[a].kind == NumberSection::Item::Hash;
        }
        if (after) sec.grouping = true;
        else if (before) ++sec.scaling;
    }
    sec.items = kept;
    // A simple section's output follows from its counts alone. "#,##0.00" and "000" qualify;
    // "0.0#", whose last decimal may vanish, ".00" and a section with literals need the walk in
    // appendMagnitude.
    bool simple = sec.intPlaces >= 1, zero = false;
    for (const auto& item : sec.items) {
        if (item.kind == NumberSection::Item::Point) {
            sec.hasPoint = true;
        } else if (item.kind == NumberSection::Item::Zero) {
            if (!sec.hasPoint) ++sec.intZeros;
            zero = true;
        } else if (item.kind != NumberSection::Item::Hash || zero || sec.hasPoint) {
            simple = false;   // a literal, a "#" after a "0" or among the decimals
        }
    }
    sec.simple = simple;
    return sec;
}

// The characters of a formatted number, gathered with no string grown one character at a time.
using Caracteres = QVarLengthArray<char16_t, 64>;
// Appends to what out already holds, as plainNumber puts its minus there first.
void appendMagnitude(Caracteres& out, QStringView intD, QStringView fracDigits, const NumberSection& sec);

QString writeMagnitude(QStringView intD, QStringView fracDigits, const NumberSection& sec)
{
    Caracteres out;
    appendMagnitude(out, intD, fracDigits, sec);
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

// The magnitude of `value` through one section; `roundedZero` tells whether nothing but zeros
// was written.

QString formatMagnitude(Decimal value, const NumberSection& sec, bool* roundedZero)
{
    value.negative = false;
    // Scaling comes before rounding, or digits would be cut too early: 0,125 through "0%" is 12,5
    // and then "13%", while rounding first would leave "0%".
    shift(value, 2 * sec.percents - 3 * sec.scaling);
    roundTo(value, sec.fracPlaces);
    // Taken after rounding, so -0,001 at two places counts as zero here and formatNumber can leave
    // out the minus of "-0,00".
    if (roundedZero) *roundedZero = value.isZero();
    return writeMagnitude(value.intDigits, value.fracDigits, sec);
}

// The digits of a magnitude already scaled and rounded to the section's decimals (the integer
// part without leading zeros) through the section.
void appendMagnitude(Caracteres& out, QStringView intD, QStringView fracDigits, const NumberSection& sec)
{
    // The decimals, completed with zeros to the section's places.
    const auto fracAt = [&](int j) { return j < fracDigits.size() ? fracDigits[j] : QChar(u'0'); };

    // Trailing "#" after the point show only significant digits.
    QVarLengthArray<bool, 16> fracShown(sec.fracPlaces, true);
    {
        // Walks back from the last decimal and hides zeros under "#" until a "0" placeholder or a
        // nonzero digit stops it. 1,5 through "0.0##" hides two places and gives "1,5"; 1,05
        // through "0.##" keeps its inner zero, because the 5 stops the walk.
        int j = sec.fracPlaces - 1;
        for (qsizetype k = sec.items.size() - 1; k >= 0 && j >= 0; --k) {
            const auto kind = sec.items[k].kind;
            if (kind == NumberSection::Item::Point) break;
            if (kind == NumberSection::Item::Literal) continue;
            if (kind == NumberSection::Item::Hash && fracAt(j) == u'0') {
                fracShown[j--] = false;
                continue;
            }
            break;
        }
    }

    // The distance from the units decides the dot: in 1234567 it follows the digits at 6 and 3,
    // and the units digit at 0 gets none.
    auto digit = [&](qsizetype indexFromRight, QChar ch) {
        out.append(ch.unicode());
        if (sec.grouping && indexFromRight > 0 && indexFromRight % 3 == 0) out.append(u'.');
    };
    auto allIntegerDigits = [&]() {
        for (qsizetype k = 0; k < intD.size(); ++k) digit(intD.size() - 1 - k, intD[k]);
    };
    int p = 0;          // integer placeholders written
    int j = 0;          // decimal placeholders written
    bool afterPoint = false;
    for (const auto& item : sec.items) {
        switch (item.kind) {
        case NumberSection::Item::Literal: out.append(reinterpret_cast<const char16_t*>(item.text.constData()), item.text.size()); break;
        case NumberSection::Item::Point:
            // Without a placeholder before the point the integer digits have nowhere else to go.
            // 12,5 through ".00" gives "12,50", and 0,5, with no integer digits, gives ",50".
            if (sec.intPlaces == 0) allIntegerDigits();
            // The comma is written even when the decimals after it are hidden: 5 through "0.##"
            // gives "5,".
            out.append(u',');
            afterPoint = true;
            break;
        case NumberSection::Item::Zero:
        case NumberSection::Item::Hash:
            if (afterPoint) {
                if (fracShown[j]) out.append(fracAt(j).unicode());
                ++j;
                break;
            }
            {
                // i is the placeholder's distance from the units, so digits line up from the right
                // whatever literals stand between: 1133334444 through "(00) 0000-0000" gives "(11)
                // 3333-4444". With 1234567 through "#,##0" there are four placeholders; the first
                // writes the extra 1, 2 and 3 and then its own 4.
                const qsizetype i = sec.intPlaces - 1 - p;
                if (p == 0)  // digits beyond the placeholders go in front of the first one
                    for (qsizetype k = 0; k + sec.intPlaces < intD.size(); ++k)
                        digit(intD.size() - 1 - k, intD[k]);
                if (i < intD.size()) digit(i, intD[intD.size() - 1 - i]);
                else if (item.kind == NumberSection::Item::Zero) digit(i, u'0');
                ++p;
            }
            break;
        case NumberSection::Item::Comma: break;
        }
    }
}

// What a pattern says, worked out once: a listing formats row after row with a handful of them.
struct Pattern {
    bool text = false;
    Named named = Named::None;
    bool date = false;
    QStringList sections;
    QList<NumberSection> numbers;   // each section read as a number section
    // One number section that neither scales nor takes more than four decimals: a currency
    // value goes through it by integer arithmetic.
    bool plain = false;
    // A date pattern of codes (not a named one), tokenized.
    QList<DateToken> dateTokens;
};

// Callers hold a shared_ptr, so a Pattern stays alive while in use even if a nested call, such as
// the one in formatNumber's currency case, overwrites its slot or empties the cache.
std::shared_ptr<const Pattern> analysed(const QString& pattern)
{
    // The last few patterns asked for, compared before any hashing: a listing's line asks for
    // the same handful over and over.
    struct Recente {
        QString pattern;
        std::shared_ptr<const Pattern> p;
    };
    // Each thread has its own slots and cache, so no lock is needed.
    thread_local std::array<Recente, 8> recentes;
    thread_local size_t proximo = 0;
    // The test of r.p matters for the empty pattern: an unused slot has an empty string too and
    // would otherwise match and return null.
    for (const Recente& r : recentes)
        if (r.p && r.pattern.size() == pattern.size() && r.pattern == pattern) return r.p;
    const auto lembra = [&](const std::shared_ptr<const Pattern>& p) {
        // Slots are overwritten in turn, oldest first; a hit among them does not move its entry.
        recentes[proximo] = {pattern, p};
        proximo = (proximo + 1) % recentes.size();
        return p;
    };
    thread_local QHash<QString, std::shared_ptr<const Pattern>> cache;
    if (const auto it = cache.constFind(pattern); it != cache.constEnd()) return lembra(*it);
    auto p = std::make_shared<Pattern>();
    p->text = isTextPattern(pattern);
    p->named = named(pattern);
    p->date = p->named != Named::None ? isNamedDate(p->named) : isDatePattern(pattern);
    p->sections = sections(pattern);
    for (const QString& sec : p->sections) p->numbers.push_back(parseNumberSection(sec));
    // With one section there is no separate layout for negatives or zero to choose. The limit on
    // the decimals keeps plainNumber's digits inside its fracBuf and its powers of ten small.
    p->plain = !p->text && !p->date && p->named == Named::None && !pattern.isEmpty() && p->sections.size() == 1 &&
               !p->sections[0].isEmpty() && p->numbers[0].percents == 0 && p->numbers[0].scaling == 0 &&
               p->numbers[0].fracPlaces <= 4;
    if (!p->text && p->date && p->named == Named::None) p->dateTokens = tokenizeDate(pattern);
    // Patterns put together at run time could make the cache grow without end, so it starts over
    // at 256 entries.
    if (cache.size() >= 256) cache.clear();
    cache.insert(pattern, p);
    return lembra(p);
}

QString formatNumber(const Decimal& value, const QString& pattern)
{
    const auto p = analysed(pattern);
    switch (p->named) {
    case Named::GeneralNumber: return generalNumber(value);
    case Named::Currency: {
        bool zero = false;
        const QString s = QStringLiteral("R$ ") +
                          formatMagnitude(value, analysed(QStringLiteral("#,##0.00"))->numbers[0], &zero);
        // The minus goes before the currency sign: -5 gives "-R$ 5,00", and -0,001, which rounds
        // to nothing, gives "R$ 0,00".
        return value.negative && !zero ? u'-' + s : s;
    }
    case Named::Fixed: return formatNumber(value, QStringLiteral("0.00"));
    case Named::Standard: return formatNumber(value, QStringLiteral("#,##0.00"));
    case Named::Percent: return formatNumber(value, QStringLiteral("0.00%"));
    default: break;
    }
    if (pattern.isEmpty()) return generalNumber(value);
    const QStringList& secs = p->sections;
    // The third section is for an exact zero, judged before rounding; 0,001 goes through the first
    // one and may still print as "0,00".
    if (value.isZero() && secs.size() >= 3 && !secs[2].isEmpty())
        return formatMagnitude(value, p->numbers[2], nullptr);
    // A section for negatives gets the bare magnitude and has to bring its own sign: -5 through
    // "0.00;(0.00)" gives "(5,00)". An empty second section falls back to the first with a minus
    // in front.
    if (value.negative && secs.size() >= 2 && !secs[1].isEmpty())
        return formatMagnitude(value, p->numbers[1], nullptr);
    if (secs[0].isEmpty()) return generalNumber(value);
    bool zero = false;
    const QString s = formatMagnitude(value, p->numbers[0], &zero);
    return value.negative && !zero ? u'-' + s : s;
}

QString formatDateNamed(const QDateTime& dt, Named n)
{
    switch (n) {
    case Named::LongDate: return longDate(dt.date());
    case Named::MediumDate: return formatDateTime(dt, QStringLiteral("dd-mmm-yy"));
    case Named::ShortDate: return shortDate(dt.date());
    case Named::LongTime: return longTime(dt.time());
    case Named::MediumTime: return formatDateTime(dt, QStringLiteral("hh:mm AM/PM"));
    case Named::ShortTime: return formatDateTime(dt, QStringLiteral("hh:mm"));
    default: return generalDate(dt);
    }
}

// "@" a character or a blank, "&" a character or nothing; filled from the right unless "!".
QString formatText(const QString& value, const QString& pattern)
{
    const QStringList secs = sections(pattern);
    // The second section serves an empty value; further sections are not used.
    const QString sec = value.isEmpty() && secs.size() >= 2 ? secs[1] : secs[0];
    struct Item { enum Kind { Literal, At, Amp } kind; QString text; };
    QList<Item> items;
    bool lower = false, upper = false, leftToRight = false;
    int placeholders = 0;
    for (qsizetype i = 0; i < sec.size(); ++i) {
        const QChar c = sec[i];
        if (c == u'"') {
            const qsizetype end = sec.indexOf(u'"', i + 1);
            items.push_back({Item::Literal, sec.mid(i + 1, (end < 0 ? sec.size() : end) - i - 1)});
            i = end < 0 ? sec.size() : end;
        } else if (c == u'\\') {
            if (i + 1 < sec.size()) items.push_back({Item::Literal, sec.mid(i + 1, 1)});
            ++i;
        } else if (c == u'@' || c == u'&') {
            items.push_back({c == u'@' ? Item::At : Item::Amp, {}});
            ++placeholders;
        } else if (c == u'<') {
            // The marks act on the whole text wherever they stand, and of "<" and ">" the later
            // one counts.
            lower = true;
            upper = false;
        } else if (c == u'>') {
            upper = true;
            lower = false;
        } else if (c == u'!') {
            leftToRight = true;
        } else {
            items.push_back({Item::Literal, QString(c)});
        }
    }
    QString text = value;
    // The case changes before the characters are counted, because a capital form can be longer
    // than the letter, as "SS" is for "ß".
    if (lower) text = text.toLower();
    if (upper) text = text.toUpper();
    // Without placeholders the text comes first and the literals follow it, wherever they stood in
    // the pattern.
    if (placeholders == 0) {
        for (const Item& it : items) text += it.text;
        return text;
    }
    // From the right, the placeholders take the text's last characters and any characters left
    // over go in front of the first one; "!" fills from the left and puts them after the last.
    const qsizetype excess = text.size() - placeholders;
    // "abcde" through "@@-@@" has one character too many: it goes in front and the result is
    // "abc-de". With "!" it goes after the last placeholder, giving "ab-cde".
    QString out;
    int p = 0;
    for (const Item& it : items) {
        if (it.kind == Item::Literal) {
            out += it.text;
            continue;
        }
        qsizetype index;
        if (leftToRight) {
            index = p;
        } else {
            if (p == 0 && excess > 0) out += text.left(excess);
            // A short text makes excess negative. "ab" through "@@@@" starts at index -2, so two
            // placeholders find no character and write blanks, giving "  ab"; with "&" they write
            // nothing.
            index = p + excess;
        }
        if (index >= 0 && index < text.size()) out += text[index];
        else if (it.kind == Item::At) out += u' ';
        ++p;
        if (leftToRight && p == placeholders && excess > 0) out += text.mid(placeholders);
    }
    return out;
}

// The kind tells which of the three members counts; the other two keep their defaults.
struct Value {
    enum Kind { Number, Date, Text } kind = Text;
    Decimal number;
    QDateTime date;
    QString text;
};

QString generalText(const Value& v)
{
    switch (v.kind) {
    case Value::Number: return generalNumber(v.number);
    case Value::Date: return generalDate(v.date);
    default: return v.text;
    }
}

QString formatValue(const Value& v, const QString& pattern)
{
    const auto p = analysed(pattern);
    // Text patterns come first and take numbers and dates as well, through their general text: 5
    // through "@@@" gives "  5".
    if (p->text) return formatText(generalText(v), pattern);
    if (v.kind == Value::Text) return v.text;
    if (pattern.isEmpty()) return generalText(v);
    const Named n = p->named;
    if (p->date) {
        QDateTime dt = v.date;
        // Under a date pattern a number is a day count: 45657 through "dd/mm/yyyy" gives
        // "31/12/2024". One that serialToDate refuses is shown as a general number.
        if (v.kind == Value::Number) {
            const auto converted = serialToDate(v.number);
            if (!converted) return generalNumber(v.number);
            dt = *converted;
        }
        return n != Named::None ? formatDateNamed(dt, n) : formatDateTime(dt.date(), dt.time(), p->dateTokens);
    }
    // The other way round, a date under a number pattern is its day count: 01/01/1900 12:00
    // through "0.00" gives "2,50".
    return formatNumber(v.kind == Value::Number ? v.number : dateToSerial(v.date), pattern);
}

Value number(const Decimal& d)
{
    Value v;
    v.kind = Value::Number;
    v.number = d;
    return v;
}

Value date(const QDateTime& dt)
{
    Value v;
    v.kind = Value::Date;
    v.date = dt;
    return v;
}

// A value of `decimals` decimal places (4 for a currency, 0 for an integer) through a plain
// section, by integer arithmetic: rounded half away from zero on its digits, as the digit path does.
QString plainNumber(const NumberSection& sec, quint64 magnitude, int decimals, bool negative)
{
    const auto power = [](int n) {
        quint64 p = 1;
        while (n-- > 0) p *= 10;
        return p;
    };
    const int places = sec.fracPlaces;
    quint64 whole = 0, fraction = 0;
    if (places >= decimals) {
        whole = magnitude / power(decimals);
        fraction = magnitude % power(decimals) * power(places - decimals);
    } else {
        const quint64 step = power(decimals - places);
        // Half a step or more rounds up. A currency of 12,345 is 123450 units; at two places step
        // is 100, the remainder 50 reaches the half, and 1235 splits into 12 and 35.
        const quint64 rounded = magnitude / step + (magnitude % step >= step / 2 + step % 2 ? 1 : 0);
        whole = rounded / power(places);
        fraction = rounded % power(places);
    }
    // The digits straight into buffers: a listing writes a few amounts on every line.
    char16_t intBuf[24], fracBuf[8];
    int intLen = 0;
    // A zero writes no digit, which is the form without leading zeros that appendMagnitude
    // expects; the "0" placeholders supply it. The buffer holds the 20 digits a quint64 can have.
    for (quint64 w = whole; w > 0; w /= 10) intBuf[23 - intLen++] = char16_t(u'0' + w % 10);
    quint64 f = fraction;
    // Runs over the places, not over the digits of the number, so a fraction of 5 at two places is
    // written "05".
    for (int k = places - 1; k >= 0; --k, f /= 10) fracBuf[k] = char16_t(u'0' + f % 10);
    Caracteres out;
    // Looks at the rounded digits, so -0,001 at two places gets no minus, as in formatNumber.
    if (negative && (whole != 0 || fraction != 0)) out.append(u'-');
    if (sec.simple) {
        // As the section's walk writes them: every digit, zeros up to the "0" placeholders, a
        // "." before each group of three, the decimals after ",".
        const char16_t* digitos = intBuf + 24 - intLen;
        // i is the distance from the units, and positions past the number's own digits get zeros.
        // 5 through "0,000" starts at i = 3 and gives "0.005". This must match what
        // appendMagnitude writes for the same section.
        for (int i = std::max(intLen, sec.intZeros) - 1; i >= 0; --i) {
            out.append(i < intLen ? digitos[intLen - 1 - i] : u'0');
            if (sec.grouping && i > 0 && i % 3 == 0) out.append(u'.');
        }
        if (sec.hasPoint) {
            out.append(u',');
            out.append(fracBuf, places);
        }
        return QString(reinterpret_cast<const QChar*>(out.constData()), out.size());
    }
    appendMagnitude(out, QStringView(intBuf + 24 - intLen, intLen), QStringView(fracBuf, places), sec);
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

template <class Integer> QString formatInteger(Integer value, const QString& pattern)
{
    const auto p = analysed(pattern);
    // Patterns with several sections, percent signs, scaling, dates, text or a name take the
    // general path through formatValue.
    if (!p->plain) return formatValue(number(fromInteger(static_cast<long long>(value))), pattern);
    const bool negative = value < 0;
    // The value is widened to long long before the unsigned negation, so the smallest value of
    // each signed type keeps its magnitude.
    const quint64 magnitude = negative ? quint64(0) - quint64(static_cast<long long>(value)) : quint64(value);
    return plainNumber(p->numbers[0], magnitude, 0, negative);
}

}  // namespace

QString Format(kvt::Currency value, const QString& pattern)
{
    const auto p = analysed(pattern);
    // The shortcut works on the raw count of ten-thousandths, hence the 4 passed to plainNumber,
    // the same scale that fromCurrency uses.
    if (!p->plain) return formatValue(number(fromCurrency(value)), pattern);
    const qint64 raw = value.raw();
    return plainNumber(p->numbers[0], raw < 0 ? quint64(0) - quint64(raw) : quint64(raw), 4, raw < 0);
}
QString Format(int value, const QString& pattern) { return formatInteger(value, pattern); }
QString Format(long value, const QString& pattern) { return formatInteger(value, pattern); }
QString Format(long long value, const QString& pattern) { return formatInteger(value, pattern); }
QString Format(unsigned value, const QString& pattern) { return formatInteger(value, pattern); }
// A double has no integer count of units to work on, so it goes through its decimal digits even
// when the pattern is plain.
QString Format(double value, const QString& pattern) { return formatValue(number(fromDouble(value)), pattern); }

QString Format(const QDate& value, const QString& pattern)
{
    // An invalid date gives an empty string whatever the pattern, which also keeps it away from
    // the month tables.
    if (!value.isValid()) return QString();
    // A date of codes is written from its fields, with no local date and time to build.
    const auto p = analysed(pattern);
    if (!p->text && !pattern.isEmpty() && p->date && p->named == Named::None)
        return formatDateTime(value, QTime(0, 0), p->dateTokens);
    return formatValue(date(QDateTime(value, QTime(0, 0))), pattern);
}

QString Format(const QDateTime& value, const QString& pattern)
{
    if (!value.isValid()) return QString();
    return formatValue(date(value), pattern);
}

QString Format(const QTime& value, const QString& pattern)
{
    if (!value.isValid()) return QString();
    // The time rides on the zero date, so the general form shows it without a date and a number
    // pattern shows the fraction of the day: 06:00 through "0.00" gives "0,25".
    return formatValue(date(QDateTime(kZeroDate, value)), pattern);
}

QString Format(const QString& value, const QString& pattern)
{
    // A text pattern takes the value as it stands, before any reading as a number: "007" through
    // "@@@@" keeps its zeros and gives " 007".
    if (analysed(pattern)->text) return formatText(value, pattern);
    // The order of the two readings does not change a result: a number refuses '/', ':' and an
    // inner '-', and a date or time needs one of them. Text that is neither comes back unchanged.
    if (auto d = parseBrazilianNumber(value)) return formatValue(number(*d), pattern);
    if (auto dt = parseDateText(value)) return formatValue(date(*dt), pattern);
    return value;
}
