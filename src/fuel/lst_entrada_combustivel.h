#pragma once
// "Relação de Entrada de Combustível": the deliveries of one fuel in a date range, drawn by the
// report layer (report file lst_entrada_combustivel.rpt, for the user "L.M.C."
// lst_entrada_combustivel_lmc.rpt over the LMC set).

#include "shell/kvt_relatorio_datas.h"

class QComboBox;

namespace kvt::fuel {

// Registers the two report definitions (cash set and LMC set).
void registraRelatoriosCombustivel();

class lst_entrada_combustivel : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lst_entrada_combustivel(QWidget* parent = nullptr);

    QComboBox* cbo_combustivel;

    // The report request of the fields as they stand.
    kvt::shell::PedidoRelatorio pedido() { return MontaPedido(); }

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_i_KeyPress(int& keyAscii);
    void msk_data_f_KeyPress(int& keyAscii);
    void msk_data_i_GotFocus();
    void msk_data_f_GotFocus();
    void cbo_combustivel_KeyPress(int& keyAscii);
    void cbo_combustivel_LostFocus();
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    bool ValidaCampos() override;
    QString TextoAguarde(bool) const override { return QStringLiteral("Gerando Relatório!"); }
    QString TextoAuditoria(bool imprimir) const override;
    kvt::shell::PedidoRelatorio MontaPedido() override;

private:
    QString combustivel_;
};

}  // namespace kvt::fuel
