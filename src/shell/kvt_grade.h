#pragma once
// How the grids of the screens show their rows: a cell never wraps (an amount stays on one line,
// its column widened to the widest value when the set width is too small) and the heading row is
// as tall as its tallest wrapped heading, so no heading is cut.

class QTableWidget;

namespace kvt::shell {

// Once, when the grid is made.
void PreparaGrade(QTableWidget* grade);
// After the headings and widths are set and after each fill.
void AjustaGrade(QTableWidget* grade);
// The keypad's 2, 3, 8 and 9 walk the grid as Down, Page Down, Up and Page Up do, also with Num
// Lock on: true when the key of a KeyDown walked it (the key is then cancelled, and the screen
// swallows the digit its KeyPress gets next).
bool AndaGradePeloTeclado(QTableWidget* grade, int& keyCode);

}  // namespace kvt::shell
