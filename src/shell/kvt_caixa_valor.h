#pragma once
// The amount boxes of every screen (payables, settlement, payroll, Mapa Resumo, the sale screens):
// one reading of what the user typed, so that a text that is not one amount in the box's form is
// told with the field's own message and never saved as some other amount.

#include "platform/typed_amount.h"

#include <QString>
#include <optional>

class QLineEdit;
class QWidget;

namespace kvt::shell {

// The amount a box holds (kvt::parseTypedAmount): the Brazilian form, `casas` places as the box's
// format shows them, negative only where `negativo`. nullopt when the text is not one amount.
std::optional<kvt::Currency> ValorDaCaixa(const QLineEdit* caixa, int casas = 2, bool negativo = false);

// The LostFocus of an amount box: the box shows its amount again in `formato` ("###,##0.00") and
// answers true; a text that is not one amount stays as typed, `mensagem` is shown (information
// icon, `titulo`), the box takes the focus back with its text selected, and the answer is false.
bool ConfereCaixaValor(QLineEdit* caixa, const QString& formato, const QString& mensagem,
                       const QString& titulo = QStringLiteral("Atenção!"), int casas = 2, bool negativo = false);

// The amount shown in the box in `formato`, whole whatever the box's length limit for typing.
void MostraValorNaCaixa(QLineEdit* caixa, const kvt::Currency& valor, const QString& formato);

// The LostFocus of a box whose check runs on saving: the box shows its amount again in `formato`;
// a text that is not one amount stays as typed, for the check to refuse. The amount, or nullopt.
std::optional<kvt::Currency> FormataCaixaValor(QLineEdit* caixa, const QString& formato, int casas = 2,
                                               bool negativo = false);

// A key typed into an amount box (KeyPress): control keys (backspace, Ctrl+A, Ctrl+C ...) pass;
// a point is typed as the decimal comma; a character passes only when the box's text with it in
// place of the selection still begins an amount of the box's form (digits with their thousands
// dots, one comma, at most `casas` places, a "-" first only where `negativo`). Otherwise the key
// is taken (keyAscii 0). The point as PontoNaCaixaValor takes it.
void TeclaNaCaixaValor(QLineEdit* caixa, int& keyAscii, int casas = 2, bool negativo = false);

// A point typed into an amount box is the decimal comma (the numeric keypad's): keyAscii becomes
// ','. Where a digit beyond the box's `casas` places, a comma or a point then follows that comma,
// the point was a thousands dot and becomes one in the box, so "123.456,78" typed is that amount;
// a comma typed as a comma is never taken for a dot.
void PontoNaCaixaValor(QLineEdit* caixa, int& keyAscii, int casas = 2);

// A field a check refused takes the focus back with its whole text selected, so that what is
// typed next replaces the refused text instead of being added to it.
void FocoNoCampoRecusado(QWidget* campo);
// A check's refusal: `mensagem` told (information icon, `titulo`), then the field's focus back as
// above. Answers false, for `return RecusaCampo(...)`.
bool RecusaCampo(const QString& mensagem, QWidget* campo, const QString& titulo = QStringLiteral("Atenção!"));

// The box is never narrower than `maior`, the longest text it holds, so nothing typed is clipped.
void LarguraDoTexto(QLineEdit* caixa, const QString& maior);
// An amount box without a length of its own: wide enough for the largest amount a box takes.
void LarguraDoValor(QLineEdit* caixa);
// The same for a text of `letras` capital letters.
void LarguraDeLetras(QLineEdit* caixa, int letras);

}  // namespace kvt::shell
