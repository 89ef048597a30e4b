/*
 * Works out payroll periods by calendar arithmetic alone; a date is first turned into its payroll
 * month.
 */
#include "common/periodo_folha.h"

namespace kvt {

PeriodoFolha PeriodoDaFolha(const QString& yyyymm)
{
    int mes = yyyymm.mid(4, 2).toInt();
    const int ano = yyyymm.left(4).toInt();
    if (mes == 13) mes = 11;
    else if (mes == 14) mes = 12;
    if (mes < 1 || mes > 12 || ano <= 0) return {};
    const QDate fim(ano, mes, 25);
    return {fim.addMonths(-1).addDays(1), fim};
}

PeriodoFolha PeriodoDaFolhaDaData(const QDate& data)
{
    if (!data.isValid()) return {};
    // Only year and month are used, so clipping is harmless: 31 January 2025 gives 28 February,
    // "202502".
    const QDate mes = data.day() > 25 ? data.addMonths(1) : data;
    return PeriodoDaFolha(QStringLiteral("%1%2").arg(mes.year(), 4, 10, QLatin1Char('0')).arg(mes.month(), 2, 10, QLatin1Char('0')));
}

}  // namespace kvt
