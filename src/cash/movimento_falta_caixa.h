#pragma once
// "Movimentação da Falta de Caixa": the shortages ("F"), surpluses ("S", stored negative) and
// staff vouchers ("V") of a shift per employee. A save writes the row, its entry in the
// forecourt cash ledger (none for a voucher not paid out of the island's cash) and its settled
// payable under the supplier that stands for shortages or for vouchers, all in one transaction.
// The island-cash companion program opens the screen with a "CaixaPista" call to include, alter
// or delete one entry; the screen answers when it closes.

#include "cash/entrada_caixa.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/cMovimentoFaltaCaixa.h"
#include "shell/tela_cadastro.h"

#include <QDate>
#include <QTime>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace kvt::cash {

class movimento_falta_caixa : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_falta_caixa(QWidget* parent = nullptr);

    QGroupBox* frm_dados;
    QLineEdit* txtData;
    QComboBox* cbo_periodo;
    QComboBox* cboIlha;
    QComboBox* cboTipoMovimento;
    QCheckBox* chkCaixaPista;
    QLineEdit* txt_funcionario;
    QComboBox* dtcbo_funcionario;
    QLineEdit* txtValor;
    QLineEdit* txt_observacao;
    QComboBox* dtcbo_observacao;
    QLabel* lblTotalFalta;
    QLabel* lblTotalVale;
    QLabel* lblTotalGeral;

public Q_SLOTS:
    void Form_Activate();
    void Form_Unload(int& cancel);
    void cmd_novo_KeyPress(int& keyAscii);
    void txtData_GotFocus();
    void txtData_KeyPress(int& keyAscii);
    void txtData_LostFocus();
    void chkCaixaPista_KeyPress(int& keyAscii);
    void txt_funcionario_KeyPress(int& keyAscii);
    void txt_funcionario_LostFocus();
    void dtcbo_funcionario_Click();
    void txtValor_KeyPress(int& keyAscii);
    void txtValor_LostFocus();
    void dtcbo_observacao_LostFocus();
    void cmd_cancelar_Fecha();
    void cmd_excluir_Fecha();

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    // The row shown, as stored, with its ledger entry.
    cMovimentoCaixaPista::Fonte origemGravada() const;
    bool ExcluiRegistro() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool LocalizaDepoisDeExcluir() override;
    bool PesquisaRegistro() override;
    bool ConfirmaExclusao() override;
    QString DescricaoRegistro() const override;
    QString DescricaoAnterior() const override;
    QString TituloFalhaGravacao() const override { return tituloFalha_; }
    QString MensagemExclusaoRecusada() const override { return QStringLiteral("Registro não excluido!"); }
    void DepoisDeGravar(bool novo) override;

private:
    // The call of the island-cash program; false when its fields are not a call (nothing done).
    bool TrataChamadaCaixaPista(const QString& chamada);
    void TotalizaMes();
    // Ctrl+P on Novo: the settlements of the first half of 2008 get the supplier of their kind.
    void ProcessaRegravaFornecedorBaixa();
    // A surplus typed positive becomes negative, with its observation; true when it did.
    bool NormalizaSobra();
    bool ConfereFuncionario();
    QString letraTipo() const;
    bool editando() const { return estado() != Estado::Navegando; }
    void fecha();

    cMovimentoFaltaCaixa mov_;
    bool ativada_ = false;
    bool fechada_ = false;
    bool caixaIndividual_ = false;
    int fornecedorFalta_ = 0;
    int fornecedorVale_ = 0;
    // The key of the entry shown, and its island and amount for the audit of a change.
    QDate chaveData_;
    QString chavePeriodo_;
    int chaveFuncionario_ = 0;
    QString chaveTipo_;
    int chaveOrdem_ = 0;
    int chaveIlha_ = 0;
    kvt::Currency chaveValor_;
    // The island-cash call (none: period "0", ledger type 2, origin 0, operator 0, the user).
    bool chamada_ = false;
    QDate chamadaData_;
    QString chamadaPeriodo_ = QStringLiteral("0");
    int chamadaIlha_ = 0;
    QString chamadaTipo_;
    int tipoCaixa_ = 2;
    int origem_ = 0;
    int usuarioCaixa_ = 0;
    int operador_ = 0;
    // Told once the transaction is over.
    Pendencias pendencias_;
    QString tituloFalha_ = QStringLiteral("Erro de Integridade!");
};

}  // namespace kvt::cash
