#pragma once
// "Consulta Movimento de Óleos/Diversos": the company's sundry-sale lines by one condition on any
// column, with the attendant's and the product's names. The chosen line answers in gString its
// date, period, island, sub-stock, product, typing order and attendant, each followed by "|@|"
// (no cash type); an empty row answers nothing.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::stock {

class consulta_movimento_oleo : public QDialog {
    Q_OBJECT
public:
    explicit consulta_movimento_oleo(QWidget* parent = nullptr);

    QGroupBox* fra_selecao;
    QComboBox* cbo_campo;
    QComboBox* cbo_operador;
    QLineEdit* txt_condicao;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;
    QTableWidget* MSFlexGrid1;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void cbo_campo_KeyPress(int& keyAscii);
    void cbo_operador_KeyPress(int& keyAscii);
    void txt_condicao_GotFocus();
    void txt_condicao_KeyPress(int& keyAscii);
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_KeyPress(int& keyAscii);
    void cmd_ok_Click();
    void cmd_sair_Click();

private:
    void Pesquisa();
    void Escolhe();
    bool ativada_ = false;
};

}  // namespace kvt::stock
