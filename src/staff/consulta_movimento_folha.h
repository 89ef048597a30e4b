#pragma once
// "Consulta Movimento da Folha de Pagamento": the payroll lines of the current company that meet
// the accumulated conditions, with the employee's and the item's names; the chosen line goes back
// in gString as month "yyyymm", employee code and item code.

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::staff {

class consulta_movimento_folha : public QDialog {
    Q_OBJECT
public:
    explicit consulta_movimento_folha(QWidget* parent = nullptr);

    QGroupBox* frm_selecionar;
    QComboBox* cbo_campo;
    QComboBox* cbo_operador;
    QLineEdit* txt_condicao;
    QLineEdit* txt_pesquisa;
    QTableWidget* TDBGrid1;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void cbo_campo_KeyPress(int& keyAscii);
    void cbo_operador_KeyPress(int& keyAscii);
    void txt_condicao_GotFocus();
    void txt_condicao_KeyPress(int& keyAscii);
    void txt_pesquisa_GotFocus();
    void TDBGrid1_DblClick();
    void TDBGrid1_KeyPress(int& keyAscii);
    void cmd_ok_Click();
    void cmd_sair_Click();

private:
    void MontaGrade();
    void Escolhe();
    bool ativada_ = false;
};

}  // namespace kvt::staff
