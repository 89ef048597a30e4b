#pragma once
// The fields of a "CaixaPista" call of the island-cash program, read before anything is done: a
// field that is not what it must be makes the call no call.

#include <QString>
#include <optional>

namespace kvt::cash {

// A whole number of a call's field; nullopt when the field is not one.
inline std::optional<int> NumeroDaChamada(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

}  // namespace kvt::cash
