#pragma once
// The lookups of the received-cheque entry screens: the current company's cheques of one table
// by one condition (field, operator word, value), the last condition kept per screen; the chosen
// row's key goes back to the entry screen in the parameter string.
//   consulta_cheque (post-dated): issue date, period, movement type, order, account, cheque.
//   consulta_cheque_avista (at sight): date, period, movement type, order.
//   consulta_cheque_baixado (settled), consulta_cheque_devolvido (returned),
//   consulta_cheque_devolvido_baixado (returned and paid): issue date, account, cheque.
//   consulta_baixa_cheque_devolvido_descontado: payment date, bank, agency, cheque;
//   consulta_cheque_cobranca (in collection): cheque, bank, agency, account. These two open on
//   their fixed condition each time and keep none.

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
    void EncheGrade(const kvt::db::Recordset& rs) override;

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

// The movement type of a returned cheque as the lookups and lists show it.
QString TipoMovimentoEmPalavras(const kvt::db::Field& tipo);

class consulta_cheque_baixado : public ConsultaChequeTela {
    Q_OBJECT
public:
    explicit consulta_cheque_baixado(QWidget* parent = nullptr);
};

class consulta_cheque_devolvido : public ConsultaChequeTela {
    Q_OBJECT
public:
    explicit consulta_cheque_devolvido(QWidget* parent = nullptr);
};

class consulta_cheque_devolvido_baixado : public ConsultaChequeTela {
    Q_OBJECT
public:
    explicit consulta_cheque_devolvido_baixado(QWidget* parent = nullptr);
};

class consulta_baixa_cheque_devolvido_descontado : public ConsultaChequeTela {
    Q_OBJECT
public:
    explicit consulta_baixa_cheque_devolvido_descontado(QWidget* parent = nullptr);
    QTableWidget* TDBGrid1;
};

class consulta_cheque_cobranca : public ConsultaChequeTela {
    Q_OBJECT
public:
    explicit consulta_cheque_cobranca(QWidget* parent = nullptr);
    QTableWidget* TDBGrid1;
};

}  // namespace kvt::cheques
