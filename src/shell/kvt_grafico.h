#pragma once
// The graph control of the graph screens over Qt Charts: one bar per point, each in its own
// colour with its own legend entry, or one slice per point; and the graph as drawn printed on the
// printer object.

#include "platform/currency.h"

#include <QString>
#include <QStringList>
#include <vector>

class QChartView;
class QWidget;

namespace kvt::shell {

// One point: its label on the category axis (or the slice), the text of its legend entry and its
// amount.
struct PontoGrafico {
    QString rotulo;
    QString legenda;
    kvt::Currency valor;
};

enum class TipoGrafico { Barras, Pizza };

// The graphs of a month by station: the active companies in order of code, each with its short
// name (the i-th of "Nome Abreviado das Empresas" of "GRUPO DE EMPRESAS", empty past the last),
// and the title, "Nome do Grupo" + " - " + the month's name + " de " + the year.
struct GrupoGrafico {
    std::vector<int> empresas;
    QStringList nomes;
    QString nomeAbreviado(size_t i) const { return i < size_t(nomes.size()) ? nomes.at(qsizetype(i)) : QString(); }
};
GrupoGrafico EmpresasDoGrupo();
QString TituloDoGrupo(int mes, int ano);

// Replaces what the view shows. `tituloEixo` names the value axis of the bars (none when empty); a
// negative amount draws below the axis, and a slice is never below nothing.
void DesenhaGrafico(QChartView* grafico, TipoGrafico tipo, const QString& titulo, const QString& tituloEixo,
                    const std::vector<PontoGrafico>& pontos);

// The graph as the view shows it, after the printer choice of graphic reports, on a landscape page
// under its title and, when given, a second line; a failed printing is told.
void ImprimeGrafico(QWidget* tela, QChartView* grafico, const QString& titulo, const QString& subtitulo = {});

}  // namespace kvt::shell
