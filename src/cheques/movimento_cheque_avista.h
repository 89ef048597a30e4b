#pragma once
// "Movimentação de Cheques à Vista": the cheques received at sight in a cash shift, as bare
// amounts with their CMC-7 line, numbered in typing order within the shift and movement type. The
// screen posts nothing to the cash ledger and writes no audit rows. After a new cheque the next
// one starts at once, keeping the shift.

#include "cheques/codigo_barra.h"
#include "records/cMovimentoChequeAvista.h"
#include "shell/tela_cadastro.h"

#include <QDate>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace kvt::cheques {

class movimento_cheque_avista : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_cheque_avista(QWidget* parent = nullptr);

    QGroupBox* frm_dados;
    QLineEdit* msk_data_emissao;
    QComboBox* cbo_periodo;
    QComboBox* cbo_tipo_movimento;
    QLineEdit* msk_valor;
    QLabel* lbl_total;
    QuadroCodigoBarra* frmCodigoBarra;

    bool ValidaCampos();
    bool VerificaLiberacaoDigitacao2();
    bool BuscaProximoCaixa();

public Q_SLOTS:
    void Form_Activate();
    void Form_Deactivate();
    void msk_data_emissao_GotFocus();
    void msk_data_emissao_KeyPress(int& keyAscii);
    void msk_data_emissao_LostFocus();
    void cbo_periodo_KeyPress(int& keyAscii);
    void cbo_tipo_movimento_KeyPress(int& keyAscii);
    void msk_valor_GotFocus();
    void msk_valor_KeyPress(int& keyAscii);
    void msk_valor_LostFocus();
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
    QString MensagemExclusaoRecusada() const override;
    void DepoisDeGravar(bool novo) override;

private:
    void AtivacaoCompleta();

    cMovimentoChequeAvista cheque_;
    CodigoBarra codigo_;
    bool temChave_ = false;
    QDate chaveData_;
    QString chavePeriodo_;
    QString chaveTipo_;
    int chaveOrdem_ = 0;
    int periodos_ = 1;
    bool codigoObrigatorio_ = false;
    bool mantemCabecalho_ = false;
    bool retornando_ = false;
    bool carregada_ = false;
    int empresaAtivada_ = -1;
};

}  // namespace kvt::cheques
