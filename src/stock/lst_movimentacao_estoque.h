#pragma once
// "Emissão da Movimentação do Estoque": the stock card of each product of a period, day by day:
// each entry and each sale on its own line with the running balance, and the product's totals.
// With "Cupom Fiscal" the sales are the coupon lines and the balance opens with the archived
// inventory of the day before; otherwise the sundry sales, from 0.

#include "shell/kvt_relatorio_datas.h"

class QCheckBox;
class QComboBox;

namespace kvt::stock {

class lst_movimentacao_estoque : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lst_movimentacao_estoque(QWidget* parent = nullptr);

    QComboBox* cbo_grupo;
    QComboBox* cbo_produto;
    QCheckBox* chkCupomFiscal;

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    QString TextoAguarde(bool) const override { return QStringLiteral("Gerando Relatório!"); }
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override;
};

}  // namespace kvt::stock
