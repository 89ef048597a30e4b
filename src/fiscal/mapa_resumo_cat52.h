#pragma once
// Mapa Resumo sheets built from the daily CAT52 files of an ECF (Ato COTEPE/ICMS 17/04 layout):
// for each day of a range, the ECF, its grand totalizer, the Redução Z and the partial
// totalizers of that day's file become one sheet, unless the ECF already has one for that date.

#include "records/cMapaResumo.h"

#include <QDate>
#include <QString>

namespace kvt::fiscal {

// The three characters that stand for a day in a CAT52 file name: day, month and the last two
// digits of the year, each as one alphanumeric digit (05/10/2016 -> "5AG").
QString CodigoDiaCat52(const QDate& dia);

// Asks for the first and last date and for one file of the series, then reads the file of every
// day of the range and inserts its sheet through `mapa` (the entry screen's object, left on the
// last sheet it found or wrote). Answers how many sheets were inserted. A day without its file
// or a file it cannot read ends the run with its message; the sheets inserted before stay.
int ZzLoopGravaMapaResumoCat52(cMapaResumo& mapa);

}  // namespace kvt::fiscal
