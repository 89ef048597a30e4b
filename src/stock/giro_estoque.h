#pragma once
// The stock turnover analysis ("Emissão da Análise do Giro de Estoque") and the average stock
// report ("Emissão do Estoque Médio"): per active product of the station, the sundry sales of the
// three months ending with the emission date's month, their total and average, and the stock now.

#include "shell/kvt_relatorio_datas.h"
#include "shell/kvt_relatorio_texto.h"

#include <vector>

class QComboBox;

namespace kvt::stock {

struct GiroProduto {
    int codigo = 0;
    QString nome;
    kvt::Currency meses[3], total, media, estoque;
};

// The first days of the three months ending with the month of `data`, the oldest first.
std::vector<QDate> MesesDoGiro(const QDate& data);
// The products of the station (all groups for 0) by name with their three months' sales and stock,
// in one query.
std::vector<GiroProduto> CarregaGiro(const QDate& data, int grupo);
// The heading city of the two reports ([ANALISE DE ESTOQUE] "Cidade do Relatório"; the station's
// city when unset).
QString CidadeGiro();

class TelaGiroEstoque : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    QComboBox* cbo_grupo;
    QComboBox* cbo_tipo_venda;

    bool ValidaCampos() override;

public Q_SLOTS:
    void Form_Activate();
    void cmd_data_Click();

protected:
    TelaGiroEstoque(const QString& nomeTela, const QString& titulo, QWidget* parent);

    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    QWidget* FocoDepois(bool, bool) override;
    bool GeraRelatorio(bool imprimir) override;

    // The report's own layout over the loaded products.
    virtual QString TituloRoteiro() const = 0;
    virtual void Cabecalho(kvt::shell::RoteiroTexto& r) = 0;
    // The table's rule (the banner of a page break goes over it) and a product's line.
    virtual QString Regua() const = 0;
    virtual QString LinhaProduto(const GiroProduto& p) const = 0;
    virtual void Fecho(kvt::shell::RoteiroTexto& r) = 0;

    int grupo() const;
    std::vector<QDate> meses_;

private:
    QString nomeTela_;
};

class emissao_analise_giro_estoque : public TelaGiroEstoque {
    Q_OBJECT
public:
    explicit emissao_analise_giro_estoque(QWidget* parent = nullptr);

protected:
    QString TituloRoteiro() const override { return QStringLiteral("Análise do Giro de Estoque"); }
    void Cabecalho(kvt::shell::RoteiroTexto& r) override;
    QString Regua() const override;
    QString LinhaProduto(const GiroProduto& p) const override;
    void Fecho(kvt::shell::RoteiroTexto& r) override;
};

class lst_estoque_medio : public TelaGiroEstoque {
    Q_OBJECT
public:
    explicit lst_estoque_medio(QWidget* parent = nullptr);

protected:
    QString TituloRoteiro() const override { return QStringLiteral("Relatório do Estoque Médio"); }
    void Cabecalho(kvt::shell::RoteiroTexto& r) override;
    QString Regua() const override;
    QString LinhaProduto(const GiroProduto& p) const override;
    void Fecho(kvt::shell::RoteiroTexto& r) override;
};

}  // namespace kvt::stock
