#pragma once
// Texts of the device libraries' arguments and answers: fixed-width digits, implied decimals,
// answer buffers overwritten in place.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace kvt::devices::simtext {

// Writes an answer over the caller's buffer from its first character; the rest of the buffer
// stays as it was (a longer answer than the buffer replaces it whole).
void fill(QString& buffer, const QString& answer);
// Zero-padded digits of a whole number.
QString digits(qint64 value, int width);
// An amount as digits with two implied decimals ("00000000001050" for 10,50), cut to width.
QString cents(Currency value, int width);
// "000000010" with `decimals` implied decimals, or a text with a comma ("0,10", "1.234,56").
std::optional<Currency> decimalText(const QString& text, int decimals);
// "dd/mm/yyyy", "dd/mm/yy", "ddmmyyyy" or "ddmmyy".
QDate dateText(const QString& text);
// "hh:mm:ss" or "hhmmss".
QTime timeText(const QString& text);

// A key of a settings-form file read whole (the profile routines keep 254 characters, and a
// reply's parameter may be longer): section and key without regard to case, first match wins.
QString iniValue(const QString& localFile, const QString& section, const QString& key);

}  // namespace kvt::devices::simtext
