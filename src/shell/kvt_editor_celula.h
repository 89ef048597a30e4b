#pragma once
// The editor over a grid cell of the cancellation screens (and of the grids whose cells are typed): a line edit laid over the one editable
// column's cell. A double click or Enter opens it showing "X" for a cancelled row and a blank for
// a normal one, all selected; a printable character typed on the cell opens it showing that
// character. Enter in it goes back to the grid, Esc closes it unapplied; when it loses the focus
// the screen applies its state. It follows its cell when the grid scrolls.
//
// And the rule of the item dialogs, which mark the one item to cancel.

#include <QObject>
#include <QString>

class QLineEdit;
class QTableWidget;

namespace kvt::shell {

class EditorCelula : public QObject {
public:
    // `editor` is made a child of the grid's viewport; `coluna` is the editable column.
    EditorCelula(QTableWidget* grade, QLineEdit* editor, int coluna, int maximo = 9);

    int coluna() const { return coluna_; }
    bool aberto() const { return aberto_; }
    int linha() const { return linha_; }
    // Opens over the cell of the row: `marcada` the row's state shown as "X" or a blank; a typed
    // character `tecla` is shown instead.
    void abre(int linha, bool marcada, QChar tecla = {});
    // What the grid's KeyPress does with the key on the editable column: Enter or a printable
    // character opens the editor over the current row (`marcada` its state), Esc closes it. True
    // when the key was used (it is then swallowed).
    bool teclaDaGrade(int& k, bool marcada);
    // The editor's own KeyPress: Enter back to the grid, Esc closes.
    void teclaDoEditor(int& k);
    // The state typed: "X" in either case.
    bool marcaEscolhida() const;

    // Typed text, on a grid of several typed columns: opens over the cell of `linha` and `coluna`
    // showing `texto`, all selected; a typed character `tecla` is shown instead, the caret after it.
    void abreTexto(int linha, int coluna, const QString& texto, QChar tecla = {});
    // The column of the cell it is open over (the editable column, or the one abreTexto gave).
    int colunaAberta() const { return colunaAberta_; }
    // Hides it; the cell of its row gets `texto` (none: unchanged).
    void fecha(const QString& texto = {});
    // After an application: the grid's same column of the next row (the last row stays).
    void proximaLinha();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void posiciona();
    QTableWidget* grade_;
    QLineEdit* editor_;
    int coluna_;
    int maximo_;
    int linha_ = -1;
    int colunaAberta_ = -1;
    bool aberto_ = false;
};

// The mark of the item dialogs (one item to cancel at a time), applied to a row: `marca` the
// state chosen, `jaCancelado` the row's line as it was read, `ordem` its item, `marcada` the item
// marked so far (0: none; changed here). Shows the refusals; answers the cell's text.
QString AplicaMarcaItem(bool marca, bool jaCancelado, int ordem, int& marcada);

}  // namespace kvt::shell
