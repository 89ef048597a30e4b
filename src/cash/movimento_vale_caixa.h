#pragma once
// "Movimento de Vales do Caixa": the vouchers a shift's cash desk issued or received instead of
// money, with the grid of every voucher of the shift, island and kind of cash on show. Novo
// proposes the shift after the company's last voucher; after a save it keeps the shift typed.

#include "records/cMovimentoValeCaixa.h"
#include "shell/tela_cadastro.h"

#include <QDate>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QTableWidget;

namespace kvt::cash {

// The shift proposed after the last one of a company: the next shift of the day, or the first
// shift of the next day after the company's last shift of a day.
struct ProximoTurno {
    QDate data;
    int periodo = 1;
};
ProximoTurno ProximoTurnoDoCaixa(const QDate& data, int periodo, int quantidadePeriodos);

class movimento_vale_caixa : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_vale_caixa(QWidget* parent = nullptr);

    QGroupBox* frm_dados;
    QLineEdit* msk_data;
    QComboBox* cbo_periodo;
    QLineEdit* txt_numero_ilha;
    QComboBox* cbo_tipo_movimento;
    QLineEdit* txt_funcionario;
    QComboBox* dbcbo_funcionario;
    QComboBox* cbo_tipo_vale;
    QComboBox* cbo_tipo_documento;
    QLineEdit* txt_numero_documento;
    QLineEdit* txt_valor;
    QLineEdit* txt_observacao;
    QTableWidget* grid_vale_caixa;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_GotFocus();
    void txt_numero_ilha_KeyPress(int& keyAscii);
    void txt_funcionario_GotFocus();
    void txt_funcionario_KeyPress(int& keyAscii);
    void txt_funcionario_LostFocus();
    void dbcbo_funcionario_LostFocus();
    void txt_valor_KeyPress(int& keyAscii);
    void txt_valor_LostFocus();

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
    bool ConfirmaExclusao() override;
    bool RegistroAlteravel() const override;
    QString TituloFalhaGravacao() const override { return QStringLiteral("Erro na Tabela: MOVIMENTO_VALE_CAIXA"); }
    void DepoisDeGravar(bool novo) override;

private:
    bool BuscaProximoCaixa();
    void CarregaGrid();
    bool ConfereFuncionario();
    bool editando() const { return estado() != Estado::Navegando; }

    cMovimentoValeCaixa mov_;
    bool ativada_ = false;
    bool salvo_ = false;
    int quantidadePeriodos_ = 1;
    // The key of the voucher on show.
    bool temChave_ = false;
    QDate chaveData_;
    int chavePeriodo_ = 0;
    int chaveIlha_ = 0;
    int chaveTipo_ = 0;
    QString chaveDocumento_;
};

}  // namespace kvt::cash
