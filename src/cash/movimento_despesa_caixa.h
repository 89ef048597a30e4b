#pragma once
// "Movimento de Despesas do Caixa": the expenses paid in cash out of a shift's cash. Each expense
// is at once a settled payable of its supplier under the expense's own number (expenses, payables
// and settlements share one numbering) and an entry of the forecourt cash ledger under the
// integration "DESPESA CAIXA"; a save, a change and a deletion are one transaction each. The
// island-cash companion program opens the screen with a "CaixaPista" call; Ctrl+P on Novo posts
// every expense since 01/10/2004 again.

#include "cash/entrada_caixa.h"
#include "records/cMovimentoDespesaCaixa.h"
#include "records/cMovimentoCaixaPista.h"
#include "shell/tela_cadastro.h"

#include <QDate>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvt::cash {

class movimento_despesa_caixa : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_despesa_caixa(QWidget* parent = nullptr);

    QGroupBox* frm_dados;
    QLineEdit* txt_registro;
    QLabel* lbl_data_digitacao;
    QLineEdit* msk_data_movimento;
    QPushButton* cmd_data_e;
    QComboBox* cbo_periodo;
    QComboBox* cbo_tipo_movimento;
    QComboBox* cboIlha;
    QComboBox* dtcbo_fornecedor;
    QLineEdit* txt_valor;
    QLineEdit* txt_numero_documento;
    QComboBox* cbo_conta;
    QLineEdit* txt_complemento;
    QLabel* lbl_total;

public Q_SLOTS:
    void Form_Activate();
    void Form_Unload(int& cancel);
    void cmd_novo_KeyPress(int& keyAscii);
    void txt_registro_KeyPress(int& keyAscii);
    void txt_registro_LostFocus();
    void msk_data_movimento_GotFocus();
    void cmd_data_e_Click();
    void dtcbo_fornecedor_LostFocus();
    void txt_valor_KeyPress(int& keyAscii);
    void txt_valor_LostFocus();
    void cmd_cancelar_Fecha();
    void cmd_excluir_Fecha();

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    // The expense of that number, as stored, with its ledger entry.
    static cMovimentoCaixaPista::Fonte origemGravada(int registro);
    bool ExcluiRegistro() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool LocalizaDepoisDeExcluir() override;
    bool PesquisaRegistro() override;
    QString DescricaoRegistro() const override;
    QString DescricaoAnterior() const override;
    QString TituloFalhaGravacao() const override { return tituloFalha_; }
    QString MensagemExclusaoRecusada() const override { return QStringLiteral("Registro não excluido!"); }
    void DepoisDeGravar(bool novo) override;

private:
    bool TrataChamadaCaixaPista(const QString& chamada);
    // The message of a number another expense, payable or settlement uses; empty when it is free.
    QString NumeroEmUso(int registro);
    bool ValidaPeriodo();
    bool ValidaConta();
    void SugereContaFornecedor();
    // Posts the expense `d` to the ledger (replacing nothing, or the entry whose stamps are given);
    // its number, 0 with the messages kept in `pendencias` when it could not.
    int IncluiMovimentoCaixa(const cMovimentoDespesaCaixa& d, const QString& valorDigitado, const QDate& dataDigitacao,
                             const QTime& horaDigitacao, Pendencias& pendencias);
    void ProcessaDespesaDeCaixa();
    void fecha();
    bool editando() const { return estado() != Estado::Navegando; }

    cMovimentoDespesaCaixa mov_;
    bool ativada_ = false;
    bool fechada_ = false;
    int salvas_ = 0;
    QDate ultimaData_;
    int ultimoPeriodo_ = 0;
    int ultimaIlha_ = 0;
    int ultimoTipo_ = 0;
    int chaveRegistro_ = 0;
    QDate chaveData_;
    int chavePeriodo_ = 0;
    kvt::Currency chaveValor_;
    int chaveFornecedor_ = 0;
    int numeroCaixa_ = 0;
    bool chamada_ = false;
    QDate chamadaData_;
    int chamadaPeriodo_ = 0;
    int chamadaIlha_ = 0;
    int chamadaTipo_ = 0;
    int tipoCaixa_ = 2;
    int origem_ = 0;
    Pendencias pendencias_;
    QString tituloFalha_ = QStringLiteral("Erro de Verificação!");
};

}  // namespace kvt::cash
