#pragma once
// "Emissão de Cheques (formulário)": the older register of issued cheques printed on continuous
// cheque form at fixed positions, with the keys F2 to F12 of the data-entry screens and F6 to
// print.

#include "records/cChequeFormulario.h"
#include "shell/tela_cadastro.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvt::payables {

class emissao_cheque_formulario : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit emissao_cheque_formulario(QWidget* parent = nullptr);

    QGroupBox* fra_dados;
    QLineEdit* txt_numero;
    QLineEdit* msk_data_emissao;
    QPushButton* cmd_data_emissao;
    QLineEdit* txt_valor;
    QLabel* lbl_extenso;
    QComboBox* cbo_favorecido;
    QLineEdit* txt_favorecido;
    QLineEdit* txt_historico;
    QPushButton* cmd_imprimir;

public Q_SLOTS:
    void Form_Activate();
    void txt_numero_KeyPress(int& keyAscii);
    void msk_data_emissao_GotFocus();
    void msk_data_emissao_LostFocus();
    void cmd_data_emissao_Click();
    void txt_valor_KeyPress(int& keyAscii);
    void txt_valor_LostFocus();
    void cbo_favorecido_LostFocus();
    void txt_favorecido_KeyPress(int& keyAscii);
    void txt_historico_GotFocus();
    void txt_historico_LostFocus();
    void txt_historico_KeyPress(int& keyAscii);
    void cmd_imprimir_Click();

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool ConfirmaExclusao() override;
    void TeclaDaTela(int& keyCode, int shift) override;

private:
    void CarregaFuncionarios();
    void MostraExtenso();
    cChequeFormulario cheque_;
    QDate dataLembrada_;
    QString numeroLembrado_;
    QString proposto_;   // the number last proposed for a new cheque
    QString ultimoHistorico_;
};

}  // namespace kvt::payables
