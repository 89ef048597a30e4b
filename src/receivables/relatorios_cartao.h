#pragma once
// The card reports, print scripts shown in the preview: the movement list of the current station
// ("Emissão dos Cartões de Crédito"), the sales summary day by day ("Resumo das Vendas de Cartão
// de Crédito") and the analysis of every station of the group by brand ("Emissão da Análise das
// Vendas c/ Cartão de Crédito").

#include "shell/kvt_relatorio_datas.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace kvt::receivables {

class lst_movimento_cartao : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit lst_movimento_cartao(QWidget* parent = nullptr);

    QComboBox* cbo_periodo_i;
    QComboBox* cbo_periodo_f;
    QComboBox* cbo_tipo_movimento;
    QComboBox* cbo_cartao_credito;

public Q_SLOTS:
    void Form_Activate();

protected:
    bool ValidaCampos() override;
    QString TextoAguarde(bool) const override { return QStringLiteral("Gerando Relatório!"); }
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override;
};

class EmissaoResumoVendaCartao : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit EmissaoResumoVendaCartao(QWidget* parent = nullptr);

    QComboBox* cboCartaoCredito;
    QRadioButton* optEmissao;
    QRadioButton* optVencimento;
    QCheckBox* chkLinhaSeparadora;

public Q_SLOTS:
    void Form_Activate();
    void cboCartaoCredito_LostFocus();

protected:
    bool ValidaCampos() override;
    QString TextoAguarde(bool) const override { return QStringLiteral("Gerando Relatório!"); }
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    QString TextoAuditoria(bool) const override;
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool, bool) override;

private:
    int codigoCartao() const;
};

class emissao_analise_venda_cartao : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit emissao_analise_venda_cartao(QWidget* parent = nullptr);

    QComboBox* cbo_periodo_i;
    QComboBox* cbo_periodo_f;

public Q_SLOTS:
    void Form_Activate();

protected:
    bool ValidaCampos() override;
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;
    QWidget* FocoDepois(bool imprimir, bool emitido) override;
};

void registraRelatoriosCartao();

}  // namespace kvt::receivables
