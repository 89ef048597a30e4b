#pragma once
// The forms the receivables screens show dates and amounts in.

#include "platform/currency.h"
#include "platform/format.h"

#include <QDate>
#include <QString>

namespace kvt::receivables {

inline QString DataTexto(const QDate& d) { return Format(d, QStringLiteral("dd/mm/yyyy")); }
// A note line's amounts on the settlement screen: "###,##0.00".
inline QString ValorTexto(kvt::Currency v) { return Format(v, QStringLiteral("###,##0.00")); }
// Totals of a listing or a question: "###,###,##0.00".
inline QString TotalTexto(kvt::Currency v) { return Format(v, QStringLiteral("###,###,##0.00")); }

}  // namespace kvt::receivables
