#pragma once
// The day sheet of the Mapa Resumo ("MAPA RESUMO E.C.F. ... - MR"): the sheet shown on the entry
// screen, or all the sheets of its day totalled on one landscape legal page, drawn straight on the
// printer in centimetres, with the reconciliation against the coupon records under the company
// setting MapaResumoConferencia.

#include "records/cMapaResumo.h"

#include <QString>

class QWidget;

namespace kvt::fiscal {

// Prints from the sheet `mapa` holds (the one shown): asks for the printer, the difference line and
// the whole day where the day has several sheets, draws and sends the page, and writes the audit
// record with the totals. `textoData` is the text of the entry screen's date field and
// `ecfNumero` the number in its ECF field. Leaves `mapa` on the last sheet printed; the caller
// shows its own sheet again afterwards. False when nothing was printed (a margin setting
// missing or not a number, or the printer failed).
bool ImprimeMapaResumoDia(QWidget* tela, cMapaResumo& mapa, const QString& textoData, int ecfNumero);

}  // namespace kvt::fiscal
