#pragma once
// "Consulta Movimento de Cupom Fiscal": the company's coupon lines that meet one condition
// (field, operator, value) with the customer, product and employee names beside them; every
// activation lists the lines of the default date onward. The chosen line goes back in the
// parameter string: its date, coupon number, customer name, order and product code.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::fiscal_reports {

class consulta_movimento_cupom_fiscal : public QDialog {
    Q_OBJECT
public:
    explicit consulta_movimento_cupom_fiscal(QWidget* parent = nullptr);

    QGroupBox* fra_selecao;   // "S&elecionar por..."
    QComboBox* cbo_campo;
    QComboBox* cbo_operador;
    QLineEdit* txt_condicao;
    QTableWidget* TDBGrid1;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;

    void ExecutaPesquisa();

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    // F11 Ok, F6 Sair.
    void Form_KeyDown(int& keyCode, int shift);
    void cmd_ok_Click();
    void cmd_sair_Click();
    void cbo_campo_GotFocus();
    void cbo_campo_LostFocus();
    void cbo_operador_GotFocus();
    void txt_condicao_GotFocus();
    void cbo_campo_KeyPress(int& keyAscii);
    void cbo_operador_KeyPress(int& keyAscii);
    void txt_condicao_KeyPress(int& keyAscii);
    void TDBGrid1_DblClick();
    void TDBGrid1_KeyPress(int& keyAscii);

private:
    void MontaGrade();
    void Escolhe();
};

}  // namespace kvt::fiscal_reports
