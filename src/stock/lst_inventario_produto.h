#pragma once
// "Emissão do Inventário de Produtos": every active product of the company with its stock, by
// group, priced at cost or sale price with the stock value and the tax rate; narrowed to a group,
// a product, a location, a sub-stock, the forecourt's or the shop's products; or a counting sheet
// with the quantities left blank at zero.

#include "shell/kvt_relatorio_datas.h"

class QCheckBox;
class QComboBox;

namespace kvt::stock {

class lst_inventario_produto : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lst_inventario_produto(QWidget* parent = nullptr);

    QCheckBox* chkExclusivoPosto;
    QCheckBox* chkExclusivoLoja;
    QComboBox* cbo_grupo;
    QComboBox* cbo_produto;
    QComboBox* cboTipoEstoque;
    QComboBox* cboLocalizacao;
    QComboBox* cbo_preco;
    QCheckBox* chk_quantidade;
    QCheckBox* chkImprimeEstoqueZerado;
    QCheckBox* chk_linha_separadora;

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void cmd_data_Click();

protected:
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override;
};

}  // namespace kvt::stock
