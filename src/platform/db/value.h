#pragma once
// Values that cross the database boundary: bound parameters in, fields out.

#include "platform/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kvt::db {

// One bound parameter. Built implicitly from the types the system uses, so a call reads
// `con.ExecutaSQL(sql, {empresa, nome, valor, data})`. A null QDate binds NULL (the zero date).
class Param {
public:
    enum class Kind { Null, Int, Text, Money, Date, DateTime, Time, Bool, Double };

    Param() = default;
    Param(std::nullptr_t) {}
    Param(int v) : kind_(Kind::Int), v_(qlonglong(v)) {}
    Param(long v) : kind_(Kind::Int), v_(qlonglong(v)) {}
    Param(long long v) : kind_(Kind::Int), v_(qlonglong(v)) {}
    Param(unsigned v) : kind_(Kind::Int), v_(qlonglong(v)) {}
    Param(short v) : kind_(Kind::Int), v_(qlonglong(v)) {}
    Param(bool v) : kind_(Kind::Bool), v_(v) {}
    Param(double v) : kind_(Kind::Double), v_(v) {}
    Param(const QString& v) : kind_(Kind::Text), v_(v) {}
    Param(const char* v) : kind_(Kind::Text), v_(QString::fromUtf8(v)) {}
    Param(Currency v) : kind_(Kind::Money), v_(QVariant::fromValue(v)) {}
    Param(const QDate& v) : kind_(v.isValid() ? Kind::Date : Kind::Null), v_(v) {}
    Param(const QDateTime& v) : kind_(v.isValid() ? Kind::DateTime : Kind::Null), v_(v) {}
    Param(const QTime& v) : kind_(v.isValid() ? Kind::Time : Kind::Null), v_(v) {}

    Kind kind() const { return kind_; }
    const QVariant& value() const { return v_; }
    // A readable form for error texts and logs (never used to build SQL).
    QString display() const;

private:
    Kind kind_ = Kind::Null;
    QVariant v_;
};

using Params = std::vector<Param>;

// Reads ISO texts back ("2024-12-31", "2024-12-31 10:00:00", "2024-12-31T10:00:00").
QDate parseIsoDate(const QString& s);
QDateTime parseIsoDateTime(const QString& s);
QTime parseIsoTime(const QString& s);

// One field of a row, read without regard to the engine's storage: SQLite keeps dates as ISO
// text and amounts as REAL, PostgreSQL as DATE and NUMERIC; both read the same here.
class Field {
public:
    Field() = default;
    explicit Field(QVariant v) : v_(std::move(v)) {}

    bool isNull() const { return v_.isNull() || !v_.isValid(); }
    const QVariant& variant() const { return v_; }

    // The kinds the engines hand over most (SQLite's integers, reals and texts, PostgreSQL's dates)
    // are read inline: every field of every row of a walk comes through here.
    int toInt() const                // NULL and text that is not a number read 0
    {
        switch (tipo()) {
        case QMetaType::LongLong: return int(valor<qlonglong>());
        case QMetaType::Int: return valor<int>();
        default: return int(toInt64());
        }
    }
    qint64 toInt64() const;
    QString toString() const         // NULL reads ""; amounts in decimal-point form
    {
        return tipo() == QMetaType::QString ? valor<QString>() : textoDeOutro();
    }
    // The same, a text moved out of the field (left holding an empty one), for a reader that reads
    // each field once.
    QString takeString()
    {
        if (tipo() != QMetaType::QString) return textoDeOutro();
        // A variant that shares its value with another copy gives a copy (QVariant::data() would
        // detach; the text held inline is the field's own).
        if (v_.data_ptr().is_shared) return valor<QString>();
        return std::move(const_cast<QString&>(valor<QString>()));
    }
    Currency toCurrency() const      // rounded to four places at once
    {
        switch (tipo()) {
        case QMetaType::Double: return Currency::fromDouble(valor<double>());
        case QMetaType::LongLong: return Currency(valor<qlonglong>());
        default: return moedaDeOutro();
        }
    }
    double toDouble() const;
    bool toBool() const              // stored 0/1; any non-zero is true
    {
        switch (tipo()) {
        case QMetaType::LongLong: return valor<qlonglong>() != 0;
        case QMetaType::Int: return valor<int>() != 0;
        default: return logicoDeOutro();
        }
    }
    QDate toDate() const             // NULL, the zero date and unreadable text give a null QDate
    {
        switch (tipo()) {
        case QMetaType::QString: return parseIsoDate(valor<QString>());
        case QMetaType::QDate: return semDataZero(valor<QDate>());
        default: return dataDeOutro();
        }
    }
    QDateTime toDateTime() const;
    QTime toTime() const
    {
        switch (tipo()) {
        case QMetaType::QTime: return valor<QTime>();
        case QMetaType::QString: return parseIsoTime(valor<QString>());
        default: return horaDeOutro();
        }
    }

private:
    // The value's type, UnknownType when it holds none (NULL), read from the variant itself.
    int tipo() const
    {
        const QVariant::DataPtr& d = v_.data_ptr();
        return d.is_null ? int(QMetaType::UnknownType) : d.typeId();
    }
    template <class T> const T& valor() const { return *static_cast<const T*>(v_.constData()); }
    // The system's zero date (30/12/1899) is no date at all.
    static QDate semDataZero(QDate d) { return d == QDate::fromJulianDay(2415019) ? QDate() : d; }
    QString textoDeOutro() const;
    Currency moedaDeOutro() const;
    bool logicoDeOutro() const;
    QDate dataDeOutro() const;
    QTime horaDeOutro() const;

    QVariant v_;
};

// ISO texts used for binding and storing dates on both engines.
QString isoDate(const QDate& d);
QString isoDateTime(const QDateTime& dt);
QString isoTime(const QTime& t);

}  // namespace kvt::db
