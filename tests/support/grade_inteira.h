#pragma once
// What a clerk reads in a grid: every head and every value whole, the head drawn in bold as it is
// for the chosen cell's column.

#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace kvt::test {

// The heads and cell texts of `grade` that its columns or its heading row cut; empty when all
// show whole.
QStringList textosCortados(const QTableWidget* grade);
// True when the list's box cuts the choice it shows.
bool escolhaCortada(const QComboBox* lista);
// True when the box, at its present width, cuts `texto` (by default the text it holds).
bool textoCortado(const QLineEdit* caixa, const QString& texto);
bool textoCortado(const QLineEdit* caixa);
// The captions of `janela` a clerk cannot read whole at its present size: a label whose drawn text
// (its ink, which may pass its advance by a pixel) is wider than the label, a button narrower than
// its smallest size, a visible control outside the window.
QStringList rotulosCortados(const QWidget* janela);
// The width of every box and list of `janela`, by name: what a clerk sees move when a value shown
// beside them widens their row.
QStringList largurasDosCampos(const QWidget* janela);
// True when the window's title does not fit its title bar: the caption in bold, as window managers
// draw it, beside the icon and the three buttons of the bar.
bool tituloCortado(const QWidget* janela);

}  // namespace kvt::test
