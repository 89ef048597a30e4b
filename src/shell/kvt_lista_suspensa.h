#pragma once
// A list that drops down when it takes the focus, and Enter on it.

class QComboBox;

namespace kvt::shell {

// Drops the list down (a list shown, with entries, not already open).
void AbreLista(QComboBox* lista);
// Enter on the list: true, the key swallowed, and the entry marked in the open list taken (the
// list closed) before the caller moves on.
bool EnterNaLista(QComboBox* lista, int& keyAscii);

}  // namespace kvt::shell
