#pragma once
// What the shift cash reports share: Enter moving on (a start list also choosing its end list),
// and the page header's line with the company and the page number.

#include <QString>
#include <array>
#include <functional>

class QComboBox;
class QDate;
class QLineEdit;
class QWidget;

namespace kvt::reports {

// A KeyPress handler: Enter moves to `proximo`.
std::function<void(int&)> EnterVaiPara(QWidget* proximo);
// Enter in a start list: the end list takes the same entry and the focus.
void EnterCopiaLista(int& keyAscii, QComboBox* inicial, QComboBox* final);
// "| <company>   ...   Página, 001 |", 80 columns.
QString LinhaEmpresaPagina(int pagina);

// The six fuels in the cash reports' order: the code as the record classes take it and the name
// of the report's line.
struct CombustivelCaixa {
    const char* codigo;
    const char* nome;
};
inline constexpr std::array<CombustivelCaixa, 6> kCombustiveisCaixa{{{"A", "ÁLCOOL    "},
                                                                    {"AA", "ÁLCOOL +  "},
                                                                    {"D", "DIESEL    "},
                                                                    {"DA", "DIESEL +  "},
                                                                    {"G", "GASOLINA  "},
                                                                    {"GA", "GASOLINA +"}}};
// The fuel's place in that list (the code trimmed); -1 for any other code.
int IndiceCombustivelCaixa(const QString& codigo);
// The user whose runs, like those of access level 4, move the dates on one day (setting
// CodigoUsuarioAvancaData of the company); 0 none.
int UsuarioAvancaData();
// After a run of such a user, the two date boxes move on one day from the run's dates; true when
// they did (the focus then goes to the print button).
bool AvancaDatasAposRodada(QLineEdit* inicial, QLineEdit* final, const QDate& deRodada, const QDate& ateRodada);
// The same with the setting already read (`usuarioAvancaData`, as UsuarioAvancaData answers).
bool AvancaDatasAposRodada(QLineEdit* inicial, QLineEdit* final, const QDate& deRodada, const QDate& ateRodada,
                           int usuarioAvancaData);

}  // namespace kvt::reports
