#pragma once
// "Movimento do Histórico do Caixa": per company, date, shift, island and kind of cash one row
// splitting the shift's cash into twelve money columns. Most money fields fill themselves with
// what the other screens recorded for the shift when they get the focus; leaving the kind warns
// of earlier shifts with movements and no history row. "Conversao" copies the whole history into
// composition lines. The screen writes no audit rows.

#include "records/cMovimentoHistorico.h"
#include "shell/tela_cadastro.h"

#include <QDate>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvt::cash {

class movimento_historico : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_historico(QWidget* parent = nullptr);

    QGroupBox* frmDados;
    QLineEdit* msk_data;
    QComboBox* cbo_periodo;
    QLineEdit* txt_numero_ilha;
    QComboBox* cbo_tipo_movimento;
    QLineEdit* txt_cheque_predatado;
    QLineEdit* txt_cheque_avista;
    QLineEdit* txt_dinheiro;
    QLineEdit* txt_nota;
    QLineEdit* txt_dinners;
    QLineEdit* txt_amex;
    QLineEdit* txt_visa;
    QLineEdit* txt_hipercheque;
    QLineEdit* txt_afericao;
    QLineEdit* txt_transferencia;
    QLineEdit* txt_assalto;
    QLineEdit* txt_despesa;
    QLabel* lbl_total;
    QLineEdit* txt_funcionario;
    QComboBox* dbcbo_funcionario;
    QPushButton* Command2;

public Q_SLOTS:
    void Form_Activate();
    void cbo_tipo_movimento_LostFocus();
    void txt_funcionario_LostFocus();
    void dbcbo_funcionario_LostFocus();
    void Command2_Click();

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool PesquisaRegistro() override;
    bool ConfirmaExclusao() override;
    bool RegistroAlteravel() const override;
    QString TituloFalhaGravacao() const override { return QStringLiteral("Erro na Tabela: MOVIMENTO_HISTORICO"); }

private:
    void PreencheDaFonte(QLineEdit* campo);
    kvt::Currency CalculaTotal();
    bool PeriodoAnteriorAberto();
    bool editando() const { return estado() != Estado::Navegando; }
    std::array<QLineEdit*, 12> valores() const;

    cMovimentoHistorico mov_;
    bool ativada_ = false;
    int quantidadePeriodos_ = 1;
    bool temChave_ = false;
    QDate chaveData_;
    int chavePeriodo_ = 0;
    int chaveIlha_ = 0;
    int chaveTipo_ = 0;
};

}  // namespace kvt::cash
