#pragma once
// "Movimentação do Cartão de Crédito": card receivables typed by hand, one amount of a card brand
// taken in a shift of a day at an island and a cash. Each new record is posted to the forecourt
// cash ledger under "CARTAO " + the brand's name in the same transaction, the ledger step under a
// savepoint: a missing integration or a refused entry saves the card with ledger number 0, a
// refused card write takes the ledger step back with it. The island-cash companion program opens
// the screen with a "CaixaPista" call to insert, change or delete one card of a shift, and reads
// the reply written when the screen closes. Ctrl+P on Novo posts every card of the company since
// 01/10/2004 again, each replacing its earlier entry.

#include "records/cMovimentoCaixaPista.h"
#include "records/cMovimentoCartaoCredito.h"
#include "records/cTaxaCartao.h"
#include "shell/kvt_pendencias.h"
#include "shell/tela_cadastro.h"

#include <QDate>
#include <QStringList>
#include <QTime>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace kvt::receivables {

class movimento_cartao_credito : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_cartao_credito(QWidget* parent = nullptr);

    QGroupBox* frm_dados;
    QLineEdit* txtDataEmissao;
    QComboBox* cbo_periodo;
    QComboBox* cbo_tipo_movimento;
    QComboBox* cboIlha;
    QLineEdit* txt_cartao;
    QComboBox* cboCartao;
    QLabel* lbl_numero_lancamento;
    QLineEdit* txtDataVencimento;
    QLineEdit* txtValor;
    QLineEdit* txt_numero_cartao;
    QLineEdit* txtAutorizacao;
    QLineEdit* txtNSU;
    QLabel* lbl_total;

    // Proposes issue date, shift, cash and island of a new record after the company's last one;
    // false when the company has none (the day before the default date, shift 1).
    bool BuscaProximoCaixa();

public Q_SLOTS:
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload(int& cancel);
    void cmd_novo_KeyPress(int& keyAscii);
    void txt_cartao_KeyPress(int& keyAscii);
    void txt_cartao_LostFocus();
    void cboCartao_LostFocus();
    void txtValor_KeyPress(int& keyAscii);
    void txtValor_LostFocus();
    void txt_numero_cartao_GotFocus();
    void txt_numero_cartao_KeyPress(int& keyAscii);

protected:
    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    // The card of that key, as stored, with its ledger entry; without a key, the card shown.
    static cMovimentoCaixaPista::Fonte origemGravada(int empresa, const QDate& data, const QString& periodo, int lancamento);
    cMovimentoCaixaPista::Fonte origemGravada() const;
    static const QStringList& livresCartao();
    bool ExcluiRegistro() override;
    bool ConfirmaExclusao() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool LocalizaDepoisDeExcluir() override;
    bool PesquisaRegistro() override;
    QString DescricaoRegistro() const override;
    QString DescricaoAnterior() const override;
    QString TituloFalhaGravacao() const override { return QStringLiteral("Erro de Integridade."); }
    bool MostraFalhaGravacao() override;
    bool RegistroAlteravel() const override;
    void AjustaBotoes() override;
    void DepoisDeGravar(bool novo) override;

private:
    // The issue and due dates: digits only while typed, the date's form on leaving.
    void entraNaData(QLineEdit* campo);
    void teclaNaData(int& keyAscii);
    void saiDaData(QLineEdit* campo);
    void TrataPedidoCaixaPista(const QString& chamada);
    // The fee of the company for the card, else the brand's with its message.
    void BuscaTaxa(int codigoCartao, const QString& tituloSemTaxa = QStringLiteral("Erro de Integridade!"));
    void PropoeLancamento();
    void ProcessaCartaoCredito();
    void adiciona(const QString& mensagem, const QString& titulo);
    void mostraPendencias();
    void fecha();
    bool editando() const { return estado() != Estado::Navegando; }
    int periodoDaTela() const;

    cMovimentoCartaoCredito mov_;
    cTaxaCartao taxa_;
    bool desativada_ = false;
    int empresaAtiva_ = -1;
    bool continua_ = false;
    bool fechada_ = false;
    int quantidadePeriodos_ = 1;
    // The key of the record last shown or written.
    QDate chaveData_;
    QString chavePeriodo_;
    int chaveLancamento_ = 0;
    kvt::Currency chaveValor_;
    int chaveCartao_ = 0;
    int numeroCaixa_ = 0;
    // The companion's call: shift 0 from the menu.
    bool chamada_ = false;
    QDate chamadaData_;
    int chamadaPeriodo_ = 0;
    int chamadaIlha_ = 0;
    int chamadaTipo_ = 0;
    int tipoCaixa_ = 2;
    int origem_ = 0;
    int usuario_ = 0;
    kvt::shell::Pendencias pendencias_;
    // Refuses (throws, told by the base) the change or deletion of a card already settled.
    void RecusaBaixado(const QString& operacao) const;
};

}  // namespace kvt::receivables
