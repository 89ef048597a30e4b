#pragma once
// The payroll period: absences, shortages and staff vouchers count for month mm from the 26th of
// the previous month to the 25th of mm (the payroll, the cash-desk month totals, the shortage
// report).

#include <QDate>
#include <QString>

namespace kvt {

struct PeriodoFolha {
    QDate inicio;
    QDate fim;
};
// The period of the payroll month "yyyymm"; months 13 and 14 (the two instalments of the 13th
// salary) take those of November and December. Both dates null for a month that is not one.
PeriodoFolha PeriodoDaFolha(const QString& yyyymm);
// The period that holds the date (the 26th opens the next month's).
PeriodoFolha PeriodoDaFolhaDaData(const QDate& data);

}  // namespace kvt
