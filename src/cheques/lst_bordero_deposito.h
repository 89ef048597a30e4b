#pragma once
// The bank's deposit slips, drawn on the printer in centimetres, one sheet per company with
// cheques in the period: "Emissão do Borderô de Depósito (Custódia)" (the custody slip of the
// post-dated cheques, three copies, numbered from the slip typed) and "Emissão do Borderô de
// Depósito (Avista)" (the at-sight deposit slip, two identical copies).

#include "cheques/lista_cheques.h"

class QCheckBox;
class QLineEdit;

namespace kvt::print {
class Printer;
}

namespace kvt::cheques {

class BorderoDeposito : public ListaCheques {
    Q_OBJECT
public:
    QCheckBox* chkTodasEmpresas;

protected:
    BorderoDeposito(const QString& nomeTela, const QString& titulo, const QString& dica, QWidget* parent);
    void Form_KeyDown(int& keyCode, int shift) override;
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Grafica; }
    bool ValidaCampos() override;
    // The companies the run takes: every one, or the current one alone.
    bool empresaTomada(int empresa) const;
    // The depositor of the company: its setting, or else its name in the register.
    static QString Depositante(int empresa, const QString& configurado);
};

class lst_bordero_deposito : public BorderoDeposito {
    Q_OBJECT
public:
    explicit lst_bordero_deposito(QWidget* parent = nullptr);
    QLineEdit* txt_bordero;

protected:
    void Padroes() override;
    bool GeraRelatorio(bool imprimir) override;
};

class lst_bordero_deposito_avista : public BorderoDeposito {
    Q_OBJECT
public:
    explicit lst_bordero_deposito_avista(QWidget* parent = nullptr);

protected:
    void Padroes() override;
    bool GeraRelatorio(bool imprimir) override;
};

}  // namespace kvt::cheques
