#pragma once
// The expense graphs: what the settlements paid, one bar per active company for a month
// (grafico_despesa_mensal) or one bar per month of a year for the current company
// (grafico_despesa_anual), of one account or all. "&Gráfico" draws again with the kept choices;
// "&Imprimir" draws the chart on the printer.

#include "shell/kvt_grafico.h"

#include <QDialog>
#include <QString>
#include <vector>

class QComboBox;
class QPushButton;
class QChartView;

namespace kvt::payables {

using PontoGrafico = kvt::shell::PontoGrafico;

class grafico_despesa : public QDialog {
    Q_OBJECT
public:
    enum class Tipo { Mensal, Anual };
    explicit grafico_despesa(Tipo tipo, QWidget* parent = nullptr);

    QComboBox* cbo_conta;
    QComboBox* cbo_periodo;   // cbo_mes_ano or cbo_ano
    QChartView* grafico;
    QPushButton* cmd_grafico;
    QPushButton* cmd_imprimir;
    QPushButton* cmd_sair;

    // The bars and titles of the last drawing.
    const std::vector<PontoGrafico>& pontos() const { return pontos_; }
    QString titulo() const { return titulo_; }
    QString subtitulo() const { return subtitulo_; }

public Q_SLOTS:
    void Form_Activate();
    void cbo_conta_KeyPress(int& keyAscii);
    void cmd_grafico_Click();
    void cmd_imprimir_Click();
    void cmd_sair_Click();

private:
    // Enter on the month or year list (cbo_mes_ano, cbo_ano) draws.
    void cbo_periodo_KeyPress(int& keyAscii);
    void BuscaDespesas();
    void MontaGrafico();
    Tipo tipo_;
    std::vector<PontoGrafico> pontos_;
    QString titulo_, subtitulo_;
};

class grafico_despesa_mensal : public grafico_despesa {
    Q_OBJECT
public:
    explicit grafico_despesa_mensal(QWidget* parent = nullptr) : grafico_despesa(Tipo::Mensal, parent) {}
};

class grafico_despesa_anual : public grafico_despesa {
    Q_OBJECT
public:
    explicit grafico_despesa_anual(QWidget* parent = nullptr) : grafico_despesa(Tipo::Anual, parent) {}
};

}  // namespace kvt::payables
