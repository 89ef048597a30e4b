#pragma once
// "Gera Disquete para Depósito Bancário": the two files the deposit bank reads from the diskette,
// "A:CHEQUES.DAT" (the at-sight cheques of the companies 1 to 10 under one header, 48 characters a
// record) and "A:CUSTODIA.DAT" (the post-dated cheques handed over for custody, a header per
// company, 120 characters a record), each with its CMC-7 line and amount.

#include <QDate>
#include <QDialog>
#include <QStringList>

#include "platform/currency.h"

class QLineEdit;
class QPushButton;

namespace kvt::shell {
class EventWiring;
}

namespace kvt::cheques {

class gera_disquete_deposito : public QDialog {
    Q_OBJECT
public:
    explicit gera_disquete_deposito(QWidget* parent = nullptr);

    QLineEdit* msk_data_inicial;
    QLineEdit* msk_data_final;
    QLineEdit* txt_remessa;
    QLineEdit* txt_bordero;
    QPushButton* cmd_ok;
    QPushButton* cmd_sair;

public Q_SLOTS:
    void Form_Activate();
    void cmd_ok_Click();

private:
    bool ValidaCampos();
    // Each step: false when the user cancelled it.
    bool GeraArquivoAvista();
    bool GeraArquivoCustodia();
    kvt::shell::EventWiring* eventos_;
};

// The records of the two files for the cheques issued in the dates.
QStringList RegistrosAvista(const QDate& inicial, const QDate& final);
QStringList RegistrosCustodia(const QDate& inicial, const QDate& final);
// An amount as the bank reads it: hundredths, zero-filled, `digitos` wide.
QString ValorArquivo(kvt::Currency valor, int digitos = 13);
// The hundredths of an amount as its record carries them.
qint64 CentavosArquivo(kvt::Currency valor);

}  // namespace kvt::cheques
