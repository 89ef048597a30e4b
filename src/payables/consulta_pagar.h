#pragma once
// The twin lookups of the payables (`consulta_contas_pagar`) and of the settlements
// (`consulta_baixa_contas_pagar`): a condition on one column, the result in a grid, the chosen
// register number back in gString ("number|@|"). The last condition of each is saved.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::payables {

class consulta_pagar : public QDialog {
    Q_OBJECT
public:
    enum class Tipo { ContasPagar, BaixaPagar, MovimentoBancario };
    explicit consulta_pagar(Tipo tipo, QWidget* parent = nullptr);

    QGroupBox* fra_selecao;
    QComboBox* cbo_campo;
    QComboBox* cbo_operador;
    QLineEdit* txt_condicao;
    QTableWidget* grid_consulta;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;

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
    void grid_consulta_DblClick();
    void grid_consulta_KeyPress(int& keyAscii);

private:
    void MontaGrade();
    // False when a part of the condition is missing (told, its control focused).
    bool Pesquisa();
    void Escolhe();
    Tipo tipo_;
    bool desativada_ = false;
};

class consulta_contas_pagar : public consulta_pagar {
    Q_OBJECT
public:
    explicit consulta_contas_pagar(QWidget* parent = nullptr) : consulta_pagar(Tipo::ContasPagar, parent) {}
};

class consulta_baixa_contas_pagar : public consulta_pagar {
    Q_OBJECT
public:
    explicit consulta_baixa_contas_pagar(QWidget* parent = nullptr) : consulta_pagar(Tipo::BaixaPagar, parent) {}
};

// Every company's bank movements by one condition; the chosen row's account, date and movement
// number back in gString ("conta|@|data|@|numero|@|").
class consulta_movimento_bancario : public consulta_pagar {
    Q_OBJECT
public:
    explicit consulta_movimento_bancario(QWidget* parent = nullptr) : consulta_pagar(Tipo::MovimentoBancario, parent) {}
};

}  // namespace kvt::payables
