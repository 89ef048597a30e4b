#pragma once
// "Emissão de Análise da Movimentação dos Postos": the gross profit of the fuel sold at the pumps,
// per station and fuel, and of the products sold, per station and product group, for a range of
// days and shifts; every station of the group or the current company only.

#include "reports/kvt_relatorios_postos.h"

class QCheckBox;

namespace kvt::reports {

class emissao_analise_movimentacao_postos : public RelatorioPostos {
    Q_OBJECT
public:
    explicit emissao_analise_movimentacao_postos(QWidget* parent = nullptr);

    QCheckBox* chkVendaCombustivel;
    QCheckBox* chkVendaProduto;
    QCheckBox* chkSomenteUmaEmpresa;

    bool ValidaCampos() override;

protected:
    void PrimeiraAtivacao() override;
    bool GeraRelatorio(bool imprimir) override;
};

}  // namespace kvt::reports
