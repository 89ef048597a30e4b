#pragma once
// The order-cancellation screen `cancelamento_venda_conveniencia` ("Cancelamento de Pedido de
// Compra"): every shop line of one date and period of the company, of every till; a line of the
// opening till is cancelled with a justification (its quantity back into stock, its value off the
// shift's product-sale entry and the operator's product-sale record) or returned to normal (the
// reverse). Opened by "Ca&ncela Pedido" with gString = date |@| period |@| operator |@| island |@|
// origin |@|; answers nothing. Each edit is one transaction: the line, the stock and the postings
// change together or not at all.

#include "platform/currency.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::shell {
class EditorCelula;
}

namespace kvt::convenience {

class cancelamento_venda_conveniencia : public QDialog {
    Q_OBJECT
public:
    explicit cancelamento_venda_conveniencia(QWidget* parent = nullptr);

    QLineEdit* msk_data;
    QPushButton* cmd_data;
    QComboBox* cbo_periodo;
    QTableWidget* fgd_composicao_caixa;
    QLineEdit* txt_celula;
    QLabel* lbl_total;
    QPushButton* cmd_sair;

    int operador() const { return operador_; }
    int ilha() const { return ilha_; }
    const QString& origem() const { return origem_; }

    void BuscaVendas();
    kvt::Currency TotalizaVendas();
    // The release window of the shop's typing (level 5 only).
    bool VerificaLiberacaoDigitacao2();

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void msk_data_GotFocus();
    void msk_data_KeyPress(int& keyAscii);
    void cmd_data_Click();
    void cbo_periodo_GotFocus();
    void cbo_periodo_KeyPress(int& keyAscii);
    void cbo_periodo_LostFocus();
    void fgd_composicao_caixa_DblClick();
    void fgd_composicao_caixa_KeyPress(int& keyAscii);
    void txt_celula_KeyPress(int& keyAscii);
    void txt_celula_LostFocus();
    void cmd_sair_Click();

private:
    // The row's line cancelled or returned, with its take-back, in one transaction.
    void CancelaLinha(int linha);
    void RetornaLinha(int linha);
    bool atualiza(int linha, bool cancela);
    bool doCaixa(int linha);
    void auditaTotal();
    QString celula(int linha, int coluna) const;

    kvt::shell::EditorCelula* editor_;
    int operador_ = 0;
    int ilha_ = 0;
    QString origem_;
    int justificativa_ = 0;
    int empresaCarregada_ = -1;
};

}  // namespace kvt::convenience
