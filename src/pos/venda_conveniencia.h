#pragma once
// A shop sale made without a fiscal document, brought into the typed-items screen as a fiscal
// coupon: the list of recent shop sales `ConsultaUltimasVendasConveniencia` (the choice answered
// in gString as sale date, shop coupon number, period and sale origin, each followed by "|@|";
// empty when nothing is chosen) and the import itself, movimento_cupom_fiscal's
// ImportaVendaConveniencia.

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace kvt::pos {

void registraVendaConveniencia();

class ConsultaUltimasVendasConveniencia : public QDialog {
    Q_OBJECT
public:
    explicit ConsultaUltimasVendasConveniencia(QWidget* parent = nullptr);

    QTableWidget* grd_vendas;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;

    // How many recent sales the list shows.
    static constexpr int kQuantidadeVendas = 200;

public Q_SLOTS:
    void Form_Load();
    void grd_vendas_DblClick();
    void cmd_ok_Click();
    void cmd_sair_Click();

private:
    void CarregaVendas();
};

}  // namespace kvt::pos
