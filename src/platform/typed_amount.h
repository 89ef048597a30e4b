#pragma once
// What an amount box holds, read the one way every amount box of the program reads it.

#include "platform/currency.h"

#include <QString>
#include <optional>

namespace kvt {

// The largest magnitude a box takes, ten integer digits: what every amount column and the
// system's ten-digit SQL form hold.
inline constexpr int64_t kMaxTyped = int64_t(10000000000LL) * Currency::Scale;

// The Brazilian form ("1.234,56", "1234,5", "12", ",5"), blanks around ignored, an empty box 0, a
// "-" first only where the box takes negative amounts. Places beyond the box's `decimals` are
// rounded half away from zero, as the box's format then shows them ("10,999" in a box of two
// places is 11,00). nullopt when the text is not one such amount ("12,3,5", "abc12", "1.23") or
// when its magnitude reaches kMaxTyped.
std::optional<Currency> parseTypedAmount(const QString& text, int decimals, bool negative = false);

}  // namespace kvt
