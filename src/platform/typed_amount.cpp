#include "platform/typed_amount.h"

namespace kvt {

namespace {
constexpr int64_t pow10(int n)
{
    int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}
}  // namespace

std::optional<Currency> parseTypedAmount(const QString& text, int decimals, bool negative)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return Currency();
    if (t.startsWith(u'+')) return std::nullopt;
    if (t.startsWith(u'-') && !negative) return std::nullopt;
    if (t.size() > 40) return std::nullopt;
    const auto v = Currency::parseBR(t);
    if (!v) return std::nullopt;
    if (v->raw() >= kMaxTyped || v->raw() <= -kMaxTyped) return std::nullopt;
    // parseBR keeps four places half-even; the box's places come from the text itself.
    const int comma = int(t.indexOf(u','));
    const int typedPlaces = comma < 0 ? 0 : int(t.size()) - comma - 1;
    const int places = decimals < 0 ? 0 : (decimals > 4 ? 4 : decimals);
    if (typedPlaces <= places) return v;
    // Round from the digits typed, so a fifth place never rounds twice.
    const QString digits = t.mid(comma + 1);
    const QString head = t.left(comma) + u',' + digits.left(places);
    const auto base = Currency::parseBR(head);
    if (!base) return std::nullopt;
    // Half away from zero: the first dropped digit alone decides.
    if (digits.at(places) < u'5') return base;
    const int64_t step = pow10(4 - places);
    const int64_t r = t.startsWith(u'-') ? base->raw() - step : base->raw() + step;
    if (r >= kMaxTyped || r <= -kMaxTyped) return std::nullopt;
    return Currency::fromRaw(r);
}

}  // namespace kvt
