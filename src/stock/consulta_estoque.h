#pragma once
// "Consulta de Estoque": one product's unit, prices and margin, group and tax rate, its quantity
// per sub-stock and in total, its last entry and its recent sundry sales, as a text panel. Reads
// only.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace kvt::stock {

class ConsultaEstoque : public QDialog {
    Q_OBJECT
public:
    explicit ConsultaEstoque(QWidget* parent = nullptr);

    QGroupBox* frmDados;
    QLineEdit* txt_produto;
    QComboBox* dtcboProduto;
    QTextEdit* txt_preview;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Unload(int& cancel);
    void Form_KeyDown(int& keyCode, int shift);
    void txt_produto_KeyPress(int& keyAscii);
    void txt_produto_LostFocus();
    void dtcboProduto_KeyPress(int& keyAscii);
    void dtcboProduto_LostFocus();
    void cmd_ok_Click();
    void cmd_sair_Click();

private:
    bool ConfereProduto(int codigo);
    void MontaPainel(int codigo);
};

}  // namespace kvt::stock
