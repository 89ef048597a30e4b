#pragma once
// "Emissão de Cheque Pré-Datado": the company's cheques of an issue or due-date range, shift range
// and cash type, post-dated, at sight or both, optionally by due date with a subtotal per date and
// with the interest at a monthly rate. "Emissão dos Cheques à Vista": the tally for the bank
// deposit, at-sight cheques, inclusions and the post-dated cheques falling due.

#include "cheques/lista_cheques.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace kvt::cheques {

class lst_cheque : public ListaCheques {
    Q_OBJECT
public:
    explicit lst_cheque(QWidget* parent = nullptr);

    QRadioButton* optEmissao;
    QRadioButton* optVencimento;
    QComboBox* cbo_periodo_i;
    QComboBox* cbo_periodo_f;
    QComboBox* cbo_tipo_movimento;
    QCheckBox* chkChequePredatado;
    QCheckBox* chkChequeVista;
    QLineEdit* txt_taxa_juros;

protected:
    void Padroes() override;
    bool ValidaCampos() override;
    bool GeraRelatorio(bool imprimir) override;
};

class lst_cheque_avista : public ListaCheques {
    Q_OBJECT
public:
    explicit lst_cheque_avista(QWidget* parent = nullptr);

    QComboBox* cbo_periodo_i;
    QComboBox* cbo_periodo_f;
    QComboBox* cbo_tipo_movimento;

protected:
    void Padroes() override;
    bool ValidaCampos() override;
    bool GeraRelatorio(bool imprimir) override;
};

// The companies whose deposit list leaves out the post-dated cheques ("2" unless set).
QList<int> EmpresasSemPreDatadoNoDeposito();

}  // namespace kvt::cheques
