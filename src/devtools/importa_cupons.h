#pragma once
// The one-off import of the fiscal coupons of another fiscal program's coupon-log database (the
// tables CuponsFiscais, PgtosPorDocumento, ItensPorCupom and ItensCadastrados of a SQLite file)
// into the coupon lines and items of the current company.

#include <QString>

namespace kvt::devtools {

// Payment code of a coupon from the smallest payment type of its payments (0: none).
int CodigoPagamento(int idTipo, bool temPagamento);
// Tax-rate code of a tax situation; 0 for a situation outside the table.
int CodigoAliquota(int situacaoTributaria);

// Copies the coupons numbered below 149339 that began on or after 01/07/2011. Each item's coupon
// line and coupon item are written together or not at all; every failure of an item is told
// and the import goes on with the next. False (with its message) when the source cannot be read.
bool ImportaCuponsFiscais(const QString& arquivoOrigem);

}  // namespace kvt::devtools
