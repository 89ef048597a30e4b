#pragma once
// "Movimento do Caixa": the company cash book, one entry at a time with the day's debit and credit
// totals. Entries typed here are "1 - Manual" and only those may be altered or deleted; the
// automatic ones (posted by other screens through the integration table) and the closing ones are
// shown only. Ctrl+R on Novo recalculates the account balances. The screen writes no audit rows.

#include "records/cMovimentoFinanceiro.h"
#include "shell/tela_cadastro.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvt::cash {

class movimento_caixa : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_caixa(QWidget* parent = nullptr);

    QGroupBox* frm_dados;
    QLineEdit* txt_numero_movimento;
    QLineEdit* msk_data;
    QPushButton* cmd_data;
    QLineEdit* txtContaReduzidaDebito;
    QComboBox* dtcboContaDebito;
    QLineEdit* txtContaReduzidaCredito;
    QComboBox* dtcboContaCredito;
    QLineEdit* txt_valor;
    QLineEdit* txtHistoricoPadrao;
    QComboBox* dtcbo_historico;
    QLineEdit* txt_complemento;
    QLineEdit* txt_documento;
    QComboBox* cbo_tipo_movimento;
    QCheckBox* chkFluxoCaixa;
    QLabel* lblTotalDebito;
    QLabel* lblTotalCredito;

public Q_SLOTS:
    void Form_Activate();
    void cmd_novo_KeyPress(int& keyAscii);
    void txt_numero_movimento_KeyPress(int& keyAscii);
    void txt_numero_movimento_LostFocus();
    void msk_data_GotFocus();
    void cmd_data_Click();
    void txtContaReduzidaDebito_KeyPress(int& keyAscii);
    void txtContaReduzidaDebito_LostFocus();
    void dtcboContaDebito_LostFocus();
    void txtContaReduzidaCredito_KeyPress(int& keyAscii);
    void txtContaReduzidaCredito_LostFocus();
    void dtcboContaCredito_LostFocus();
    void txt_valor_GotFocus();
    void txt_valor_KeyPress(int& keyAscii);
    void txt_valor_LostFocus();
    void txtHistoricoPadrao_KeyPress(int& keyAscii);
    void txtHistoricoPadrao_LostFocus();
    void dtcbo_historico_LostFocus();

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool LocalizaDepoisDeExcluir() override;
    bool PesquisaRegistro() override;
    bool RegistroAlteravel() const override;
    QString MensagemExclusaoRecusada() const override;

private:
    void CarregaListas();
    // A reduced code typed in its box shown in its list (modes 1 and 2).
    void ConfereContaDigitada(QLineEdit* codigo, QComboBox* lista);
    // An account chosen in its list written in its box.
    void ConfereContaEscolhida(QLineEdit* codigo, QComboBox* lista);
    // The account of a stored entry shown in its box and list ("Conta não cadastrada=" when the
    // chart no longer has it).
    void MostraConta(const QString& conta, QLineEdit* codigo, QComboBox* lista);
    bool editando() const { return estado() != Estado::Navegando; }

    cMovimentoFinanceiro mov_;
    // The entry shown or saved last.
    bool temChave_ = false;
    QDate chaveData_;
    int chaveNumero_ = 0;
    bool carregada_ = false;
    bool ativada_ = false;
    // The chart-of-accounts codes of the entry being saved, resolved by the check.
    QString contaDebito_;
    QString contaCredito_;
};

}  // namespace kvt::cash
