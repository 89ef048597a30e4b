#pragma once
// "Emissão de Cheques": the register of the cheques the station writes on its bank accounts, and
// their print on the bank's leaf (single sheet or continuous form) at the company's layout, or an
// office copy. Nothing is posted anywhere: the register keeps the cheque and its situation.

#include "payables/cheque_impressao.h"
#include "records/cChequeFolha.h"
#include "records/cConfiguracaoCheque.h"
#include "shell/tela_cadastro.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvt::payables {

class frm_emissao_cheques_folhas : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit frm_emissao_cheques_folhas(QWidget* parent = nullptr);

    QGroupBox* fra_dados;
    QComboBox* cbo_conta;
    QLineEdit* txt_numero;
    QLineEdit* msk_data_emissao;
    QPushButton* cmd_data_emissao;
    QLineEdit* txt_valor;
    QLabel* lbl_extenso;
    QComboBox* cbo_favorecido;
    QLineEdit* txt_favorecido;
    QPushButton* cmd_fornecedores;
    QPushButton* cmd_funcionarios;
    QLineEdit* txt_historico;
    QLineEdit* msk_data_vencimento;
    QPushButton* cmd_data_vencimento;
    QRadioButton* opt_aberto;
    QRadioButton* opt_baixado;
    QRadioButton* opt_cancelado;
    QLineEdit* msk_data_baixa;
    QPushButton* cmd_data_baixa;
    QRadioButton* opt_formulario;
    QRadioButton* opt_folha;
    QComboBox* cbo_cheque_posse;
    QPushButton* cmd_imprimir;
    QPushButton* cmd_copia;

public Q_SLOTS:
    void Form_Activate();
    void cbo_conta_LostFocus();
    void txt_numero_KeyPress(int& keyAscii);
    void msk_data_emissao_GotFocus();
    void msk_data_emissao_LostFocus();
    void cmd_data_emissao_Click();
    void txt_valor_KeyPress(int& keyAscii);
    void txt_valor_LostFocus();
    void cmd_fornecedores_Click();
    void cmd_funcionarios_Click();
    void cbo_favorecido_LostFocus();
    void txt_favorecido_KeyPress(int& keyAscii);
    void txt_historico_KeyPress(int& keyAscii);
    void cmd_data_vencimento_Click();
    void opt_aberto_LostFocus();
    void cmd_data_baixa_Click();
    void cmd_imprimir_Click();
    void cmd_copia_Click();

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool PesquisaRegistro() override;
    bool ConfirmaExclusao() override;
    QString TituloFalhaGravacao() const override { return QStringLiteral("Erro de Integridade!"); }
    bool MostraFalhaGravacao() override;

private:
    enum class Favorecidos { Fornecedores, Funcionarios };
    void CarregaFavorecidos(Favorecidos qual);
    void CarregaContas();
    void MostraExtenso();
    void Imprime(bool copia);
    QString situacao() const;
    QString codigoConta() const;
    cChequeFolha cheque_;
    cConfiguracaoCheque layout_;
    QDate dataLembrada_;
    QString numeroLembrado_;
    // The number last proposed for a new cheque and the account it was proposed for.
    QString proposto_, contaProposta_;
    bool ativada_ = false;
};

}  // namespace kvt::payables
