#pragma once
// What a clerk reads in a grid: every head and every value whole, the head drawn in bold as it is
// for the chosen cell's column.

#include <QStringList>

class QComboBox;
class QTableWidget;

namespace kvt::test {

// The heads and cell texts of `grade` that its columns or its heading row cut; empty when all
// show whole.
QStringList textosCortados(const QTableWidget* grade);
// True when the list's box cuts the choice it shows.
bool escolhaCortada(const QComboBox* lista);

}  // namespace kvt::test
