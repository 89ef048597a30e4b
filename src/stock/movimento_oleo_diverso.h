#pragma once
// "Movimento de Óleos/Filtros e Diversos": the back office types, browses, alters and deletes the
// forecourt sundry-sale lines one cash combination at a time, with the combination's lines in
// the grid and their total; the till sales of a date and period are copied in from here. Opened
// from the menu, or by the companion program with "CaixaPista|@|<Incluir|Alterar|Excluir>|@|date|@|
// period|@|cash type|@|island|@|sub-stock|@|attendant|@|origin|@|user|@|" to serve one attendant's
// cash.

#include "records/cMovimentoLubrificante.h"
#include "shell/tela_cadastro.h"
#include "stock/lancamento_oleo.h"

#include <QDate>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kvt::stock {

class movimento_oleo_diverso : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_oleo_diverso(QWidget* parent = nullptr);

    QGroupBox* frmDados;
    QLineEdit* txtData;
    QComboBox* cbo_periodo;
    QComboBox* cboIlha;
    QComboBox* cboTipoSubEstoque;
    QComboBox* cboTipoMovimento;
    QLineEdit* txt_funcionario;
    QComboBox* dtcboFuncionario;
    QLineEdit* txt_produto;
    QComboBox* dtcboProduto;
    QPushButton* cmdPesquisa;
    QLineEdit* txt_quantidade;
    QLineEdit* txt_valor_unitario;
    QLineEdit* txt_valor_total;
    QPushButton* btnTransfereVendaECF;
    QGroupBox* frmTotalNota;
    QLabel* lblTotalVenda;
    QTableWidget* grid_oleo;

public Q_SLOTS:
    void Form_Activate();
    void txtData_GotFocus();
    void txtData_KeyPress(int& keyAscii);
    void txtData_LostFocus();
    void txt_funcionario_GotFocus();
    void txt_funcionario_KeyPress(int& keyAscii);
    void txt_funcionario_LostFocus();
    void dtcboFuncionario_LostFocus();
    void txt_produto_KeyPress(int& keyAscii);
    void txt_produto_LostFocus();
    void dtcboProduto_LostFocus();
    void cmdPesquisa_Click();
    void txt_quantidade_GotFocus();
    void txt_quantidade_KeyPress(int& keyAscii);
    void txt_quantidade_LostFocus();
    void txt_valor_unitario_GotFocus();
    void txt_valor_unitario_KeyPress(int& keyAscii);
    void txt_valor_unitario_LostFocus();
    void txt_valor_total_GotFocus();
    void txt_valor_total_KeyPress(int& keyAscii);
    void txt_valor_total_LostFocus();
    void btnTransfereVendaECF_Click();
    void grid_oleo_Click();
    void grid_oleo_KeyPress(int& keyAscii);
    void cmd_cancelar_Fecha();
    void Form_Unload(int& cancel);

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
    bool NovoPermitido() const override;
    void AjustaBotoes() override;
    QString TituloFalhaGravacao() const override { return QStringLiteral("Erro de Integridade!"); }
    QString MensagemExclusaoRecusada() const override;
    bool MostraFalhaGravacao() override;

private:
    // The line shown read again as stored, after a posting refused because another workstation
    // changed or deleted it.
    void RecarregaAtual();
    void CarregaListas();
    void CarregaVendasCaixa();
    void LimpaGrid();
    bool BuscaProximoCaixa();
    void IniciaChamadaCaixaPista();
    // The line of the key shown and loaded (the current line); false when there is none.
    bool Localiza(const LinhaOleo& chave);
    // The typed values as a line (the key from the lists, the amounts from the boxes).
    LinhaOleo LinhaDigitada() const;
    // A product typed or chosen: shown with its cost and price, or refused (false).
    bool ConfereProduto(int codigo);
    bool ConfereFuncionario(int codigo);
    bool ExisteLinha(const LinhaOleo& chave) const;
    void RecusaProdutoNaAlteracao(const QString& nome);
    // A price box entered: skipped to `seguinte` for the users who may not type prices.
    void EntraPreco(QLineEdit* campo, QWidget* seguinte);
    // The keys of an amount box: Enter moves to `seguinte`, "." becomes ",", decimals only.
    static void TeclaValor(int& k, QWidget* seguinte);
    bool editando() const { return estado() != Estado::Navegando; }

    cMovimentoLubrificante mov_;
    LinhaOleo atual_;
    bool temAtual_ = false;
    kvt::Currency custoUnitario_;
    bool manterCabecalho_ = false;
    bool novoEmSeguida_ = false;
    bool caixaIndividual_ = false;
    bool priorizaSeguranca_ = true;
    int periodosDia_ = 1;
    int empresaAtivada_ = -1;
    bool desativada_ = false;
    QString ultimoErro_;
    std::vector<AvisoOleo> avisosGravacao_;   // of the last save that failed
    bool recarregar_ = false;                 // that save was refused: the line changed elsewhere
    // Call mode.
    int modoChamada_ = 0;   // 1 Incluir, 2 Alterar, 3 Excluir; 0 the menu's
    LinhaOleo chamada_;
    int tipoMovimentoCaixa_ = 2;
    int origem_ = 1;
    int usuarioChamada_ = 0;
};

}  // namespace kvt::stock
