#pragma once
// A list that drops down when it takes the focus, and Enter on it.

class QComboBox;
class QLineEdit;
class QWidget;

namespace kvt::shell {

// Drops the list down (a list shown, with entries, not already open).
void AbreLista(QComboBox* lista);
// Enter on the list: true, the key swallowed, and the entry marked in the open list taken (the
// list closed) before the caller moves on.
bool EnterNaLista(QComboBox* lista, int& keyAscii);

// A closing's payment list: an amount typed on it (a digit, "," or ".") is the amount received,
// never a choice of payment form. The focus goes on to the amount box (its GotFocus selects what
// it holds) and the key is typed there; true when the key was such a character (swallowed).
bool ValorDigitadoNaLista(int& keyAscii, QLineEdit* valor);
// The boxes of a closing frame show plainly which of them has the focus.
void MostraFocoDoQuadro(QWidget* quadro);

}  // namespace kvt::shell
