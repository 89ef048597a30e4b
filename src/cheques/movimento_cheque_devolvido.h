#pragma once
// "Movimentação de Cheques Devolvidos": a cheque the bank returned unpaid, copied from its settled
// row (which stays) or typed from nothing, completed with the bank, the drawer's CPF/CNPJ, the
// return date, the reason and a situation. Nothing is posted anywhere.

#include "records/cMovimentoChequeDevolvido.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/tela_cadastro.h"

#include <QDate>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace kvt::cheques {

// The returned-cheque screens' lists of a register (`Bancos`, `Situacao_Cheque_Devolvido`): the
// names in order, each keeping its code; none chosen.
void CarregaListaCodigoNome(QComboBox* lista, const QString& tabela);
// The code chosen in such a list; 0 when none.
int CodigoDaLista(const QComboBox* lista);
// The cash types of a returned cheque, in their fixed order.
void CarregaTiposMovimento(QComboBox* lista);

class movimento_cheque_devolvido : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_cheque_devolvido(QWidget* parent = nullptr);

    QGroupBox* frm_dados;
    QLineEdit* msk_data_digitacao;
    QLineEdit* msk_data_emissao;
    QComboBox* cbo_periodo;
    QComboBox* cbo_tipo_movimento;
    QLineEdit* msk_valor;
    QLineEdit* msk_data_vencimento;
    QComboBox* dtcbo_banco;
    QLineEdit* txt_conta;
    QLineEdit* txt_cheque;
    QLineEdit* txt_emitente;
    QLineEdit* txtCnpjCpf;
    QLineEdit* msk_data_devolucao;
    QLineEdit* txt_motivo_devolucao;
    QComboBox* dtcboSituacao;
    QLabel* lbl_total;

    bool ValidaCampos();
    bool VerificaLiberacaoDigitacao2();

public Q_SLOTS:
    void Form_Activate();
    void Form_Deactivate();
    void msk_data_digitacao_GotFocus();
    void msk_data_emissao_GotFocus();
    void msk_data_vencimento_GotFocus();
    void msk_data_devolucao_GotFocus();
    void msk_valor_KeyPress(int& keyAscii);
    void msk_valor_LostFocus();
    void txt_conta_KeyPress(int& keyAscii);
    void txt_conta_LostFocus();
    void txt_cheque_KeyPress(int& keyAscii);
    void txt_cheque_LostFocus();
    void txt_emitente_GotFocus();
    void txt_motivo_devolucao_GotFocus();

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool PesquisaRegistro() override;
    bool LocalizaDepoisDeExcluir() override { return cheque_.LocalizarUltimo(gEmpresa); }
    bool DigitacaoPermitida() const override;
    QString MensagemExclusaoRecusada() const override;
    bool MostraFalhaGravacao() override;

private:
    bool ConfereMostrado();
    bool alterado_ = false;   // the last save or deletion met a row changed at another workstation
    void AtivacaoCompleta();
    void CopiaDoBaixado();
    QWidget* proximoCampo(QWidget* campo) const;
    // Enter moves to the next field, from the situation to Ok.
    void campo_KeyPress(int& keyAscii);

    cMovimentoChequeDevolvido cheque_;
    bool temChave_ = false;
    QDate chaveEmissao_;
    QString chaveConta_;
    QString chaveCheque_;
    int ordem_ = 0;
    QString barra1_, barra2_, barra3_;
    bool mantemCabecalho_ = false;
    bool retornando_ = false;
    bool carregada_ = false;
    int empresaAtivada_ = -1;
};

}  // namespace kvt::cheques
