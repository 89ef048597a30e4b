#pragma once
// "Consulta Movimento de Desconto Personalizado": the customers' price agreements by one
// condition on a rule column or on the customer's name, its last condition saved; the chosen
// rule's key back in gString as customer|@|product|@|.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::receivables {

class consulta_movimento_desconto_personalizado : public QDialog {
    Q_OBJECT
public:
    explicit consulta_movimento_desconto_personalizado(QWidget* parent = nullptr);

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
    void txt_condicao_KeyPress(int& keyAscii);
    void cmd_ok_Click();
    void cmd_sair_Click();
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_KeyPress(int& keyAscii);

private:
    void MontaGrid();
    bool ExecutaPesquisa();
    void RetornaSelecao();
    bool ativada_ = false;
};

}  // namespace kvt::receivables
