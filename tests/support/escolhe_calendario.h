#pragma once
// The clerk at the calendar a date button opened: picks days of the month it shows on its day
// buttons (none, one, or the two ends of a period), then leaves it.

#include <QDialog>
#include <initializer_list>

namespace kvt::test {

void escolheDias(QDialog* calendario, std::initializer_list<int> dias);

}  // namespace kvt::test
