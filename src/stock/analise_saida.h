#pragma once
// What the sales and stock analyses print alike over the text-report kit: the narrow heading
// (80 columns, column heads at 137), the wide heading (137 columns), the page break under the
// banner rule, and the screen of the product analyses (dates, shifts, group, the wait box).

#include "shell/kvt_relatorio_datas.h"
#include "shell/kvt_relatorio_texto.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;

namespace kvt::stock {

// The narrow page heading: station and page, the title line with the city and emission date, the
// report's own boxed lines, then the column heads in the condensed font.
struct CabecalhoEstreito {
    QString titulo;
    QString cidade;
    QDate emissao;
    QStringList proprias;   // 80-column boxed lines
    QStringList colunas;    // 137-column rules and heads
    bool condensado = true; // false: the heads stay in the base font (an 80-column table)
};
void ImprimeCabecalhoEstreito(kvt::shell::RoteiroTexto& r, const CabecalhoEstreito& c);

// The wide page heading up to the station line (with "Página: " when `paginado`); the report's
// own lines follow.
// `titulo` writes the report's texts on the bold station line.
void ImprimeCabecalhoLargo(kvt::shell::RoteiroTexto& r, bool paginado,
                           const std::function<void(kvt::shell::LinhaModelo&)>& titulo = {});

// The banner rule of the page and "@@Printer.NewPage"; the caller prints its heading again.
void QuebraComBanner(kvt::shell::RoteiroTexto& r, const QString& regua, int colunaBanner);

// The period line the staff and product analyses share (dates at 29 and 42, shifts at 69 and 74).
QString LinhaPeriodoAnalise(const QDate& inicial, const QDate& final, const QString& periodoInicial,
                            const QString& periodoFinal);

// A heading line over a row template: one text centred in each cell between its bars, in order.
QString TitulosCentrados(const QString& moldura, std::initializer_list<const char*> textos);

// The group list of the analyses: "Todos os Grupos" (0), then the groups by name with their codes.
QComboBox* ListaGrupos(QWidget* pai);
// The chosen group's code; 0 for all groups.
int GrupoEscolhido(const QComboBox* lista);
// The condition of the exclusive-product boxes: with exactly one ticked, the products exclusive to
// it; with both or neither, none.
QString FiltroExclusivo(bool posto, bool loja);

// Percent of `parte` over `todo` at four places; 0 when `todo` is 0.
kvt::Currency Percentual(kvt::Currency parte, kvt::Currency todo);

// The screen of the product analyses: emission date, date range, shifts "1" to "4" and the group
// list, the report prepared under the wait box. A screen adds its own fields and declares the
// report.
class TelaAnaliseProdutos : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    QComboBox* cbo_periodo_i;
    QComboBox* cbo_periodo_f;
    QComboBox* cbo_grupo;

    bool ValidaCampos() override;

public Q_SLOTS:
    virtual void Form_Activate();
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    TelaAnaliseProdutos(const QString& nomeTela, const QString& titulo, QWidget* parent);

    // Enter walks `ordem` (after the dates, which lead to `cbo_periodo_i`); the last one is a button.
    void encadeia(std::initializer_list<QWidget*> ordem);
    // Checks of the screen's own fields, between the shifts and the group.
    virtual bool ValidaProprios() { return true; }
    // Activation defaults of the screen's own fields.
    virtual void PadroesProprios() {}

    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    QString TextoAguarde(bool) const override { return QStringLiteral("Gerando Relatório!"); }
    QWidget* FocoDepois(bool, bool) override;

    QString periodoInicial() const;
    QString periodoFinal() const;
    int grupo() const;
    QString nomeGrupo() const;

private:
    QString nomeTela_;
};

}  // namespace kvt::stock
