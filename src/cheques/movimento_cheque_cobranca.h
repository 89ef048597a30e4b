/*
 * Declares the form as a TelaCadastro whose protected overrides supply the clearing, showing,
 * checking, saving and moving for one cChequeCobranca record. The public slots are the field
 * events, which the constructor connects. The private members hold that record, the key it was
 * loaded under and the flags that steer activation.
 */
#pragma once
// "Movimentação de Cheques em Cobrança": the register of the cheques handed over for collection,
// typed by hand (bank, agency, account, cheque, amount, drawer, reason) and linked to no other
// cheque table. Nothing is posted anywhere.

#include "records/cChequeCobranca.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/tela_cadastro.h"

class QGroupBox;
class QLineEdit;

namespace kvt::cheques {

class movimento_cheque_cobranca : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_cheque_cobranca(QWidget* parent = nullptr);

    QGroupBox* frm_dados;
    QLineEdit* txt_banco;
    QLineEdit* txt_agencia;
    QLineEdit* txt_conta;
    QLineEdit* txt_cheque;
    QLineEdit* msk_valor;
    QLineEdit* txt_emitente;
    QLineEdit* txt_motivo;

    bool ValidaCampos();

public Q_SLOTS:
    void Form_Activate();
    void Form_Deactivate();
    void txt_banco_KeyPress(int& keyAscii);
    void txt_agencia_KeyPress(int& keyAscii);
    void txt_conta_KeyPress(int& keyAscii);
    void txt_cheque_KeyPress(int& keyAscii);
    void txt_cheque_LostFocus();
    void msk_valor_KeyPress(int& keyAscii);
    void msk_valor_LostFocus();
    void txt_emitente_KeyPress(int& keyAscii);
    void txt_motivo_KeyPress(int& keyAscii);

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool LocalizaRegistro(Movimento movimento) override;
    // After a deletion the company's last cheque is shown, not a neighbour of the deleted one;
    // false means none was found.
    bool LocalizaDepoisDeExcluir() override { return cheque_.LocalizarUltimo(gEmpresa); }
    bool PesquisaRegistro() override;
    bool MostraFalhaGravacao() override;
    QString MensagemExclusaoRecusada() const override { return QStringLiteral("Não foi possível excluir cheque em cobrança."); }

private:
    // Passes Enter on to Proximo and filters the other keys.
    void Digitos(QLineEdit* proximo, int& keyAscii);
    void Proximo(QWidget* proximo, int& keyAscii);

    cChequeCobranca cheque_;
    bool temChave_ = false;
    int chaveBanco_ = 0;
    // Together with chaveBanco_, the key as stored when the cheque was shown; the boxes may differ
    // from it during a change.
    QString chaveAgencia_, chaveConta_, chaveCheque_;
    bool retornando_ = false;
    bool carregada_ = false;
    // Stays at -1 until the first full activation stores the company.
    int empresaAtivada_ = -1;
};

}  // namespace kvt::cheques
