#pragma once
// "Baixa de Cheques": every pending post-dated cheque of the company whose due date (or issue
// date) lies in a range is settled at once, dated today and shift 1; "&Estornar" brings the range's
// settled cheques back. Each run moves the cheques between the two tables in one transaction and
// posts nothing to the cash ledger or the cash book.

#include "platform/currency.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvt::cheques {

// What a run of the batch moved and what it could not.
struct ResultadoLote {
    int movidos = 0;
    bool confirmado = false;
    QStringList chequesRecusados;   // cheque numbers whose copy the other table refused
    bool alterado = false;          // the range's total was no longer the one agreed: nothing moved
};

// The cheques of the company whose `coluna` ("[Data do Vencimento]" or "[Data de Emissao]") lies
// between the dates, settled on `pagamento`, shift 1. A cheque the settled table refuses stays
// pending; the others move. Nothing moves unless at least one did and every move completed.
// With `total` (the sum the user agreed to), a range whose stored total differs moves nothing.
ResultadoLote BaixaChequesDoPeriodo(int empresa, const QString& coluna, const QDate& inicial, const QDate& final,
                                    const QDate& pagamento, const std::optional<kvt::Currency>& total = std::nullopt);
// The settled cheques of the company whose `coluna` lies between the dates, back to pending. Any
// cheque the pending table refuses (typed again meanwhile) stays settled; the others go back.
ResultadoLote EstornaChequesDoPeriodo(int empresa, const QString& coluna, const QDate& inicial, const QDate& final,
                                      const std::optional<kvt::Currency>& total = std::nullopt);

class baixa_cheque : public QDialog {
    Q_OBJECT
public:
    explicit baixa_cheque(QWidget* parent = nullptr);

    QLabel* Label7;
    QRadioButton* opt_vencimento;
    QRadioButton* opt_emissao;
    QLineEdit* msk_data_inicial;
    QPushButton* cmd_data_i;
    QLineEdit* msk_data_final;
    QPushButton* cmd_data_f;
    QPushButton* cmd_baixa;
    QPushButton* cmd_estornar;
    QPushButton* cmd_sair;

    bool ValidaCampos();
    void SugereDatas();

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Unload(int& cancel);
    void Form_KeyDown(int& keyCode, int shift);
    void Label7_Click();
    void opt_vencimento_KeyPress(int& keyAscii);
    void opt_emissao_KeyPress(int& keyAscii);
    void msk_data_inicial_GotFocus();
    void msk_data_inicial_KeyPress(int& keyAscii);
    void msk_data_final_GotFocus();
    void msk_data_final_KeyPress(int& keyAscii);
    void cmd_data_i_Click();
    void cmd_data_f_Click();
    void cmd_baixa_Click();
    void cmd_estornar_Click();
    void cmd_sair_Click();

private:
    QString coluna() const;
    QString textoPeriodo() const;
    void habilitaBotoes(bool sim);
    void recusaAlterado();
    kvt::Currency total_;
};

}  // namespace kvt::cheques
