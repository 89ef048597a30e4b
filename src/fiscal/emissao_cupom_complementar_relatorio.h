#pragma once
// The comparison report of a complementary-coupon screen (137 columns): per product the fiscal
// coupons, the sales and the complementary coupon, in litres or units and value; 60 lines a
// page, the totals at the end, each the sum of its column's figures as printed. The shop's and
// the fuel's screens differ only in the period line of the heading, the product code's form and
// the complementary quantity's.

#include "platform/currency.h"
#include "shell/kvt_relatorio_texto.h"

#include <QString>

namespace kvt::fiscal {

struct ModeloRelatorioComplementar {
    QString linhaPeriodo;            // the heading's third line, whole
    int fimCodigo = 7;               // column of the code's last character
    QString formatoCodigo;           // "##,000"
    QString formatoComplementar;     // the complementary quantity ("##,##0.000")
};

struct LinhaRelatorioComplementar {
    int codigo = 0;
    QString nome, unidade;
    kvt::Currency quantidadeCupom, valorCupom, quantidadeVenda, valorVenda, quantidadeComplementar,
        valorComplementar;
};

class RelatorioCupomComplementar {
public:
    explicit RelatorioCupomComplementar(ModeloRelatorioComplementar modelo) : modelo_(std::move(modelo)) {}

    bool iniciado() const { return roteiro_.aberto(); }
    kvt::shell::RoteiroTexto& roteiro() { return roteiro_; }

    // One product; the first opens the script, the 61st of a page a new page.
    void produto(const LinhaRelatorioComplementar& l);
    // The rule, the totals of the lines printed and the closing rule.
    void total();

    // The period line of the heading: `titulo` from column 3, the dates, the company's city and
    // the issue date ending in column 135.
    static QString LinhaPeriodo(const QString& titulo, int colunaInicial, const QDate& inicial, const QDate& final,
                                const QDate& emissao);

private:
    void cabecalho();
    ModeloRelatorioComplementar modelo_;
    kvt::shell::RoteiroTexto roteiro_;
    LinhaRelatorioComplementar soma_;
};

}  // namespace kvt::fiscal
