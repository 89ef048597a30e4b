#pragma once
// What a clerk reads in a grid: every head and every value whole, the head drawn in bold as it is
// for the chosen cell's column.

#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace kvt::test {

// The heads and cell texts of `grade` that its columns or its heading row cut; empty when all
// show whole.
QStringList textosCortados(const QTableWidget* grade);
// True when the list's box cuts the choice it shows.
bool escolhaCortada(const QComboBox* lista);
// True when the box, at its present width, cuts `texto` (by default the text it holds).
bool textoCortado(const QLineEdit* caixa, const QString& texto);
bool textoCortado(const QLineEdit* caixa);

}  // namespace kvt::test
