#pragma once
// The system's Format: numbers and dates always in the Brazilian form, whatever the machine's
// locale (decimal comma, thousands dot, dd/mm/yyyy, pt_BR month and weekday names).
//
// Number patterns are written as the system writes them, in the neutral notation: "0" and "#"
// digit placeholders, "," thousands, "." decimal point, "%" (value times 100), up to three
// sections "positive;negative;zero" (a value printed by the negative section loses its sign: the
// section writes its own "-" or parentheses). Any other character is kept; "\x" and "quoted text"
// are kept as written. Rounding is half away from zero to the decimals of the pattern, on the
// exact decimal digits of the value.
//
// Date patterns: d dd ddd dddd ddddd dddddd, w ww, m mm mmm mmmm, q, y yy yyyy, h hh, n nn, s ss,
// ttttt, c, AM/PM am/pm A/P a/p AMPM; "m"/"mm" right after h/hh or right before s/ss are minutes;
// letters without regard to case ("dd/MM/yyyy", "HH:mm:ss").
//
// Text patterns: "@" (a character or a blank), "&" (a character or nothing), "<" lower case,
// ">" upper case, "!" fill from the left; "@@@.@@@.@@@-@@".
//
// Named formats: "General Number", "Currency", "Fixed", "Standard", "Percent", "General Date",
// "Long Date", "Medium Date", "Short Date", "Long Time", "Medium Time", "Short Time".
//
// A number given a date pattern is read as a day count from 30/12/1899 and a date given a number
// pattern as that count, as the system's Format does. A null date formats as an empty text.

#include "platform/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

QString Format(kvt::Currency value, const QString& pattern = QString());
QString Format(int value, const QString& pattern = QString());
QString Format(long value, const QString& pattern = QString());
QString Format(long long value, const QString& pattern = QString());
QString Format(unsigned value, const QString& pattern = QString());
// Formatted by the value's own decimal digits (15 significant), so 2.345 rounds to "2,35".
QString Format(double value, const QString& pattern = QString());
QString Format(const QDate& value, const QString& pattern = QString());
QString Format(const QDateTime& value, const QString& pattern = QString());
// A time alone stands on the zero date 30/12/1899.
QString Format(const QTime& value, const QString& pattern = QString());
// A number in the Brazilian form ("1.234,56", "-5", "0,5") is formatted as a number, a date or
// time text ("31/12/2024", "31/12/2024 10:30:00", "10:30", "2024-12-31") as a date; any other text
// comes back as it is, except under a text pattern.
QString Format(const QString& value, const QString& pattern = QString());
inline QString Format(const char* value, const QString& pattern = QString())
{
    return Format(QString::fromUtf8(value), pattern);
}
