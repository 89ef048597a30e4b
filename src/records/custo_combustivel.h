#pragma once
// The cost of the fuel a table of movements holds, by fuel: what the pump movement (litres sold)
// and the calibrations (litres given back) share.

#include "platform/currency.h"
#include "platform/db/conexao.h"

#include <QDate>
#include <QMap>
#include <QString>

namespace kvt::records {

// Each fuel's (code trimmed) sum of the rows' litres (`quantidade`, a column of `tabela`) at
// their cost price, for the company's rows in the dates, periods and islands; `condicao`, when
// given, is more of the WHERE clause (columns named with the table, its values in `params`).
QMap<QString, kvt::Currency> CustoPorCombustivel(kvt::db::cConexao& con, const QString& tabela, const QString& quantidade,
                                                 int empresa, const QDate& dataInicial, const QDate& dataFinal,
                                                 int periodoInicial, int periodoFinal, int ilhaInicial, int ilhaFinal,
                                                 const QString& condicao,
                                                 const kvt::db::Params& params);

}  // namespace kvt::records
