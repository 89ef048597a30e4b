#pragma once
// "Consulta Cheques (Avulso)": the lookup of the cheque register by one condition and one
// situation; the chosen cheque goes back in gString as its date of issue and number.

#include "platform/db/recordset.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kvt::payables {

class consulta_cheque_folha : public QDialog {
    Q_OBJECT
public:
    explicit consulta_cheque_folha(QWidget* parent = nullptr);

    QGroupBox* fra_selecao;
    QComboBox* cbo_campo;
    QComboBox* cbo_operador;
    QLineEdit* txt_condicao;
    QRadioButton* opt_aberto;
    QRadioButton* opt_baixado;
    QRadioButton* opt_cancelado;
    QRadioButton* opt_todos;
    QTableWidget* grid_consulta;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void cbo_campo_KeyPress(int& keyAscii);
    void cbo_operador_KeyPress(int& keyAscii);
    void txt_condicao_KeyPress(int& keyAscii);
    void txt_condicao_GotFocus();
    void cmd_ok_Click();
    void cmd_sair_Click();
    void grid_consulta_DblClick();
    void grid_consulta_KeyPress(int& keyAscii);

private:
    void ConfiguraGrid();
    bool ExecutaPesquisa();
    void RetornaSelecao();
    bool ativada_ = false;
};

}  // namespace kvt::payables
