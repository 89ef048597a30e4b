#pragma once
// The date boxes typed without their slashes (the cash, card, cheque, stock and pump screens):
// on entry the slashes go and the day and month are selected, at most eight digits are typed, and
// on leaving the text is written dd/mm/yyyy again. The box's own length is never lowered, so a
// date the screen shows in it while it has the focus (after Novo, Cancelar or a record read) is
// never cut to a two-digit year; and a box is read only when it holds a whole date.

#include <QDate>
#include <QString>

class QLineEdit;

namespace kvt::shell {

// GotFocus: the box shows its digits ("16122026") with the first four selected.
void EntraNaCaixaData(QLineEdit* caixa);
// LostFocus: the box shows dd/mm/yyyy (FormataData); a text that is no date stays as typed, for
// the check before the save to refuse.
void SaiDaCaixaData(QLineEdit* caixa);
// The box's date: "dd/mm/yyyy", or the digits being typed as the box will show them on leaving
// (FormataData), a real day; anything else (a two-digit year, a part of a date) is no date.
QDate DataDaCaixa(const QLineEdit* caixa);
QDate DataDoTextoDaCaixa(const QString& texto);

}  // namespace kvt::shell
