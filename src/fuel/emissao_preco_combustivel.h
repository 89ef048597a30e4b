#pragma once
// "Emissão dos Preços de Combustíveis": for the stations of the group, one block per station with
// the cost price of each of its six fuels, from its nozzle register. The stations printed, their
// labels and the heading's city are settings of the system ([PRECO DE COMBUSTIVEL] of the
// settings file: "Empresas", the codes from 1 to 9 separated by commas, every one by default;
// "Rotulo <code>", the first ten characters of the company's name by default; "Cidade", the
// current company's city by default).

#include "fuel/relatorio_data_emissao.h"

namespace kvt::fuel {

class emissao_preco_combustivel : public RelatorioDataEmissao {
    Q_OBJECT
public:
    explicit emissao_preco_combustivel(QWidget* parent = nullptr);

public Q_SLOTS:
    void Form_Activate();

protected:
    bool GeraRelatorio(bool imprimir) override;
};

}  // namespace kvt::fuel
