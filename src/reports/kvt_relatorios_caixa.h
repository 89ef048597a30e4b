#pragma once
// What the shift cash reports share: Enter moving on (a start list also choosing its end list),
// and the page header's line with the company and the page number.

#include <QString>
#include <functional>

class QComboBox;
class QWidget;

namespace kvt::reports {

// A KeyPress handler: Enter moves to `proximo`.
std::function<void(int&)> EnterVaiPara(QWidget* proximo);
// Enter in a start list: the end list takes the same entry and the focus.
void EnterCopiaLista(int& keyAscii, QComboBox* inicial, QComboBox* final);
// "| <company>   ...   Página, 001 |", 80 columns.
QString LinhaEmpresaPagina(int pagina);

}  // namespace kvt::reports
