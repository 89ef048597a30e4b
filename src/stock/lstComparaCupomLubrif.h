#pragma once
// "Compara Venda Lubrificante x Cupom Fiscal": per product of the station, the quantity sold on
// fiscal coupons against the quantity of the forecourt's sundry sales over a range of dates; the
// products whose quantities differ are listed with their stock.

#include "shell/kvt_relatorio_datas.h"

class QCheckBox;
class QComboBox;

namespace kvt::stock {

class lstComparaCupomLubrif : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lstComparaCupomLubrif(QWidget* parent = nullptr);

    QCheckBox* chkExclusivoPosto;
    QCheckBox* chkExclusivoLoja;
    QComboBox* cbo_grupo;
    QComboBox* cbo_produto;
    QComboBox* cboTipoEstoque;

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

}  // namespace kvt::stock
