#pragma once
// The lookups of the fuelling notes by one condition of the current company: the settled lines
// (`consulta_baixa_nota`, its last condition saved; the chosen line's key back in gString as
// customer|@|payment date|@|product|@|note|@|order|@|fuelling date|@|company|@|shift|@|) and
// the open lines (`consulta_movimento_nota`, always from the fuelling date of the default date;
// fuelling date|@|shift|@|note|@|customer|@|product|@|).

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::receivables {

class consulta_notas : public QDialog {
    Q_OBJECT
public:
    enum class Tipo { Baixadas, Abertas };
    explicit consulta_notas(Tipo tipo, QWidget* parent = nullptr);

    QGroupBox* fra_selecao;
    QComboBox* cbo_campo;
    QComboBox* cbo_operador;
    QLineEdit* txt_condicao;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;
    QTableWidget* grade;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_KeyDown(int& keyCode, int shift);
    void cbo_campo_KeyPress(int& keyAscii);
    void cbo_operador_KeyPress(int& keyAscii);
    void txt_condicao_GotFocus();
    void txt_condicao_KeyPress(int& keyAscii);
    void cmd_ok_Click();
    void cmd_sair_Click();
    void grade_DblClick();
    void grade_KeyPress(int& keyAscii);

private:
    void MontaGrid();
    bool ExecutaPesquisa();
    void RetornaSelecao();
    Tipo tipo_;
    bool ativada_ = false;
    bool desativada_ = false;
};

class consulta_baixa_nota : public consulta_notas {
    Q_OBJECT
public:
    explicit consulta_baixa_nota(QWidget* parent = nullptr) : consulta_notas(Tipo::Baixadas, parent) {}
};

class consulta_movimento_nota : public consulta_notas {
    Q_OBJECT
public:
    explicit consulta_movimento_nota(QWidget* parent = nullptr) : consulta_notas(Tipo::Abertas, parent) {}
};

}  // namespace kvt::receivables
