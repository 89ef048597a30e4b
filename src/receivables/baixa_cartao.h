#pragma once
// "Baixa de Cartão de Crédito": every open card receivable of the current company whose issue or
// due date lies in a range, of one brand or all, settled at once (possibly as an anticipation, on
// a date at a rate); "&Estornar" opens the range's settled ones again. Each is one statement: the
// whole range or nothing.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvt::receivables {

class baixa_cartao : public QDialog {
    Q_OBJECT
public:
    explicit baixa_cartao(QWidget* parent = nullptr);

    QRadioButton* opt_emissao;
    QRadioButton* opt_vencimento;
    QLineEdit* msk_data_inicial;
    QPushButton* cmd_data_i;
    QLineEdit* msk_data_final;
    QPushButton* cmd_data_f;
    QComboBox* cbo_cartao_credito;
    QLineEdit* mskDataAntecipacao;
    QLineEdit* txtTaxaAdministrativa;
    QPushButton* cmd_baixa;
    QPushButton* cmd_estornar;
    QPushButton* cmd_sair;

    bool ValidaCampos();

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload(int& cancel);
    void Form_KeyDown(int& keyCode, int shift);
    void SugereDatas();
    void cmd_data_i_Click();
    void cmd_data_f_Click();
    void txtTaxaAdministrativa_LostFocus();
    void cmd_baixa_Click();
    void cmd_estornar_Click();

private:
    QString TextoSelecao() const;
    bool desativada_ = false;
};

}  // namespace kvt::receivables
