#pragma once
// The returned-cheque lists: the cheques returned and not yet paid, recorded in a range of days;
// those paid in a range, with the amount paid and, optionally, one receiver; those written off as
// discounted, with the employee they were charged to.

#include "cheques/lista_cheques.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kvt::cheques {

// What the first two share: the situation list and the detailed lines.
class ListaDevolvidos : public ListaCheques {
    Q_OBJECT
public:
    QComboBox* cboSituacao;
    QCheckBox* chk_detalhado;

protected:
    ListaDevolvidos(const QString& nomeTela, const QString& titulo, QWidget* parent);
    void Padroes() override;
    bool ValidaCampos() override;
    bool GeraRelatorio(bool imprimir) override;
    bool baixa() const { return baixa_; }
    QLineEdit* txt_recebido_por_ = nullptr;

private:
    bool baixa_;
};

class lst_cheque_devolvido : public ListaDevolvidos {
    Q_OBJECT
public:
    explicit lst_cheque_devolvido(QWidget* parent = nullptr);
};

class lst_baixa_cheque_devolvido : public ListaDevolvidos {
    Q_OBJECT
public:
    explicit lst_baixa_cheque_devolvido(QWidget* parent = nullptr);
    QLineEdit* txt_recebido_por;
};

class lst_baixa_cheque_devolvido_descontado : public ListaCheques {
    Q_OBJECT
public:
    explicit lst_baixa_cheque_devolvido_descontado(QWidget* parent = nullptr);
    QComboBox* cbo_inativo;

protected:
    void Padroes() override;
    bool ValidaCampos() override;
    bool GeraRelatorio(bool imprimir) override;
};

}  // namespace kvt::cheques
