#pragma once
// "Relação dos Cheques Baixados": the company's settled cheques of a range of issue or due dates,
// of a range of shifts and one cash type (or all), drawn by the report layer (report file
// lst_chbaixado.rpt).

#include "shell/kvt_relatorio_datas.h"

#include <array>

class QComboBox;
class QGroupBox;
class QRadioButton;

namespace kvt::cheques {

// Registers the report definition of the list.
void registraRelatoriosCheques();

class lst_cheque_baixados : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lst_cheque_baixados(QWidget* parent = nullptr);

    QLineEdit* txt_periodo_i;
    QLineEdit* txt_periodo_f;
    QGroupBox* frmTipoData;
    std::array<QRadioButton*, 2> opt_data;   // 0 issue date, 1 due date
    QComboBox* cbo_tipo_movimento;

    // The report request of the fields as they stand.
    kvt::shell::PedidoRelatorio pedido() { return MontaPedido(); }

public Q_SLOTS:
    void Form_Activate();
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    bool ValidaCampos() override;
    kvt::shell::PedidoRelatorio MontaPedido() override;
};

}  // namespace kvt::cheques
