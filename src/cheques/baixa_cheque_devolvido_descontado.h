#pragma once
// "Baixa de Cheque Devolvido Descontado": a paid returned cheque filed as discounted, with the
// employee's name, a payment date and an inactive mark; "&Extornar" puts the settled row back
// exactly as it was. Each move is one transaction. Nothing is posted anywhere.

#include "records/cBaixaChequeDevolvidoDescontado.h"
#include "records/movimenta_registro.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/tela_cadastro.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace kvt::cheques {

// Inside the caller's transaction: the settled returned cheque, read again under lock, filed as
// discounted (the typed employee's name, payment date and inactive mark taken from `d`), then
// removed from the settled ones; refused (Alterado) when it is no longer the `baixa` shown.
kvt::records::Movimentacao DescontaChequeDevolvido(const cBaixaChequeDevolvido& baixa, const Baixa_Cheque_Devolvido_Descontado& d);
// Inside the caller's transaction: the discounted row, read again under lock, put back as the
// settled row, then removed; refused the same way when it is no longer the `d` shown.
kvt::records::Movimentacao EstornaDescontoChequeDevolvido(const Baixa_Cheque_Devolvido_Descontado& d);

class baixa_cheque_devolvido_descontado : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit baixa_cheque_devolvido_descontado(QWidget* parent = nullptr);

    QGroupBox* frm_dados;
    QLabel* lbl_banco;
    QLabel* lbl_agencia;
    QLabel* lbl_cheque;
    QLabel* lbl_valor;
    QLabel* lbl_emitente;
    QLabel* lbl_data_entrega;
    QLabel* lbl_motivo;
    QLineEdit* txt_funcionario;
    QLineEdit* msk_data_pagamento;
    QCheckBox* chk_inativo;

    bool ValidaCampos();

public Q_SLOTS:
    void Form_Activate();
    void Form_Deactivate();
    void txt_funcionario_KeyPress(int& keyAscii);
    void msk_data_pagamento_KeyPress(int& keyAscii);
    void chk_inativo_KeyPress(int& keyAscii);

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool ConfirmaExclusao() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool LocalizaDepoisDeExcluir() override { return desconto_.LocalizarUltimo(gEmpresa); }
    bool PesquisaRegistro() override;
    bool MostraFalhaGravacao() override;
    QString MensagemExclusaoRecusada() const override;

private:
    void AtivacaoCompleta();
    void MostraBaixado(const Baixa_Cheque_Devolvido_Descontado& d);
    void recarregaDesconto();

    Baixa_Cheque_Devolvido_Descontado desconto_;
    cBaixaChequeDevolvido baixa_;
    bool temBaixa_ = false;
    bool alterado_ = false;   // the last save or reversal met a row changed at another workstation
    bool retornando_ = false;
    bool carregada_ = false;
    int empresaAtivada_ = -1;
};

}  // namespace kvt::cheques
