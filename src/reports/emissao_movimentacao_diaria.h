#pragma once
// "Emissão da Movimentação Diária": the daily movement sheet of the current company for one date,
// one landscape Legal page drawn on the graphic printer in centimetres: the fuel day (readings and
// volume of the six nozzles of the three pairs, the next morning's measured stocks), the fuel
// month to date with its forecast, the fuel revenue, and the ruled forms of receivables,
// payables, cash and cost filled by hand. Visualizar draws the frame of the day section on the
// screen's own picture box.

#include "platform/currency.h"
#include "shell/kvt_relatorio_datas.h"

#include <QImage>
#include <array>
#include <memory>

class QLabel;

namespace kvt::db { class Recordset; }
namespace kvt::print { class Printer; }

namespace kvt::reports {

class emissao_movimentacao_diaria : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit emissao_movimentacao_diaria(QWidget* parent = nullptr);
    ~emissao_movimentacao_diaria() override;

    QLabel* Label5;
    QLabel* Picture1;

    bool ValidaCampos() override;

    // The nozzle table: slots 1 to 6 the sheet's nozzles, slot 0 the totals.
    struct TotalBomba {
        kvt::Currency AberturaInicial, EncerranteFinal, QuantidadeSaida, PrecoCusto, PrecoVenda, ValorVendaDia,
            ValorVendaMes, PrevisaoQuantidade, PrevisaoValor, ReceitaEstimada;
    };
    const std::array<TotalBomba, 7>& TotaisBomba() const { return totais_; }
    kvt::Currency EstoqueAlcool() const { return estoqueAlcool_; }
    kvt::Currency EstoqueGasolina() const { return estoqueGasolina_; }
    int DiasMes() const { return diasMes_; }
    // The preview drawn on Picture1 (its operations are the drawing's log).
    const kvt::print::Printer* Previa() const { return previa_.get(); }

    // The days of the date's month.
    static int DiasDoMes(const QDate& data);

public Q_SLOTS:
    void Form_Activate();
    void cmd_data_Click();

protected:
    kvt::shell::ImpressoraRelatorio Impressora(bool imprimir) override
    {
        return imprimir ? kvt::shell::ImpressoraRelatorio::Grafica : kvt::shell::ImpressoraRelatorio::Nenhuma;
    }
    bool GeraRelatorio(bool imprimir) override;

private:
    bool EmiteMovimentacaoDiaria();
    void ImprimeFolha(kvt::print::Printer& p, const kvt::db::Recordset& dia);
    void IniciaImpressao();
    void ImprimeCombustivelDia(kvt::print::Printer& p, const kvt::db::Recordset& dia);
    void ImprimeCombustivelMes(kvt::print::Printer& p);
    void ImprimeReceitaCombustivel(kvt::print::Printer& p);
    void ImprimeContasReceberPagar(kvt::print::Printer& p);
    void ImprimeResumoVendasCaixa(kvt::print::Printer& p);
    double AjustaPrevia(kvt::print::Printer& caixa);
    void DesenhaPrevia(kvt::print::Printer& caixa, double proporcao);
    QString TituloFolha() const;
    void LeLegendas();

    void defineColunas();
    void linha(kvt::print::Printer& p, int r, int c1, int c2, int largura);
    void vertical(kvt::print::Printer& p, int c, int r1, int r2);
    void esquerda(kvt::print::Printer& p, const QString& t, int c1, int c2, double y);
    void centro(kvt::print::Printer& p, const QString& t, int c1, int c2, double y);
    void direita(kvt::print::Printer& p, const QString& t, int c1, int c2, double y);
    // "R$" at the left of column c and the figure at its right.
    void dinheiro(kvt::print::Printer& p, const QString& t, int c, double y);

    std::array<double, 12> Colunas{};
    std::array<double, 18> Linhas{};
    double OrigemX = 3.8;
    double OrigemY = 0.3;
    bool Imprime = false;
    std::array<TotalBomba, 7> totais_{};
    kvt::Currency estoqueAlcool_, estoqueGasolina_;
    int diasMes_ = 0;
    QDate data_;
    std::array<QString, 3> legendas_;
    std::unique_ptr<kvt::print::Printer> previa_;
};

}  // namespace kvt::reports
