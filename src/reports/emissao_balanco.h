#pragma once
// "Emissão do Balanço": the profit-and-loss statement of every station of the group (codes 1 to 11)
// for a range of days, one block per station and one for the whole group: cost, sale and gross
// profit of each fuel and product class, the expenses paid, the other income, the net profit and
// the net profit after investments.

#include "reports/kvt_relatorios_postos.h"

namespace kvt::reports {

class emissao_balanco : public RelatorioPostos {
    Q_OBJECT
public:
    explicit emissao_balanco(QWidget* parent = nullptr);

protected:
    bool GeraRelatorio(bool imprimir) override;
};

}  // namespace kvt::reports
