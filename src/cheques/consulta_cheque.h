#pragma once
// The lookups of the received-cheque entry screens: the current company's cheques of one table
// by one condition (field, operator word, value), the last condition kept per screen; the chosen
// row's key goes back to the entry screen in the parameter string.
//   consulta_cheque (post-dated): issue date, period, movement type, order, account, cheque.
//   consulta_cheque_avista (at sight): date, period, movement type, order.

#include "shell/kvt_tela_pesquisa.h"


namespace kvt::cheques {

struct DefinicaoConsultaCheque;

class ConsultaChequeTela : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    ConsultaChequeTela(const DefinicaoConsultaCheque& def, QWidget* parent);

    QTableWidget* MSFlexGrid1;

protected:
    QString CondicaoPadrao() const override;

private:
    const DefinicaoConsultaCheque& def_;
};

class consulta_cheque : public ConsultaChequeTela {
    Q_OBJECT
public:
    explicit consulta_cheque(QWidget* parent = nullptr);
};

class consulta_cheque_avista : public ConsultaChequeTela {
    Q_OBJECT
public:
    explicit consulta_cheque_avista(QWidget* parent = nullptr);
};

}  // namespace kvt::cheques
