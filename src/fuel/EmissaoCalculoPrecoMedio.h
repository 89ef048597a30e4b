#pragma once
// "Emissão de Cálculo de Preço Médio": for every fuel of every company of the group, the cost of
// its last delivery up to a date against its sale price, with the sale prices a fixed desired
// profit and an average profit give; optionally the sale prices of the pump movement, the nozzle
// register, the product's stock and the fiscal coupons where they disagree. The user "L.M.C."
// reads the LMC set's deliveries and pump movement.

#include "fuel/relatorio_data_emissao.h"

class QCheckBox;

namespace kvt::fuel {

class EmissaoCalculoPrecoMedio : public RelatorioDataEmissao {
    Q_OBJECT
public:
    explicit EmissaoCalculoPrecoMedio(QWidget* parent = nullptr);

    QCheckBox* chkVerificaPreco;

public Q_SLOTS:
    void Form_Activate();

protected:
    bool GeraRelatorio(bool imprimir) override;
};

}  // namespace kvt::fuel
