#pragma once
// "Liberação da Digitação": the data-entry release window of the current company per movement
// type (1 Escritório, 2 Pista, 3 Conveniência), a first and a last date and shift inside which a
// user of level 5 may still type, alter or delete. Opened modally from the main window's
// "&Liberação" button. It changes only the stored record: the window in memory follows at the next
// login or change of company.

#include "records/cLiberacaoDigitacao.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kvt::shell {
class EventWiring;
}

namespace kvt::cash {

class config_liberacao_caixa : public QDialog {
    Q_OBJECT
public:
    explicit config_liberacao_caixa(QWidget* parent = nullptr);

    QComboBox* cboTipoMovimento;
    QLineEdit* msk_data_i;
    QLineEdit* msk_data_f;
    QComboBox* cbo_periodo_i;
    QComboBox* cbo_periodo_f;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancelar;
    QPushButton* cmd_sair;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift);
    void cboTipoMovimento_KeyPress(int& keyAscii);
    void cboTipoMovimento_LostFocus();
    void msk_data_i_GotFocus();
    void msk_data_i_KeyPress(int& keyAscii);
    void msk_data_i_LostFocus();
    void msk_data_f_GotFocus();
    void msk_data_f_KeyPress(int& keyAscii);
    void cbo_periodo_i_KeyPress(int& keyAscii);
    void cbo_periodo_i_LostFocus();
    void cbo_periodo_f_KeyPress(int& keyAscii);
    void cmd_ok_Click();
    void cmd_cancelar_Click();
    void cmd_sair_Click();

    bool ValidaCampos();
    void MostraLiberacao();
    void IncluiLiberacaoPadrao();

private:
    int TipoSelecionado() const;
    // The record of the selected type shown, or created with the defaults when missing.
    void MostraOuCriaLiberacao();
    // The stored record of the selected type shown again ("Registro inexistente!" when missing).
    void MostraGravada();
    QString TextoAuditoria(const QString& inicio, const QString& dataI, const QString& dataF, const QString& periodoI,
                           const QString& periodoF) const;

    cLiberacaoDigitacao liberacao_;
    kvt::shell::EventWiring* eventos_;
};

}  // namespace kvt::cash
