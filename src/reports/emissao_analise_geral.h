#pragma once
// "Emissão de Análise Geral": a balance-sheet-like view of the group in seven station columns and a
// total: the receivables (pre-dated cheques, returned cheques, card amounts, trade bills overdue and
// to fall due, fuelling notes), the stock value (products by group, fuel in the tanks), their total,
// the payables and the total net of the payables.

#include "reports/kvt_relatorios_postos.h"

namespace kvt::reports {

class emissao_analise_geral : public RelatorioPostos {
    Q_OBJECT
public:
    explicit emissao_analise_geral(QWidget* parent = nullptr);

protected:
    void PrimeiraAtivacao() override;
    bool GeraRelatorio(bool imprimir) override;
};

}  // namespace kvt::reports
