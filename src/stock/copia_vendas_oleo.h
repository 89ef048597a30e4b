#pragma once
// The copy of a date and period's till sales into the sundry-sale lines, per attendant, product
// and sub-stock: the fiscal-coupon items (fuel excluded) on island 1, cash type 2, with their
// sub-stock replenishments; or the shop's sale lines on island 1, cash type 1, sub-stock 2. It
// moves no stock and no cash entry. What a copy booked is kept, so a copy run again books only
// what was sold (or cancelled) since.

#include "stock/lancamento_oleo.h"

#include <QDate>
#include <vector>

namespace kvt::stock {

enum class OrigemCopiaOleo { Ecf = 1, Conveniencia = 2 };

struct ResultadoCopiaOleo {
    bool ok = false;            // the copy's transaction was committed
    int linhas = 0;             // lines written or added to
    std::vector<AvisoOleo> avisos;   // the rows refused, to be shown afterwards
};

// The copy in one transaction; a row the database refuses is told and left out, the others are
// copied.
ResultadoCopiaOleo CopiaVendasOleo(OrigemCopiaOleo origem, const QDate& data, int periodo);

}  // namespace kvt::stock
