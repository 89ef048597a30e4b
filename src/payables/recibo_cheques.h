#pragma once
// "Emissão dos Recibos": a receipt for the payee of each issued cheque of a range of numbers, on
// the pre-printed receipt form (one job per receipt) or on a plain sheet with its own frame and
// cutting line (a page per receipt, one job), in cheque-number order. Two twin screens read the
// register of single-sheet cheques and the continuous-form register.

#include "platform/currency.h"
#include "platform/printer.h"

#include <QDate>
#include <QDialog>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kvt::payables {

enum class RegistroRecibo { Folhas, Formulario };

struct ReciboCheque {
    kvt::Currency valor;
    QString historico;
    QString favorecido;
};

// The company's cheques whose number, as text, lies in the range (both included), in number order.
std::vector<ReciboCheque> ChequesDoRecibo(RegistroRecibo registro, int empresa, const QString& inicial,
                                          const QString& final_);
// The receipts on the pre-printed form, each its own job; false when a job failed.
bool ImprimeReciboFormulario(kvt::print::Printer& p, RegistroRecibo registro, const std::vector<ReciboCheque>& cheques,
                             const QDate& data);
// The receipts on plain sheets, a page each, as one job; false when the job failed.
bool ImprimeReciboFolha(kvt::print::Printer& p, const std::vector<ReciboCheque>& cheques, const QDate& data);

class emissao_recibo_cheques : public QDialog {
    Q_OBJECT
public:
    explicit emissao_recibo_cheques(RegistroRecibo registro, QWidget* parent = nullptr);

    QLineEdit* msk_data_emissao;
    QPushButton* cmd_data_emissao;
    QLineEdit* txt_cheque_inicial;
    QLineEdit* txt_cheque_final;
    QCheckBox* chk_formulario;
    QPushButton* cmd_imprimir;
    QPushButton* cmd_sair;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Unload(int& cancel);
    void Form_KeyDown(int& keyCode, int shift);
    void msk_data_emissao_GotFocus();
    void txt_cheque_inicial_GotFocus();
    void txt_cheque_final_GotFocus();
    void txt_cheque_inicial_KeyPress(int& keyAscii);
    void txt_cheque_final_KeyPress(int& keyAscii);
    void cmd_data_emissao_Click();
    void cmd_imprimir_Click();
    void cmd_sair_Click();

private:
    bool ValidaCampos();
    RegistroRecibo registro_;
    bool descarregada_ = false;
};

class frm_emissao_recibo_folhas : public emissao_recibo_cheques {
    Q_OBJECT
public:
    explicit frm_emissao_recibo_folhas(QWidget* parent = nullptr) : emissao_recibo_cheques(RegistroRecibo::Folhas, parent) {}
};

class frm_emissao_recibo_formulario : public emissao_recibo_cheques {
    Q_OBJECT
public:
    explicit frm_emissao_recibo_formulario(QWidget* parent = nullptr)
        : emissao_recibo_cheques(RegistroRecibo::Formulario, parent)
    {
    }
};

}  // namespace kvt::payables
