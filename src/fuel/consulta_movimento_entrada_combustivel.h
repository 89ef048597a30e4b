#pragma once
// "Consulta Movimento de Entrada de Combustível": the deliveries of the company by one condition,
// the chosen one handed back in gString (date, fuel, invoice number, order number). The user
// "L.M.C." looks in the LMC set.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::fuel {

class consulta_movimento_entrada_combustivel : public QDialog {
    Q_OBJECT
public:
    explicit consulta_movimento_entrada_combustivel(QWidget* parent = nullptr);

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
    void Form_Deactivate();
    void Form_KeyDown(int& keyCode, int shift);
    void cbo_campo_KeyPress(int& keyAscii);
    void cbo_operador_KeyPress(int& keyAscii);
    void txt_condicao_KeyPress(int& keyAscii);
    void txt_condicao_GotFocus();
    void cmd_ok_Click();
    void cmd_sair_Click();
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_KeyPress(int& keyAscii);

private:
    bool Pesquisa();
    void Escolhe();
    QString tabela_;
    bool desativada_ = false;
};

}  // namespace kvt::fuel
