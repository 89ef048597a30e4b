#pragma once
// The clerk on the calendar of a date box: the days of the month it shows picked on its day
// buttons, in turn (two mark a period), then Sair.

#include <initializer_list>

class QDialog;

namespace kvt::test {

void escolheDias(QDialog* calendario, std::initializer_list<int> dias);

}  // namespace kvt::test
