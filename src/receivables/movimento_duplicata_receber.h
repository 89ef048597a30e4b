#pragma once
// "Movimento das Duplicatas à Receber": a credit customer's trade bill for a billing period. Saving
// a new one posts it to the cash book under "DUPLICATAS A RECEBER" and settles the customer's open
// notes of the period (every company's) under its number; a change replaces the posting; deleting
// it takes the posting and brings the notes back. Each of these is one transaction. Imprimir gives
// the bill its bank number (the holder's next) and asks KvtNet for the bank slip.

#include "receivables/lancamentos_receber.h"
#include "records/cCliente.h"
#include "records/cDuplicataReceber.h"
#include "shell/tela_cadastro.h"

#include <QDate>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kvt::receivables {

class movimento_duplicata_receber : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_duplicata_receber(QWidget* parent = nullptr);

    QGroupBox* frmDados;
    QLineEdit* txt_numero_documento;
    QComboBox* dtcboCliente;
    QLineEdit* msk_data_emissao;
    QLineEdit* msk_data_periodo_inicial;
    QLineEdit* msk_data_periodo_final;
    QLineEdit* txt_numero_duplicata;
    QLineEdit* msk_data_vencimento;
    QLineEdit* txt_valor_vencimento;
    QLineEdit* txt_valor_custo;
    QComboBox* cboPortadorFinanceiro;
    QPushButton* cmd_imprimir;

public Q_SLOTS:
    void Form_Activate();
    void Form_Deactivate();
    void cmd_novo_KeyPress(int& keyAscii);
    void cmd_imprimir_Click();
    void txt_numero_documento_KeyPress(int& keyAscii);
    void txt_numero_documento_LostFocus();
    void dtcboCliente_LostFocus();
    void txt_numero_duplicata_KeyPress(int& keyAscii);
    void txt_numero_duplicata_LostFocus();
    void txt_valor_vencimento_GotFocus();
    void txt_valor_vencimento_KeyPress(int& keyAscii);
    void txt_valor_custo_KeyPress(int& keyAscii);
    void txt_valor_vencimento_LostFocus();
    void txt_valor_custo_LostFocus();

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool ConfirmaExclusao() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool LocalizaDepoisDeExcluir() override;
    bool PesquisaRegistro() override;
    QString DescricaoRegistro() const override;
    QString TituloFalhaGravacao() const override { return QStringLiteral("Erro de Integridade."); }
    void AjustaBotoes() override;
    void DepoisDeGravar(bool novo) override;
    QString MensagemRegistroExcluido() const override;

private:
    void CarregaListas();
    // The bill typed on the screen into the record.
    void PreencheRegistro(cDuplicataReceber& d) const;
    // The bill posted to the cash book, inside the open transaction (a refusal is told after it and
    // the bill goes on without an entry): the entry's number, 0 when none.
    int IncluiMovimentoCaixa(kvt::Currency valor, const QDate& emissao, int documento, int cliente);
    // Ctrl+P on Novo: every bill of the company issued from 01/10/2004 on posted again, each
    // entry replacing the one the bill holds.
    void ProcessaDuplicataReceber();
    bool editando() const { return estado() != Estado::Navegando; }

    cDuplicataReceber dup_;
    cCliente cliente_;
    // The bill shown: its number.
    int documento_ = 0;
    // The number Novo proposed: a save that finds it taken meanwhile takes the next free one.
    int proposto_ = 0;
    // The notes' total the amount field proposed for a new bill (negative: none proposed).
    kvt::Currency valorProposto_ = kvt::Currency(-1);
    int empresaAtiva_ = -1;
    bool desativada_ = false;
    Avisos avisos_;
};

}  // namespace kvt::receivables
