#pragma once
// "Processamento de Custo de Produtos": the sundry sales of a period stamped with their products'
// current cost price ("Custo Real"), in one transaction; the two other methods are offered and do
// nothing.

#include "shell/tela_processamento.h"

#include <QDate>

class QLineEdit;
class QRadioButton;

namespace kvt::stock {

struct ResultadoCusto {
    bool confirmado = false;      // the stamps were committed
    int carimbos = 0;             // (date, product) pairs stamped
    kvt::shell::MensagensProcessamento mensagens;   // products not registered, or the failure
};
// One update per date and product of the period's sundry sales; a product missing from the
// register is told and passed over; a refused update undoes the whole run and is told.
ResultadoCusto CalculaCustoReal(int empresa, const QDate& inicial, const QDate& final);

class processamento_custo_produto : public kvt::shell::TelaProcessamento {
    Q_OBJECT
public:
    explicit processamento_custo_produto(QWidget* parent = nullptr);

    QRadioButton* optCustoReal;
    QRadioButton* optCustoMedio;
    QRadioButton* optCustoRealMedio;
    QLineEdit* msk_data_inicial;
    QLineEdit* msk_data_final;

    bool ValidaCampos();

protected:
    bool Processa() override;
};

}  // namespace kvt::stock
