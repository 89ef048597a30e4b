#pragma once
// The price agreements of credit customers ("Movimento de Desconto Personalizado"), one rule per
// customer and product, and the same screen for customer groups ("Movimento de Desconto de Grupo
// de Cliente"), the group in the customer's place. Rules are not kept per company. A change of a
// customer's rule may be copied to the same product's rules of the other customers of its group.

#include "platform/currency.h"
#include "records/cDescontoGrupoCliente.h"
#include "records/cMovimentoDescontoPersonalizado.h"
#include "shell/tela_cadastro.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTableWidget;

namespace kvt::receivables {

class movimento_desconto_personalizado : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    explicit movimento_desconto_personalizado(QWidget* parent = nullptr) : movimento_desconto_personalizado(false, parent) {}

    QGroupBox* frmDados;
    QLineEdit* txt_cliente;        // the group code on the group screen (txt_grupo_cliente)
    QComboBox* dtcboCliente;       // dtcboGrupoCliente
    QLineEdit* txt_produto;
    QComboBox* dtcboProduto;
    QLineEdit* txt_percentual_descontar;
    QLineEdit* txt_valor_descontar;
    QCheckBox* chkAcrescimo;
    QLineEdit* txtPrecoFixo;
    QLineEdit* txtPrecoECF;
    QTableWidget* grid_dados;

    // One rule, of a customer or of a group.
    struct Regra {
        int codigo = 0;            // customer or group
        int produto = 0;
        kvt::Currency percentual, valor, fixo, ecf;
        bool desconto = true;      // false: a surcharge
    };
    // The audit text of a rule ("Cli:7 Prod:1 Desc.5,00%").
    static QString TextoAuditoria(const Regra& r);
    // What is wrong with a rule's values (empty when none): no amount, percentage nor fixed price,
    // or both an amount and a percentage.
    static QString ConfereValores(const Regra& r);

public Q_SLOTS:
    void Form_Activate();
    void txt_produto_LostFocus();
    void dtcboProduto_LostFocus();
    void grid_dados_Click();
    void grid_dados_KeyPress(int& keyAscii);

protected:
    movimento_desconto_personalizado(bool grupo, QWidget* parent);

    void LimpaCampos() override;
    void MostraRegistro() override;
    void HabilitaCampos(bool habilita, bool novo) override;
    kvt::shell::Verificacao VerificaCampos() override;
    bool GravaRegistro(bool novo) override;
    bool ExcluiRegistro() override;
    bool LocalizaRegistro(Movimento movimento) override;
    bool PesquisaRegistro() override;
    QString DescricaoRegistro() const override;
    bool ConfirmaExclusao() override;
    bool DigitacaoPermitida() const override;
    void AjustaBotoes() override;
    bool NavegaSemRegistro() const override { return false; }
    bool PesquisaPermitida() const override { return !grupo_; }
    void DepoisDeGravar(bool novo) override;

private:
    // The grid of every rule of the customer (group) on show: one query, the names joined.
    void MontaCabecalhoGrid();
    void CarregaGrid();
    // The grid as wide as its columns, so its last one ("$ ECF") shows whole; the window grows
    // with it.
    void GradeInteira();
    void SelecionaLinhaGrid(int linha);
    bool localiza(int codigo, int produto);
    bool existe(int codigo, int produto) const;
    Regra regraDaTela() const;
    // The copy of a changed customer rule to the same product's rules of the group's other
    // customers (those without a rule for it get none).
    void AtualizaPrecoGrupo(int grupo, int produto);
    bool confereCliente();
    // The LostFocus of the customer's (group's) code and list.
    void txt_cliente_LostFocus();
    void dtcboCliente_LostFocus();
    void copiaDoRegistro();
    bool confereProduto();
    void mostraCampos();
    bool LocalizaDepoisDeExcluir() override;

    cMovimentoDescontoPersonalizado cliente_;
    cDescontoGrupoCliente grupoRegra_;

    const bool grupo_;
    Regra regra_;                  // the rule on show
    bool aberta_ = false;
    int empresaAtivada_ = -1;
};

class movimento_desconto_grupo_cliente : public movimento_desconto_personalizado {
    Q_OBJECT
public:
    explicit movimento_desconto_grupo_cliente(QWidget* parent = nullptr) : movimento_desconto_personalizado(true, parent) {}
};

}  // namespace kvt::receivables
