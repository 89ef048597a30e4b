#pragma once
// The lookups of the trade bills of the current company by one condition, each keeping its last
// condition: the open bills (`consulta_duplicata_receber`, any column or the customer's name;
// document|@| back in gString), the settled ones (`consulta_baixa_duplicata_receber`, document|@|)
// and the open ones by amount due (`consulta_duplicata_receber_valor`, company|@|document|@|
// customer|@|).

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::receivables {

class consulta_duplicatas : public QDialog {
    Q_OBJECT
public:
    enum class Tipo { Abertas, Baixadas, PorValor };
    explicit consulta_duplicatas(Tipo tipo, QWidget* parent = nullptr);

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
    void txt_condicao_GotFocus();
    void txt_condicao_KeyPress(int& keyAscii);
    void cmd_ok_Click();
    void cmd_sair_Click();
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_KeyPress(int& keyAscii);

private:
    bool ExecutaPesquisa();
    void RetornaSelecao();
    Tipo tipo_;
    bool ativada_ = false;
};

class consulta_duplicata_receber : public consulta_duplicatas {
    Q_OBJECT
public:
    explicit consulta_duplicata_receber(QWidget* parent = nullptr) : consulta_duplicatas(Tipo::Abertas, parent) {}
};

class consulta_baixa_duplicata_receber : public consulta_duplicatas {
    Q_OBJECT
public:
    explicit consulta_baixa_duplicata_receber(QWidget* parent = nullptr) : consulta_duplicatas(Tipo::Baixadas, parent) {}
};

class consulta_duplicata_receber_valor : public consulta_duplicatas {
    Q_OBJECT
public:
    explicit consulta_duplicata_receber_valor(QWidget* parent = nullptr) : consulta_duplicatas(Tipo::PorValor, parent) {}
};

}  // namespace kvt::receivables
