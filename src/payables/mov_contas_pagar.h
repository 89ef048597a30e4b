/*
 * Declares the payables entry form as a specialisation of the shared record form, which drives it
 * through the protected overrides. The widgets are public members named like their object names,
 * and the public slots are the handlers that the constructor wires to them.
 */
#pragma once
// "Movimento de Contas à Pagar": one payable per supplier bill, posted at once to the company
// cash book on its issue date. Ctrl+P on "&Novo" re-posts the payables issued since 01/10/2004.

#include "payables/lancamentos_pagar.h"
#include "records/cContasPagar.h"
#include "shell/tela_cadastro.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvt::payables {

class mov_contas_pagar : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit mov_contas_pagar(QWidget* parent = nullptr);

    QGroupBox* fra_dados;
    QLineEdit* txt_registro;
    QComboBox* dtcbo_fornecedor;
    QLineEdit* msk_data_emissao;
    QPushButton* cmd_data_emissao;
    QLineEdit* msk_data_vencimento;
    QPushButton* cmd_data_vencimento;
    QLineEdit* txt_valor;
    QLineEdit* txt_numero_documento;
    QComboBox* cbo_local_cobranca;
    QComboBox* cbo_conta;
    QLineEdit* txt_complemento;
    QLabel* lbl_data_digitacao;

public Q_SLOTS:
    void Form_Activate();
    void cmd_novo_KeyPress(int& keyAscii);
    void dtcbo_fornecedor_LostFocus();
    void msk_data_emissao_GotFocus();
    void msk_data_vencimento_GotFocus();
    void cmd_data_emissao_Click();
    void cmd_data_vencimento_Click();
    void txt_valor_KeyPress(int& keyAscii);
    void txt_valor_LostFocus();
    void txt_complemento_KeyPress(int& keyAscii);

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool PesquisaRegistro() override;
    QString DescricaoRegistro() const override;
    QString MensagemExclusaoRecusada() const override;

private:
    void CarregaFornecedores();
    bool ValidaConta(kvt::shell::Verificacao& v);
    void PreencheDataVazia(QLineEdit* campo);
    // The payable as last read or saved; saves and deletions compare the stored row with it.
    cContasPagar cp_;
    // Filled by ValidaConta and used by GravaRegistro, so it is current only after the checks have
    // run.
    DadosFornecedor fornecedor_;
    // Starts at -1 and is set whenever the supplier list is read.
    int empresaCarregada_ = -1;
    // True only while a new payable is open for typing, not during a change.
    bool novo_ = false;
    // Filled by a save or a deletion and emptied by MostraRegistro when it shows them.
    Avisos avisos_;
};

}  // namespace kvt::payables
