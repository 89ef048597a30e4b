#pragma once
// "Emissão de Cálculo de Preço Médio": for every fuel of every company of the group, the cost of
// its last delivery up to a date against its sale price, with the sale prices a fixed desired
// profit and an average profit give; optionally the sale prices of the pump movement, the nozzle
// register, the product's stock and the fiscal coupons where they disagree. The user "L.M.C."
// reads the LMC set's deliveries and pump movement.

#include "shell/kvt_relatorio_datas.h"

class QCheckBox;

namespace kvt::fuel {

class EmissaoCalculoPrecoMedio : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit EmissaoCalculoPrecoMedio(QWidget* parent = nullptr);

    QCheckBox* chkVerificaPreco;

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void cmd_data_Click();

protected:
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    QString TextoAguarde(bool) const override { return QStringLiteral("Gerando Relatório!"); }
    QWidget* FocoDepois(bool, bool) override;
    bool GeraRelatorio(bool imprimir) override;
};

}  // namespace kvt::fuel
