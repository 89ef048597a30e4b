#pragma once
// "Listagem dos Cheques (formulário)": office copies of the cheques the cheque program issued in
// a period, two framed copies to a page.

#include "platform/printer.h"

#include <QDate>
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kvt::payables {

// The copies of the company's cheques of the period (Cheque_Emitidos) in date and number order,
// as one job; false when none lies in the period (nothing printed).
bool ImprimeCopiasChequeFormulario(kvt::print::Printer& p, int empresa, const QDate& inicial, const QDate& final_);

class listagem_cheque_formulario : public QDialog {
    Q_OBJECT
public:
    explicit listagem_cheque_formulario(QWidget* parent = nullptr);

    QLineEdit* msk_data_emissao;
    QPushButton* cmd_data_emissao;
    QLineEdit* msk_data_inicial;
    QPushButton* cmd_data_inicial;
    QLineEdit* msk_data_final;
    QPushButton* cmd_data_final;
    QPushButton* cmd_imprimir;
    QPushButton* cmd_sair;

public Q_SLOTS:
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void cmd_data_emissao_Click();
    void cmd_data_inicial_Click();
    void cmd_data_final_Click();
    void cmd_imprimir_Click();
    void cmd_sair_Click();

private:
    bool ValidaCampos();
};

}  // namespace kvt::payables
