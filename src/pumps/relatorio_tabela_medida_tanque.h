#pragma once
// "Emissão da Tabela de Medida de Tanques": the company's dipstick conversion table for one tank
// size, in four columns of measure and litres per page.

#include "pumps/relatorio_base.h"

#include <array>
#include <vector>

class QRadioButton;

namespace kvt::pumps {

class emissao_tabela_medida_tanque : public RelatorioBombas {
    Q_OBJECT
public:
    explicit emissao_tabela_medida_tanque(QWidget* parent = nullptr);

    QRadioButton* optTanque10;
    QRadioButton* optTanque15;
    QRadioButton* optTanque20;
    QRadioButton* optTanque30;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void msk_data_GotFocus();
    void cmd_data_Click();

protected:
    bool ValidaCampos() override;
    bool GeraRelatorio(bool imprimir) override;
};

// The lines of the table: N pairs of (measure, litres) in ascending order go down four columns
// of ceil(N/4) lines each; -1 marks an empty cell. Each line holds four indices into the list.
std::vector<std::array<int, 4>> ColunasTabelaMedida(int pares);

}  // namespace kvt::pumps
