#pragma once
// The lookups of the received-cheque entry screens: the current company's cheques of one table
// by one condition (field, operator word, value), the last condition kept per screen; the chosen
// row's key goes back to the entry screen in the parameter string.
//   consulta_cheque (post-dated): issue date, period, movement type, order, account, cheque.
//   consulta_cheque_avista (at sight): date, period, movement type, order.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::cheques {

struct DefinicaoConsultaCheque;

class ConsultaChequeTela : public QDialog {
    Q_OBJECT
public:
    ConsultaChequeTela(const DefinicaoConsultaCheque& def, QWidget* parent);

    QGroupBox* fra_selecao;
    QComboBox* cbo_campo;
    QComboBox* cbo_operador;
    QLineEdit* txt_condicao;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;
    QTableWidget* MSFlexGrid1;

    void ExecutaPesquisa();

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    // F11 Ok, F6 Sair.
    void Form_KeyDown(int& keyCode, int shift);
    void cmd_ok_Click();
    void cmd_sair_Click();
    void cbo_campo_KeyPress(int& keyAscii);
    void cbo_operador_KeyPress(int& keyAscii);
    void txt_condicao_GotFocus();
    void txt_condicao_KeyPress(int& keyAscii);
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_KeyPress(int& keyAscii);

private:
    void MontaGrid();
    void RetornaRegistro();
    const DefinicaoConsultaCheque& def_;
    bool ativada_ = false;
    bool retornando_ = false;
};

class consulta_cheque : public ConsultaChequeTela {
    Q_OBJECT
public:
    explicit consulta_cheque(QWidget* parent = nullptr);
};

class consulta_cheque_avista : public ConsultaChequeTela {
    Q_OBJECT
public:
    explicit consulta_cheque_avista(QWidget* parent = nullptr);
};

}  // namespace kvt::cheques
