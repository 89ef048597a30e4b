#pragma once
// "Emissão do Sumário p/ Depósito Bancário": the cover summaries of a day's deposits, one line per
// company for the at-sight cheques and one per company and slip for the custody slips, numbered as
// the custody slips are.

#include "cheques/lista_cheques.h"

class QLineEdit;

namespace kvt::cheques {

class lst_cheque_deposito_bancario : public ListaCheques {
    Q_OBJECT
public:
    explicit lst_cheque_deposito_bancario(QWidget* parent = nullptr);
    QLineEdit* txt_remessa;
    QLineEdit* txt_bordero;

protected:
    void Padroes() override;
    bool ValidaCampos() override;
    bool GeraRelatorio(bool imprimir) override;
};

}  // namespace kvt::cheques
