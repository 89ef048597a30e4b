#include "platform/db/value.h"

#include <cmath>

namespace kvt::db {

QString isoDate(const QDate& d)
{
    if (!d.isValid()) return QString();
    int ano = 0, mes = 0, dia = 0;
    d.getDate(&ano, &mes, &dia);
    // Every bound date goes through here: written digit by digit, the years of four digits.
    if (ano < 1 || ano > 9999) return d.toString(QStringLiteral("yyyy-MM-dd"));
    const char16_t texto[10] = {char16_t(u'0' + ano / 1000),     char16_t(u'0' + ano / 100 % 10), char16_t(u'0' + ano / 10 % 10),
                                char16_t(u'0' + ano % 10),       u'-',
                                char16_t(u'0' + mes / 10),       char16_t(u'0' + mes % 10),       u'-',
                                char16_t(u'0' + dia / 10),       char16_t(u'0' + dia % 10)};
    return QString(reinterpret_cast<const QChar*>(texto), 10);
}

QString isoDateTime(const QDateTime& dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString isoTime(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString(); }

namespace {

// "yyyy-mm-dd" read digit by digit: every date of a listing or a record goes through here, and the
// general date parser costs more than the rest of the row.
bool leIso(const QString& s, QDate& d)
{
    const auto digito = [&](int i) { return s[i] >= u'0' && s[i] <= u'9' ? int(s[i].unicode() - u'0') : -1; };
    int n[8];
    static constexpr int pos[8] = {0, 1, 2, 3, 5, 6, 8, 9};
    for (int i = 0; i < 8; ++i)
        if ((n[i] = digito(pos[i])) < 0) return false;
    if (s[4] != u'-' || s[7] != u'-') return false;
    const int ano = n[0] * 1000 + n[1] * 100 + n[2] * 10 + n[3], mes = n[4] * 10 + n[5], dia = n[6] * 10 + n[7];
    // The Gregorian calendar QDate keeps, without its general constructor: parts that name no day
    // (the year 0 among them) give the invalid date it gives.
    static constexpr int diasDoMes[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    if (ano == 0 || mes < 1 || mes > 12 || dia < 1 || dia > diasDoMes[mes - 1] + (mes == 2 && bissexto)) {
        d = QDate();
        return true;
    }
    const int a = (14 - mes) / 12, y = ano + 4800 - a, m = mes + 12 * a - 3;
    d = QDate::fromJulianDay(dia + (153 * m + 2) / 5 + 365 * qint64(y) + y / 4 - y / 100 + y / 400 - 32045);
    return true;
}

// "hh:mm:ss" or "hh:mm" from `inicio`, read digit by digit as the dates are; false when the text
// is not in that form (the general parser then decides).
bool leHora(const QString& s, qsizetype inicio, QTime& t)
{
    const auto par = [&](qsizetype i) {
        if (i + 1 >= s.size()) return -1;
        const QChar a = s[i], b = s[i + 1];
        if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return -1;
        return int(a.unicode() - u'0') * 10 + int(b.unicode() - u'0');
    };
    const int h = par(inicio), m = par(inicio + 3);
    if (h < 0 || m < 0 || s[inicio + 2] != u':') return false;
    int sec = 0;
    if (inicio + 5 < s.size() && s[inicio + 5] == u':') {
        if ((sec = par(inicio + 6)) < 0) return false;
    }
    if (h > 23 || m > 59 || sec > 59) return false;
    t = QTime::fromMSecsSinceStartOfDay(((h * 60 + m) * 60 + sec) * 1000);
    return true;
}

}  // namespace

QDate parseIsoDate(const QString& s)
{
    if (s.size() < 10) return {};
    QDate d;
    if (!leIso(s, d)) d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    // The system's zero date is no date at all.
    return d == QDate::fromJulianDay(2415019) ? QDate() : d;
}

QDateTime parseIsoDateTime(const QString& s)
{
    if (s.size() < 10) return {};
    QDate d;
    if (!leIso(s, d)) d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) return {};
    QTime t(0, 0);
    if (s.size() >= 19 && !leHora(s, 11, t)) t = QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss"));
    if (!t.isValid()) t = QTime(0, 0);
    return QDateTime(d, t);
}

QTime parseIsoTime(const QString& s)
{
    // "1899-12-30 10:00:00" and "2024-01-01T10:00:00" carry the time after the date.
    const qsizetype inicio = s.size() >= 19 && (s[10] == u' ' || s[10] == u'T') ? 11 : 0;
    QTime r;
    if (leHora(s, inicio, r)) return r;
    const QString t = inicio ? s.mid(11, 8) : s;
    r = QTime::fromString(t.left(8), QStringLiteral("HH:mm:ss"));
    if (!r.isValid()) r = QTime::fromString(t.left(5), QStringLiteral("HH:mm"));
    return r;
}

QString Param::display() const
{
    switch (kind_) {
    case Kind::Null: return QStringLiteral("NULL");
    case Kind::Money: return v_.value<Currency>().toString();
    case Kind::Date: return isoDate(v_.toDate());
    case Kind::DateTime: return isoDateTime(v_.toDateTime());
    case Kind::Time: return isoTime(v_.toTime());
    case Kind::Text: return u'\'' + v_.toString() + u'\'';
    default: return v_.toString();
    }
}

qint64 Field::toInt64() const
{
    if (isNull()) return 0;
    switch (v_.typeId()) {
    case QMetaType::LongLong: return *static_cast<const qlonglong*>(v_.constData());
    case QMetaType::Int: return *static_cast<const int*>(v_.constData());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool: return v_.toLongLong();
    case QMetaType::Double: return qint64(std::llround(v_.toDouble()));
    default: break;
    }
    if (v_.canConvert<Currency>() && v_.typeId() == qMetaTypeId<Currency>())
        return v_.value<Currency>().toInt64();
    bool ok = false;
    qint64 n = v_.toString().trimmed().toLongLong(&ok);
    if (ok) return n;
    if (auto c = Currency::parse(v_.toString())) return c->toInt64();
    return 0;
}

// The kinds the inline readers leave: NULL, the other engine's storage, values set by hand.
QString Field::textoDeOutro() const
{
    if (isNull()) return QString();
    switch (v_.typeId()) {
    case QMetaType::QString: return *static_cast<const QString*>(v_.constData());
    case QMetaType::QDate: return isoDate(v_.toDate());
    case QMetaType::QDateTime: return isoDateTime(v_.toDateTime());
    case QMetaType::QTime: return isoTime(v_.toTime());
    case QMetaType::Double: return toCurrency().toPlainString();
    default: break;
    }
    if (v_.typeId() == qMetaTypeId<Currency>()) return v_.value<Currency>().toPlainString();
    return v_.toString();
}

Currency Field::moedaDeOutro() const
{
    if (isNull()) return Currency();
    if (v_.typeId() == qMetaTypeId<Currency>()) return v_.value<Currency>();
    switch (v_.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Bool: return Currency(v_.toLongLong());
    case QMetaType::Double: return Currency::fromDouble(v_.toDouble());
    default: break;
    }
    // PostgreSQL NUMERIC arrives as text ("1234.5600"); so does an SQLite NUMERIC that held text.
    if (auto c = Currency::parse(v_.toString())) return *c;
    return Currency();
}

double Field::toDouble() const
{
    if (isNull()) return 0.0;
    bool ok = false;
    double d = v_.toDouble(&ok);
    return ok ? d : 0.0;
}

bool Field::logicoDeOutro() const
{
    if (isNull()) return false;
    switch (v_.typeId()) {
    case QMetaType::Bool: return v_.toBool();
    // A number's text is never one of the words below.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double: return toInt64() != 0;
    default: break;
    }
    const QString s = v_.toString().trimmed().toLower();
    if (s == u"true" || s == u"t" || s == u"verdadeiro") return true;
    return toInt64() != 0;
}

QDate Field::dataDeOutro() const
{
    if (isNull()) return {};
    QDate d;
    if (v_.typeId() == QMetaType::QDate)
        d = v_.toDate();
    else if (v_.typeId() == QMetaType::QDateTime)
        d = v_.toDateTime().date();
    else if (v_.typeId() == QMetaType::QString)
        d = parseIsoDate(*static_cast<const QString*>(v_.constData()));
    else
        d = parseIsoDate(v_.toString());
    return semDataZero(d);
}

QDateTime Field::toDateTime() const
{
    if (isNull()) return {};
    if (v_.typeId() == QMetaType::QDateTime) return v_.toDateTime();
    if (v_.typeId() == QMetaType::QDate) return QDateTime(v_.toDate(), QTime(0, 0));
    return parseIsoDateTime(v_.toString());
}

QTime Field::horaDeOutro() const
{
    if (isNull()) return {};
    if (v_.typeId() == QMetaType::QTime) return v_.toTime();
    if (v_.typeId() == QMetaType::QDateTime) return v_.toDateTime().time();
    return parseIsoTime(v_.toString());
}

}  // namespace kvt::db
