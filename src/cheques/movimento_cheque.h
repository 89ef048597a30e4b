#pragma once
// "Movimentação de Cheques": every cheque the station receives, post-dated or not, with the cash
// shift that took it, the drawer's bank data, the amount, the due date, the CMC-7 line (typed or
// read by the check reader) and the employee who took it. Saving a cheque of movement type 1 or 2
// posts its amount to the forecourt cash ledger of the shift, in the same transaction; a change or
// deletion takes that entry back first. After a new cheque the next one starts at once, keeping
// the shift. Ctrl+P on Novo posts every cheque of the company again.

#include "cheques/codigo_barra.h"
#include "cheques/lancamento_cheque.h"
#include "records/cMovimentoCheque.h"
#include "shell/tela_cadastro.h"

#include <QDate>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace kvt::cheques {

class movimento_cheque : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_cheque(QWidget* parent = nullptr);

    QGroupBox* frm_dados;
    QLineEdit* txtDataEmissao;
    QComboBox* cbo_periodo;
    QComboBox* cbo_tipo_movimento;
    QComboBox* cboIlha;
    QLineEdit* txtDataCustodia;
    QLineEdit* txtValor;
    QLineEdit* txtDataVencimento;
    QLineEdit* txtCpfCnpj;
    QLineEdit* txt_conta;
    QLineEdit* txtBanco;
    QLineEdit* txtAgencia;
    QLineEdit* txt_cheque;
    QLineEdit* txt_emitente;
    QLineEdit* txt_telefone;
    QLineEdit* txt_funcionario;
    QComboBox* dtcboFuncionario;
    QLabel* lbl_total;
    QuadroCodigoBarra* frmCodigoBarra;

    // The checks before a save (the first failing one told, its field focused).
    bool ValidaCampos();
    bool ValidaCustodia() const;
    bool VerificaLiberacaoDigitacao2();
    // Fills the drawer from another cheque of the account; true when one was found.
    bool ExisteOutroCheque();
    // Proposes the shift of a new cheque; true when the company has cheques.
    bool BuscaProximoCaixa();

public Q_SLOTS:
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload(int& cancel);
    void cmd_novo_KeyPress(int& keyAscii);
    void txtDataEmissao_GotFocus();
    void txtDataEmissao_KeyPress(int& keyAscii);
    void txtDataEmissao_LostFocus();
    void cbo_periodo_KeyPress(int& keyAscii);
    void cbo_tipo_movimento_KeyPress(int& keyAscii);
    void cboIlha_KeyPress(int& keyAscii);
    void txtDataCustodia_GotFocus();
    void txtDataCustodia_KeyPress(int& keyAscii);
    void txtDataCustodia_LostFocus();
    void txtValor_GotFocus();
    void txtValor_KeyPress(int& keyAscii);
    void txtValor_LostFocus();
    void txtDataVencimento_GotFocus();
    void txtDataVencimento_KeyPress(int& keyAscii);
    void txtDataVencimento_LostFocus();
    void txtCpfCnpj_GotFocus();
    void txtCpfCnpj_KeyPress(int& keyAscii);
    void txtCpfCnpj_LostFocus();
    void txt_conta_GotFocus();
    void txt_conta_KeyPress(int& keyAscii);
    void txt_conta_LostFocus();
    void txtBanco_GotFocus();
    void txtBanco_KeyPress(int& keyAscii);
    void txtAgencia_GotFocus();
    void txtAgencia_KeyPress(int& keyAscii);
    void txt_cheque_KeyPress(int& keyAscii);
    void txt_cheque_LostFocus();
    void txt_emitente_GotFocus();
    void txt_emitente_KeyPress(int& keyAscii);
    void txt_telefone_GotFocus();
    void txt_telefone_KeyPress(int& keyAscii);
    void txt_telefone_LostFocus();
    void txt_funcionario_GotFocus();
    void txt_funcionario_KeyPress(int& keyAscii);
    void txt_funcionario_LostFocus();
    void dtcboFuncionario_KeyPress(int& keyAscii);
    void dtcboFuncionario_LostFocus();
    void txt_codigo_barra_1_KeyPress(int& keyAscii);
    void txt_codigo_barra_2_KeyPress(int& keyAscii);
    void txt_codigo_barra_3_KeyPress(int& keyAscii);
    void cmd_ok2_Click();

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
    QString DescricaoRegistro() const override;
    QString MensagemExclusaoRecusada() const override;
    void DepoisDeGravar(bool novo) override;
    bool DigitacaoPermitida() const override;

