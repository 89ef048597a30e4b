#pragma once
// "Emissão dos Clientes": the active credit customers in alphabetical order, of the current
// company or of all, of one billing cycle or of all, optionally only those that get fuelling
// notes. Model 1 is a report definition grouped by billing cycle ("lst_cliente") or by the way
// the customer pays ("lst_cliente2"); model 2 a print script of one line per customer or a
// six-line card.
//
// "Emissão dos Clientes Conveniados": the members of one agreement by name.

#include "shell/kvt_relatorio_datas.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace kvt::receivables {

class lst_cliente : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lst_cliente(QWidget* parent = nullptr);

    QCheckBox* chk_geral;
    QComboBox* cbo_vencimento;
    QCheckBox* chk_SomenteNota;
    QRadioButton* optRel1;
    QRadioButton* optRel2;
    QRadioButton* optTipoVencimento;
    QRadioButton* optFormaPagamento;
    QRadioButton* optResumido;
    QRadioButton* optCompleto;

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void chk_geral_KeyPress(int& keyAscii);
    void cbo_vencimento_GotFocus();
    void cbo_vencimento_KeyPress(int& keyAscii);
    void cmd_data_Click();

protected:
    QString TextoAguarde(bool) const override { return QStringLiteral("Gerando Relatório!"); }
    kvt::shell::ImpressoraRelatorio Impressora(bool) override;
    // Model 1 is audited as a preview (it always opens in a window), model 2 as a print.
    int OperacaoAuditoria(bool) const override;
    bool GeraRelatorio(bool imprimir) override;
    kvt::shell::PedidoRelatorio MontaPedido() override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }

private:
    void CarregaVencimentos();
};

class lst_cliente_conveniado : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lst_cliente_conveniado(QWidget* parent = nullptr);

    QComboBox* dbcbo_convenio;

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();

protected:
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }
};

// The definitions of model 1.
void registraRelatoriosClientes();

}  // namespace kvt::receivables
