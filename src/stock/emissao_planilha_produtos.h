#pragma once
// "Emissão da Planilha de Produtos": the blank count sheet an attendant fills in during a shift,
// two products to a line by subgroup, with the nozzles, the cash drops and the tank readings on
// request.

#include "shell/kvt_relatorio_datas.h"

class QCheckBox;
class QComboBox;

namespace kvt::stock {

class emissao_planilha_produtos : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit emissao_planilha_produtos(QWidget* parent = nullptr);

    QComboBox* cboSelecionar;
    QCheckBox* chkExclusivoPosto;
    QCheckBox* chkExclusivoLoja;
    QCheckBox* chkImprimeBomba;
    QCheckBox* chk_linha_separadora;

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
