#pragma once
// The item dialogs of the sale screens (a fiscal coupon's and a shop sale's): the sale's date and
// number over the grid of its items, the total of the items not cancelled beside "&Ok" and
// "&Sair", and the editor over the Situação cell where the item to cancel is marked.

#include "shell/kvt_tela_pesquisa.h"

#include <span>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::shell {

class EditorCelula;

// What tells the two dialogs apart.
struct DialogoItens {
    const char* rotuloData;     // the captions before the sale's date and number
    const char* rotuloNumero;
    int largura;                // the dialog's width
    bool titulosQuebram;        // headings centred and wrapped in their column (else each column as wide as its heading)
};

struct ControlesDialogoItens {
    QLabel* lblData = nullptr;
    QLabel* lblNumeroCupom = nullptr;
    QLabel* lbl_total = nullptr;
    QTableWidget* fgd_composicao_caixa = nullptr;
    QLineEdit* txt_celula = nullptr;
    QPushButton* cmd_ok = nullptr;
    QPushButton* cmd_sair = nullptr;
    EditorCelula* editor = nullptr;
};

// The grid's columns: "Ordem", "Código do Produto", "Nome do Produto", "Valor Unitário",
// "Quantidade", "Valor Total", "Situação", with the widths of the design.
std::span<const ColunaGrade> ColunasItens();
// The column of the item's state, where the editor opens.
inline constexpr int kColunaSituacao = 6;

// The controls made on `tela` and laid out.
ControlesDialogoItens MontaDialogoItens(QDialog* tela, const DialogoItens& dialogo);
// The same, given to the screen's members of those names; answers the cell editor.
template <class Tela>
EditorCelula* MontaTelaItens(Tela* tela, const DialogoItens& dialogo)
{
    const ControlesDialogoItens c = MontaDialogoItens(tela, dialogo);
    tela->lblData = c.lblData;
    tela->lblNumeroCupom = c.lblNumeroCupom;
    tela->lbl_total = c.lbl_total;
    tela->fgd_composicao_caixa = c.fgd_composicao_caixa;
    tela->txt_celula = c.txt_celula;
    tela->cmd_ok = c.cmd_ok;
    tela->cmd_sair = c.cmd_sair;
    return c.editor;
}

// The grid holding the items' texts (row after row, a text for each column), each column as wide
// as its texts and the first row's state current.
void PreencheGradeItens(QTableWidget* grade, int linhas, std::span<const QString> textos);

}  // namespace kvt::shell
