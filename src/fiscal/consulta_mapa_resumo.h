#pragma once
// Lookup of the Mapa Resumo sheets of the current company by one condition; the chosen sheet's
// key goes back to the entry screen in the parameter string: date, number and ECF number.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::fiscal {

class consulta_mapa_resumo : public QDialog {
    Q_OBJECT
public:
    explicit consulta_mapa_resumo(QWidget* parent = nullptr);

    QGroupBox* fra_selecao;
    QComboBox* cbo_campo;
    QComboBox* cbo_operador;
    QLineEdit* txt_condicao;
    QTableWidget* grid_consulta;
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
    void cbo_campo_KeyPress(int& keyAscii);
    void cbo_operador_KeyPress(int& keyAscii);
    void txt_condicao_KeyPress(int& keyAscii);
    void grid_consulta_DblClick();
    void grid_consulta_KeyPress(int& keyAscii);

private:
    void MontaGrade();
    void Escolhe();
    bool ativada_ = false;
};

}  // namespace kvt::fiscal
