#pragma once
// A shop sale made without a fiscal document, brought into the typed-items screen as a fiscal
// coupon: the list of recent shop sales `ConsultaUltimasVendasConveniencia` (the choice answered
// in gString as sale date, shop coupon number, period and sale origin, each followed by "|@|";
// empty when nothing is chosen) and the import itself, movimento_cupom_fiscal's
// ImportaVendaConveniencia.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::pos {

void registraVendaConveniencia();

// "Consulta Últimas Vendas da Conveniência": the last shop sales not cancelled, newest first, as
// many as the count field asks.
class ConsultaUltimasVendasConveniencia : public QDialog {
    Q_OBJECT
public:
    explicit ConsultaUltimasVendasConveniencia(QWidget* parent = nullptr);

    QLineEdit* txt_condicao;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;
    QTableWidget* MSFlexGrid;

    void BuscaUltimasVendas();
    void RetornaVenda();

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void txt_condicao_GotFocus();
    void txt_condicao_KeyPress(int& keyAscii);
    void txt_condicao_LostFocus();
    void cmd_ok_Click();
    void cmd_sair_Click();
    void MSFlexGrid_DblClick();
    void MSFlexGrid_KeyDown(int& keyCode, int shift);
    void MSFlexGrid_KeyPress(int& keyAscii);

private:
    bool ativada_ = false;
    bool teclaDaGrade_ = false;
};

}  // namespace kvt::pos
