#pragma once
// The barcode lookup of the shop till: the active products whose barcode equals the typed code,
// with a stock row of the current company, a group and a subgroup. Answers in gString the picked
// product's code followed by "|@|", or empty when nothing is picked.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::convenience {

class ConsultaProdutoCodigoBarra : public QDialog {
    Q_OBJECT
public:
    explicit ConsultaProdutoCodigoBarra(QWidget* parent = nullptr);

    QLineEdit* txt_condicao;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;
    QTableWidget* MSFlexGrid;

    // Runs the search for the code field's text (its lost focus).
    void BuscaProduto();
    void RetornaProduto();

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void txt_condicao_GotFocus();
    void txt_condicao_KeyPress(int& keyAscii);
    void txt_condicao_LostFocus();
    void cmd_ok_Click();
    void cmd_sair_Click();
    void MSFlexGrid_DblClick();
    void MSFlexGrid_KeyPress(int& keyAscii);
    void MSFlexGrid_KeyDown(int& keyCode, int shift);

private:
    bool ativada_ = false;
};

}  // namespace kvt::convenience
