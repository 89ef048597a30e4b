#pragma once
// The fuel-sales graphs: the litres that left the nozzles less the calibrations of the same days,
// for the twelve months of a year of the current company, one fuel or all
// (grafico_venda_combustivel_anual), or for one month of every active company of the group, as
// bars or a pie (grafico_venda_combustivel_mensal). "&Gráfico" clears the screen's controls and
// draws again with the kept choices; "&Imprimir" prints the graph as drawn.

#include "shell/kvt_grafico.h"

#include <QDialog>
#include <QString>
#include <array>
#include <vector>

class QChartView;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kvt::pumps {

// What both screens share: the graph control, the three buttons, the last drawing.
class GraficoCombustivel : public QDialog {
    Q_OBJECT
public:
    QChartView* grafico;
    QPushButton* cmd_grafico;
    QPushButton* cmd_imprimir;
    QPushButton* cmd_sair;

    // The last drawing: its points, title, axis title and kind.
    const std::vector<kvt::shell::PontoGrafico>& pontos() const { return pontos_; }
    QString titulo() const { return titulo_; }
    QString tituloEixo() const { return tituloEixo_; }
    kvt::shell::TipoGrafico tipo() const { return tipo_; }

protected:
    GraficoCombustivel(const QString& nome, const QString& titulo, QWidget* parent);
    // Draws the points as kept.
    void Desenha();
    void Imprime();

    std::vector<kvt::shell::PontoGrafico> pontos_;
    QString titulo_, tituloEixo_;
    kvt::shell::TipoGrafico tipo_ = kvt::shell::TipoGrafico::Barras;
};

class grafico_venda_combustivel_anual : public GraficoCombustivel {
    Q_OBJECT
public:
    explicit grafico_venda_combustivel_anual(QWidget* parent = nullptr);

    QComboBox* cbo_combustivel;
    QComboBox* cbo_ano;

public Q_SLOTS:
    void Form_Activate();
    void cbo_ano_Click();
    void cbo_ano_KeyPress(int& keyAscii);
    void cbo_combustivel_KeyPress(int& keyAscii);
    void cbo_combustivel_LostFocus();
    void cmd_grafico_Click();
    void cmd_imprimir_Click();
    void cmd_sair_Click();

private:
    bool ValidaCampos();
    void CarregaListas();
    void MontaGrafico();
    QString tabelaMovimento_, tabelaAfericao_;
    int ano_ = 0;              // none chosen: the year of today
    QString combustivel_;      // two characters; "**" or empty: every fuel
};

class grafico_venda_combustivel_mensal : public GraficoCombustivel {
    Q_OBJECT
public:
    explicit grafico_venda_combustivel_mensal(QWidget* parent = nullptr);

    QComboBox* cbo_mes_ano;
    QGroupBox* frmTipoGrafico;
    std::array<QRadioButton*, 2> optGrafico;   // "Barra 3D", "Pizza 3D"

public Q_SLOTS:
    void Form_Activate();
    void cbo_mes_ano_Click();
    void cbo_mes_ano_KeyPress(int& keyAscii);
    void optGrafico_KeyPress(int& keyAscii);
    void cmd_grafico_Click();
    void cmd_imprimir_Click();
    void cmd_sair_Click();

private:
    void CarregaLista();
    void MontaGrafico();
    int mes_ = 0, ano_ = 0;    // none chosen at first
};

}  // namespace kvt::pumps
