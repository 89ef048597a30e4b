#pragma once
// The product grid of the product lookups (by any column, by barcode): the columns and headings,
// the one query that fills it (products with a stock row of the current company, a group and a
// subgroup, ordered by name) and the product of the current row.

#include "platform/db/value.h"

#include <QString>

class QTableWidget;

namespace kvt::db {
class Recordset;
}

namespace kvt::convenience {

// Headings and widths; `balcao`: the sale-counter view, without cost, margin, stock and commission.
void MontaGradeProdutos(QTableWidget* grade, bool balcao);
// The products whose row meets `condicao` (SQL on the columns of Produto, with its parameters);
// `soAtivos` leaves the inactive out.
kvt::db::Recordset BuscaProdutos(const QString& condicao, const kvt::db::Params& parametros, bool soAtivos);
// One grid row per product; "Sim"/"Não" for the commission, a null empty, everything else as read.
void PreencheGradeProdutos(QTableWidget* grade, const kvt::db::Recordset& rs);
// The code of the current row's product, 0 on no row or a code not above 0.
int ProdutoDaGrade(const QTableWidget* grade);

}  // namespace kvt::convenience
