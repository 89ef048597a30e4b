#pragma once
// "Emissão da Análise do Inventário": the station's current stock valued at cost and at sale
// price per product, with mark-up, margin and each product's share of the totals.

#include "shell/kvt_relatorio_datas.h"

class QCheckBox;
class QComboBox;

namespace kvt::stock {

class emissao_analise_inventario : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit emissao_analise_inventario(QWidget* parent = nullptr);

    QComboBox* cbo_grupo;
    QCheckBox* chkImprimeEstoqueZerado;

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void cmd_data_Click();

protected:
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    QWidget* FocoDepois(bool, bool) override;
    bool GeraRelatorio(bool imprimir) override;
};

}  // namespace kvt::stock