private:
    void AtivacaoCompleta();
    void CarregaConfiguracao();
    // The island and employee lists of the current company.
    void CarregaListasEmpresa();
    // LoopIncluiMovimentoCaixa.
    void RepostaCheques();
    // The stored cheque has a ledger entry to take back before a change or a deletion.
    bool TemLancamento() const;
    // Taken first inside every transaction that posts or takes back a cheque's entry.
    bool TravaCheques();
    // The cheque shown, read again under lock into `gravado` (refused when changed or gone), and
    // the entry it names taken as the one to withdraw.
    bool ReleGravado(cMovimentoCheque& gravado);
    // What the posting reads of the fields.
    ChequeCaixa ChequeDosCampos(bool novo) const;
    // What the stored cheque posts, read from the row, not from the boxes (the re-run).
    ChequeCaixa ChequeGravado(const cMovimentoCheque& m) const;
    void PreencheRegistro(cMovimentoCheque& m, int numeroMovimento) const;
    void LeCheque();
    void DataGotFocus(QLineEdit* campo);
    void DataLostFocus(QLineEdit* campo);
    bool editando() const { return estado() != Estado::Navegando; }

    cMovimentoCheque cheque_;
    Avisos avisos_;
    CodigoBarra codigo_;
    // The cheque shown or saved last.
    bool temChave_ = false;
    QDate chaveData_;
    QString chaveConta_;
    QString chaveCheque_;
    QString chavePeriodo_;
    QString chaveTipo_;
    int chaveOrdem_ = 0;
    kvt::Currency chaveValor_;
    int chaveMovimentoCaixa_ = 0;
    // Settings of the current company, read at each full activation.
    int periodos_ = 1;
    bool codigoObrigatorio_ = false;
    bool avistaDetalhado_ = false;
    // The shift of the next cheque is kept after the first insert.
    bool mantemCabecalho_ = false;
    bool retornando_ = false;
    bool carregada_ = false;
    int empresaAtivada_ = -1;
    int empresaListas_ = -1;
    // The screen's posting values (menu: origin 5, cash type 2, the logged-in user).
    int origem_ = 5;
    int tipoMovimentoCaixa_ = 2;
    int usuarioLancamento_ = 0;
    // Trade-bill mode ("BaixaDuplicataReceber" in gString): one cheque of type 3 for the post-dated
    // part of a bill's payment, at its date and shift, island 1; the screen closes after it.
    bool modoDuplicata_ = false;
    QDate dataDuplicata_;
    int periodoDuplicata_ = 0;
    kvt::Currency valorDuplicata_;
    void PreencheModoDuplicata();
    // Island-cash mode ("CaixaPista" in gString, from the island-cash program): the cheque of its
    // date, shift, island and movement type, which the fields cannot change, posted with the
    // call's cash type, origin and user. A change, a deletion or a cancel closes the screen.
    bool modoPista_ = false;
    QDate dataPista_;
    int periodoPista_ = 0;
    int ilhaPista_ = 0;
    int tipoPista_ = 0;
    bool gravouPista_ = false;   // the save being closed was a new cheque of the call
    bool fechada_ = false;
    // The call read whole before anything is done; false for a call that is not one.
    bool AtendeChamadaPista(const QString& chamada);
    void PreencheModoPista();
    void fecha();
};

}  // namespace kvt::cheques
