#pragma once
// The product lookup `consulta_produto` ("Consulta de Produtos"): any column of the product
// register by one condition, the last condition of the screen offered again. Opened with gString
// "True|@|" it is the sale counters' view (active products only, no cost, margin, stock or
// commission); it answers in gString the chosen product's code followed by "|@|", or nothing.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::convenience {

class consulta_produto : public QDialog {
    Q_OBJECT
public:
    explicit consulta_produto(QWidget* parent = nullptr);

    QGroupBox* fra_selecao;
    QComboBox* cbo_campo;
    QComboBox* cbo_operador;
    QLineEdit* txt_condicao;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;
    QTableWidget* MSFlexGrid;

    bool ValidaCampos();
    bool balcao() const { return balcao_; }

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void cbo_campo_KeyPress(int& keyAscii);
    void cbo_operador_KeyPress(int& keyAscii);
    void txt_condicao_GotFocus();
    void txt_condicao_KeyPress(int& keyAscii);
    void cmd_ok_Click();
    void cmd_sair_Click();
    void MSFlexGrid_DblClick();
    void MSFlexGrid_KeyDown(int& keyCode, int shift);
    void MSFlexGrid_KeyPress(int& keyAscii);

private:
    void Pesquisa();
    void Escolhe();
    bool balcao_ = false;
    bool ativada_ = false;
    bool teclaDaGrade_ = false;
};

}  // namespace kvt::convenience
