/*
 * Declares the transfer screen as a TelaCadastro, whose virtual methods it overrides to load,
 * check, save and delete one line at a time. The public slots are the field handlers that the
 * constructor wires up. The private fields carry the state between those calls: the current line,
 * the document being listed and what is to be kept for the next new line.
 */
#pragma once
// "Movimento de Saida de Transferência de Produtos": products sent from the current company to
// another company of the group. Each line is kept twice, as the sender's transfer line and as the
// receiver's entry line of type 4, and moves both companies' stock in the same transaction.

#include "records/cSaidaTransferenciaProduto.h"
#include "shell/tela_cadastro.h"
#include "stock/entrada_produto.h"

#include <QDate>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace kvt::stock {

class movimento_saida_transferencia_produto : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_saida_transferencia_produto(QWidget* parent = nullptr);

    QGroupBox* frmDados;
    QLineEdit* msk_data_transferencia;
    QLineEdit* txt_numero_documento;
    QComboBox* dbcbo_empresa;
    QLineEdit* txt_produto;
    QComboBox* dbcbo_produto;
    QLabel* lbl_unidade;
    QLineEdit* txt_preco_custo;
    QLineEdit* txt_quantidade;
    QLabel* lbl_total;
    QLineEdit* msk_data_digitacao;
    QLineEdit* txt_observacao;
    QTableWidget* TDBGrid1;

    bool ValidaCampos();
    bool VerificaLiberacaoDigitacao2();
    bool ExisteRegistro();
    bool ExisteRegistroEntrada();

public Q_SLOTS:
    void Form_Activate();
    void msk_data_transferencia_GotFocus();
    void msk_data_transferencia_LostFocus();
    void msk_data_digitacao_LostFocus();
    void txt_numero_documento_KeyPress(int& keyAscii);
    void txt_produto_KeyPress(int& keyAscii);
    void txt_produto_LostFocus();
    void dbcbo_produto_LostFocus();
    void txt_preco_custo_KeyPress(int& keyAscii);
    void txt_preco_custo_LostFocus();
    void txt_quantidade_KeyPress(int& keyAscii);
    void txt_quantidade_LostFocus();
    void TDBGrid1_DblClick();
    void TDBGrid1_KeyPress(int& keyAscii);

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
    QString TituloFalhaGravacao() const override { return QStringLiteral("Erro de Integridade!"); }

private:
    void CarregaListas();
    void CarregaGrid();
    void LimpaGrid();
    bool Localiza(const QDate& data, int produto, int documento);
    bool ConfereProduto(int codigo);
    cSaidaTransferenciaProduto LinhaDigitada() const;
    // Covers both a new line and a change, whereas the duplicate tests apply to new lines only.
    bool editando() const { return estado() != Estado::Navegando; }

    // Meaningful only while temAtual_ is true; a company change clears the flag and leaves the old
    // contents here.
    cSaidaTransferenciaProduto atual_;
    bool temAtual_ = false;
    // Key of the last line displayed; its date and document decide what the grid lists.
    std::optional<ChaveTransferencia> lembrada_;
    // Entry date offered again when the quantity field is left.
    QDate dataDigitacaoLembrada_;
    // New lines saved since the last reset; above 0, the header fields survive LimpaCampos.
    int linhasGravadas_ = 0;
    // Company of the last full load; -1 forces one on first activation.
    int empresaAtivada_ = -1;
    bool novoEmSeguida_ = false;
};

}  // namespace kvt::stock
