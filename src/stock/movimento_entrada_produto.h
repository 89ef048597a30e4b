#pragma once
// "Movimento de Entrada de Produtos": the products that come into the company's stock (supplier
// invoices, stock adjustments, inventory counts), one line at a time, grouped by document; each
// line moves the stock and sub-stock 1 at once and keeps its document's header. Transfer lines
// (type 4) are the transfer screen's: shown here, never altered nor deleted.

#include "records/cEntradaProduto.h"
#include "records/cProduto.h"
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

class movimento_entrada_produto : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_entrada_produto(QWidget* parent = nullptr);

    QGroupBox* frmDados;
    QLineEdit* msk_data_entrada;
    QLineEdit* txt_numero_documento;
    QComboBox* cbo_tipo_entrada;
    QComboBox* dtcbo_fornecedor;
    // The invoice's CFOP, model and series, which the tax files read.
    QLineEdit* txt_cfop;
    QLineEdit* txt_modelo;
    QLineEdit* txt_serie;
    QLineEdit* txt_produto;
    QComboBox* dtcboProduto;
    QLabel* lbl_unidade;
    QLineEdit* txt_preco_custo;
    QLineEdit* txt_quantidade;
    QLineEdit* txt_preco_total;
    QLineEdit* msk_data_digitacao;
    QLineEdit* txt_observacao;
    QTableWidget* grid_oleo;

    bool ValidaCampos();
    bool VerificaLiberacaoDigitacao2();
    bool ExisteRegistro();
    void LimpaGrid();

public Q_SLOTS:
    void Form_Activate();
    void msk_data_entrada_GotFocus();
    void msk_data_entrada_LostFocus();
    void msk_data_digitacao_LostFocus();
    void txt_produto_KeyPress(int& keyAscii);
    void txt_produto_LostFocus();
    void dtcboProduto_LostFocus();
    void txt_preco_custo_KeyPress(int& keyAscii);
    void txt_preco_custo_LostFocus();
    void txt_quantidade_KeyPress(int& keyAscii);
    void txt_quantidade_LostFocus();
    void txt_preco_total_KeyPress(int& keyAscii);
    void txt_preco_total_LostFocus();
    void grid_oleo_DblClick();
    void grid_oleo_KeyPress(int& keyAscii);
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
    QString DescricaoRegistro() const override;
    QString TituloFalhaGravacao() const override { return QStringLiteral("Erro de Integridade!"); }
    void DepoisDeGravar(bool novo) override;

private:
    void CarregaListas();
    void CarregaGrid();
    bool Localiza(const QDate& data, int produto, const QString& documento);
    void Lembra(const cEntradaProduto& e);
    // A product typed or chosen: shown with its unit and cost, or refused (false).
    bool ConfereProduto(int codigo, QWidget* seguinte);
    int tipo() const;
    cEntradaProduto LinhaDigitada() const;
    bool editando() const { return estado() != Estado::Navegando; }

    cEntradaProduto atual_;
    bool temAtual_ = false;
    // The document the grid shows and whose header the saves keep.
    std::optional<ChaveEntrada> lembrada_;
    QDate dataDigitacaoLembrada_;
    int linhasGravadas_ = 0;
    int empresaAtivada_ = -1;
    cProduto produto_;
    std::optional<kvt::Currency> novoCusto_;
    bool custoRecusado_ = false;
    bool novoEmSeguida_ = false;
};

}  // namespace kvt::stock
