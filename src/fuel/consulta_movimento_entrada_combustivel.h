#pragma once
// "Consulta Movimento de Entrada de Combustível": the deliveries of the company by one condition,
// the chosen one handed back in gString (date, fuel, invoice number, order number). The user
// "L.M.C." looks in the LMC set.

#include "shell/kvt_tela_pesquisa.h"

namespace kvt::fuel {

class consulta_movimento_entrada_combustivel : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    explicit consulta_movimento_entrada_combustivel(QWidget* parent = nullptr);

    QTableWidget* MSFlexGrid1;
};

}  // namespace kvt::fuel
