#pragma once
// The lookups of the product entry lines and of the transfer lines: one family over the common
// lookup frame (field, operator, condition, result grid), differing as their table says. The
// chosen row answers "date|@|product|@|document|@|" in gString; nothing chosen, an empty one.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::stock {

struct PoliticaConsultaProduto;

class ConsultaMovimentoProduto : public QDialog {
    Q_OBJECT
public:
    QGroupBox* fra_selecao;
    QComboBox* cbo_campo;
    QComboBox* cbo_operador;
    QLineEdit* txt_condicao;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;
    QTableWidget* grade;   // MSFlexGrid1 on the entry lookup, TDBGrid1 on the transfer lookup

    bool ValidaCampos();

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void cbo_campo_KeyPress(int& keyAscii);
    void cbo_operador_KeyPress(int& keyAscii);
    void txt_condicao_GotFocus();
    void txt_condicao_KeyPress(int& keyAscii);
    void cmd_ok_Click();
    void cmd_sair_Click();

protected:
    ConsultaMovimentoProduto(const PoliticaConsultaProduto& politica, QWidget* parent);

private:
    // The grid's double click and keys (its name is the lookup's).
    void grade_DblClick();
    void grade_KeyPress(int& keyAscii);
    void Pesquisa();
    void Escolhe();
    const PoliticaConsultaProduto& p_;
    bool ativada_ = false;
};

class consulta_movimento_entrada_produto : public ConsultaMovimentoProduto {
    Q_OBJECT
public:
    explicit consulta_movimento_entrada_produto(QWidget* parent = nullptr);
};

class consulta_movimento_saida_transferencia_produto : public ConsultaMovimentoProduto {
    Q_OBJECT
public:
    explicit consulta_movimento_saida_transferencia_produto(QWidget* parent = nullptr);
};

}  // namespace kvt::stock
