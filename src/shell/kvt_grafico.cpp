#include "shell/kvt_grafico.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_variaveis_globais.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QLocale>
#include <QValueAxis>
#include <algorithm>

namespace kvt::shell {

namespace {

// Colours by point number, from 1.
QColor corDoPonto(int n)
{
    static const QColor cores[] = {QColor(0, 0, 160), QColor(200, 0, 0), QColor(0, 140, 0), QColor(220, 160, 0),
                                   QColor(120, 0, 160), QColor(0, 150, 160), QColor(160, 80, 0), QColor(100, 100, 100),
                                   QColor(255, 90, 160), QColor(90, 160, 255), QColor(150, 200, 0), QColor(60, 60, 0)};
    return cores[(n - 1) % 12];
}

void barras(QChart* chart, const QString& tituloEixo, const std::vector<PontoGrafico>& pontos)
{
    auto* series = new QBarSeries;
    QStringList rotulos;
    double maior = 0, menor = 0;
    for (size_t i = 0; i < pontos.size(); ++i) {
        auto* set = new QBarSet(pontos[i].legenda);
        set->setColor(corDoPonto(int(i) + 1));
        const double v = pontos[i].valor.toDouble();
        maior = std::max(maior, v);
        menor = std::min(menor, v);
        for (size_t k = 0; k < pontos.size(); ++k) *set << (k == i ? v : 0.0);
        set->setLabelColor(Qt::black);
        series->append(set);
        rotulos << pontos[i].rotulo.trimmed();
    }
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setBarWidth(0.9);
    chart->addSeries(series);
    auto* eixoX = new QBarCategoryAxis;
    eixoX->append(rotulos);
    chart->addAxis(eixoX, Qt::AlignBottom);
    series->attachAxis(eixoX);
    auto* eixoY = new QValueAxis;
    eixoY->setRange(menor * 1.1, maior > 0 || menor < 0 ? maior * 1.1 : 1);
    if (!tituloEixo.isEmpty()) eixoY->setTitleText(tituloEixo);
    chart->addAxis(eixoY, Qt::AlignLeft);
    series->attachAxis(eixoY);
}

void pizza(QChart* chart, const std::vector<PontoGrafico>& pontos)
{
    auto* series = new QPieSeries;
    for (size_t i = 0; i < pontos.size(); ++i) {
        const QString rotulo = pontos[i].rotulo.trimmed();
        auto* fatia = series->append(rotulo.isEmpty() ? pontos[i].legenda.trimmed()
                                                      : rotulo + QStringLiteral(": ") + pontos[i].legenda.trimmed(),
                                     std::max(0.0, pontos[i].valor.toDouble()));
        fatia->setColor(corDoPonto(int(i) + 1));
        fatia->setLabelVisible(true);
    }
    chart->addSeries(series);
}

}  // namespace

GrupoGrafico EmpresasDoGrupo()
{
    GrupoGrafico g;
    g.nomes = LeIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome Abreviado das Empresas"), gArquivoIni)
                  .split(QStringLiteral("|@|"));
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo FROM Empresas WHERE Inativo = ? OR Inativo IS NULL ORDER BY Codigo"), {0});
    for (int i = 0; i < rs.count(); ++i) g.empresas.push_back(rs.at(i, 0).toInt());
    return g;
}

QString TituloDoGrupo(int mes, int ano)
{
    return LeIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome do Grupo"), gArquivoIni) + QStringLiteral(" - ") +
           Format(QDate(ano, mes, 1), QStringLiteral("mmmm")) + QStringLiteral(" de ") + QString::number(ano);
}

void DesenhaGrafico(QChartView* grafico, TipoGrafico tipo, const QString& titulo, const QString& tituloEixo,
                    const std::vector<PontoGrafico>& pontos)
{
    auto* chart = new QChart;
    chart->setTitle(titulo);
    // Axis and bar labels in the Brazilian form (617,1), whatever the machine's locale.
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    chart->setLocalizeNumbers(true);
    if (tipo == TipoGrafico::Pizza) pizza(chart, pontos);
    else barras(chart, tituloEixo, pontos);
    chart->legend()->setAlignment(Qt::AlignRight);
    QChart* antigo = grafico->chart();
    grafico->setChart(chart);
    delete antigo;
}

void ImprimeGrafico(QWidget* tela, QChartView* grafico, const QString& titulo, const QString& subtitulo)
{
    if (!EscolheImpressoraLaser(tela)) return;
    QImage imagem(1600, 1000, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        QPainter pintor(&imagem);
        grafico->render(&pintor, QRectF(imagem.rect()));
    }
    kvt::print::Printer& p = ::Printer();
    p.setScaleMode(kvt::print::vbCentimeters);
    p.setOrientation(kvt::print::vbPRORLandscape);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(12);
    p.setFontBold(true);
    ImprimeCoordenada(p, 1, 0.5, titulo, true);
    p.setFontBold(false);
    if (!subtitulo.isEmpty()) ImprimeCoordenada(p, 1, 1.1, subtitulo, true);
    p.PaintPicture(imagem, 1, 1.8, 24, 15);
    if ((!p.EndDoc() || p.failed()) && !p.cancelled())
        kvt::ui::MsgBox(p.lastError().isEmpty() ? QStringLiteral("Não foi possível imprimir o gráfico.") : p.lastError(),
                        kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
}

}  // namespace kvt::shell
