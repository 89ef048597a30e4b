#pragma once
// The lookups of the shift cash compositions (`consulta_movimento_composicao_caixa`) and of the
// company cash book (`consulta_movimento_caixa`): one condition on a column of the table, the
// current company's rows in a grid, the chosen row's key back in gString — a composition line's
// date, shift, island, cash type and kind, or a cash-book entry's date and number. Only the
// cash-book lookup remembers its last condition. The shortage and expense lookups run the same way.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::cash {

class consulta_caixa : public QDialog {
    Q_OBJECT
public:
    enum class Tipo { Composicao, Caixa, FaltaCaixa, DespesaCaixa, Historico, ValeCaixa };
    explicit consulta_caixa(Tipo tipo, QWidget* parent = nullptr);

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
    // False when a part of the condition is missing (told, its control focused).
    bool Pesquisa();
    void Escolhe();
    Tipo tipo_;
    bool desativada_ = false;
    bool ativada_ = false;
};

class consulta_movimento_composicao_caixa : public consulta_caixa {
    Q_OBJECT
public:
    explicit consulta_movimento_composicao_caixa(QWidget* parent = nullptr) : consulta_caixa(Tipo::Composicao, parent) {}
};

class consulta_movimento_caixa : public consulta_caixa {
    Q_OBJECT
public:
    explicit consulta_movimento_caixa(QWidget* parent = nullptr) : consulta_caixa(Tipo::Caixa, parent) {}
};

// The lookups of the shortage and expense screens (Pesquisa there): a shortage's date, shift,
// employee and type letter, or an expense's number, back in gString.
class consulta_movimento_falta_caixa : public consulta_caixa {
    Q_OBJECT
public:
    explicit consulta_movimento_falta_caixa(QWidget* parent = nullptr) : consulta_caixa(Tipo::FaltaCaixa, parent) {}
};

class consulta_movimento_despesa_caixa : public consulta_caixa {
    Q_OBJECT
public:
    explicit consulta_movimento_despesa_caixa(QWidget* parent = nullptr) : consulta_caixa(Tipo::DespesaCaixa, parent) {}
};

// The lookups of the cash history (the chosen row's date, shift, island and kind back) and of
// the cash vouchers (for viewing only).
class consulta_historico : public consulta_caixa {
    Q_OBJECT
public:
    explicit consulta_historico(QWidget* parent = nullptr) : consulta_caixa(Tipo::Historico, parent) {}
};

class consulta_movimento_vale_caixa : public consulta_caixa {
    Q_OBJECT
public:
    explicit consulta_movimento_vale_caixa(QWidget* parent = nullptr) : consulta_caixa(Tipo::ValeCaixa, parent) {}
};

}  // namespace kvt::cash
