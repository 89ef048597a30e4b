#pragma once
// "Emissão do Resumo da Movimentação dos Postos": for a range of days and shifts, what each
// station (codes 1 to 11) took in and what it realised, by means of payment: the debits (cheques
// received, card sales by card, fuelling notes, cheques at sight, cash) and the credits (cheques
// that fell due, card receipts net of the card fee, trade bills due, cheques at sight, cash).

#include "reports/kvt_relatorios_postos.h"

namespace kvt::reports {

class emissao_resumo_movimentacao_postos : public RelatorioPostos {
    Q_OBJECT
public:
    explicit emissao_resumo_movimentacao_postos(QWidget* parent = nullptr);

protected:
    bool GeraRelatorio(bool imprimir) override;
};

}  // namespace kvt::reports
