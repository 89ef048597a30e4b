#pragma once
// "Baixa de Cheque Devolvido": the drawer's payment of a returned cheque moves it to the settled
// returned cheques (situation 6) with who received it, the day and the parts paid in cash, by
// cheque at sight and post-dated; "&Estornar" moves it back. Each move is one transaction, so the
// cheque is never in both tables. Nothing is posted anywhere.

#include "records/cBaixaChequeDevolvido.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/tela_cadastro.h"

#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace kvt::cheques {

// The payment typed on the screen.
struct PagamentoDevolvido {
    QString recebidoPor;
    QDate data;
    kvt::Currency dinheiro, chequeAVista, chequeAPrazo;
};

// Inside the caller's transaction: the returned cheque, read again under lock, settled with the
// payment, then removed from the returned cheques; refused when the stored cheque is no longer the
// `devolvido` the screen showed. The text of the failure in `falha` (empty when done).
bool LiquidaChequeDevolvido(const cMovimentoChequeDevolvido& devolvido, const PagamentoDevolvido& p, QString* falha);
// Inside the caller's transaction: the settled row, read again under lock, back to the returned
// cheques (its situation and CPF/CNPJ, no payment), then removed from the settled ones; refused
// the same way when it is no longer the `baixa` the screen showed.
bool EstornaChequeDevolvido(const cBaixaChequeDevolvido& baixa, QString* falha);

class movimento_cheque_devolvido_baixado : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_cheque_devolvido_baixado(QWidget* parent = nullptr);

    QGroupBox* frm_dados;
    QLabel* lblDataDigitacao;
    QLabel* lbl_data_emissao;
    QLabel* lbl_periodo;
    QComboBox* cbo_tipo_movimento;
    QComboBox* dtcbo_banco;
    QLabel* lbl_numero_conta;
    QLabel* lbl_cheque;
    QLabel* lbl_data_vencimento;
    QLabel* lbl_valor;
    QLabel* lbl_emitente;
    QLabel* lblCnpjCpf;
    QLabel* lbl_data_devolucao;
    QLabel* lbl_motivo_devolucao;
    QComboBox* dtcboSituacao;
    QLineEdit* txt_recebido_por;
    QLineEdit* msk_data_pagamento;
    QLineEdit* txtValorPagoDinheiro;
    QLineEdit* txtValorPagoChequeVista;
    QLineEdit* txtValorPagoChequePrazo;

    bool ValidaCampos();

public Q_SLOTS:
    void Form_Activate();
    void Form_Deactivate();
    void txtValorPagoDinheiro_GotFocus();
    void txtValorPagoDinheiro_KeyPress(int& keyAscii);
    void txtValorPagoDinheiro_LostFocus();
    void txtValorPagoChequeVista_GotFocus();
    void txtValorPagoChequeVista_KeyPress(int& keyAscii);
    void txtValorPagoChequeVista_LostFocus();
    void txtValorPagoChequePrazo_GotFocus();
    void txtValorPagoChequePrazo_KeyPress(int& keyAscii);
    void txtValorPagoChequePrazo_LostFocus();

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool ConfirmaExclusao() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool PesquisaRegistro() override;
    bool LocalizaDepoisDeExcluir() override { return baixa_.LocalizarUltimo(gEmpresa); }
    bool MostraFalhaGravacao() override;
    QString MensagemExclusaoRecusada() const override { return falha_; }

private:
    void AtivacaoCompleta();
    void MostraDevolvido(const cMovimentoChequeDevolvido& d);
    void recarregaBaixa();
    void TeclaValor(QLineEdit* campo, int& keyAscii);
    void SaiValor(QLineEdit* campo);
    void campo_KeyPress(int& keyAscii);
    kvt::Currency totalPago() const;

    cBaixaChequeDevolvido baixa_;
    cMovimentoChequeDevolvido devolvido_;
    bool temDevolvido_ = false;
    QString falha_;
    bool retornando_ = false;
    bool carregada_ = false;
    int empresaAtivada_ = -1;
};

}  // namespace kvt::cheques
