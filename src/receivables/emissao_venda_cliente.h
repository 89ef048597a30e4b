#pragma once
// "Emissão da Venda por Cliente": the settled fuelling notes of one customer over a date range,
// through the report definition "lst_venda_cliente".

#include "records/cCliente.h"
#include "shell/kvt_relatorio_datas.h"

class QComboBox;
class QLineEdit;

namespace kvt::receivables {

class emissao_venda_cliente : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit emissao_venda_cliente(QWidget* parent = nullptr);

    QLineEdit* txt_cliente;
    QComboBox* dtcboCliente;

    bool ValidaCampos() override;
    // Whether the customer has anything to report; the report itself tells an empty range.
    bool ExisteNotaAbastecimento() const { return true; }

public Q_SLOTS:
    void Form_Activate();
    void txt_cliente_LostFocus();
    void dtcboCliente_LostFocus();

protected:
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Grafica; }
    kvt::shell::PedidoRelatorio MontaPedido() override;

private:
    cCliente cliente_;
    bool temCliente_ = false;
};

// The definition of the report.
void registraRelatorioVendaCliente();

}  // namespace kvt::receivables
