#pragma once
// The calendar "Calendário Varneto": the date picker behind the date buttons. One pick answers a
// date, two picks a start and an end; the answer goes into gString ("dd/mm/yyyy|@|[dd/mm/yyyy|@|]").
// Nothing picked leaves the caller's text followed by "|@|".

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvt::shell {

// The calendar shown modally with a date field's text; answers fields 1 and 2 of its answer (the
// second empty unless a range was picked). gString is left empty.
QStringList EscolheNoCalendario(const QString& texto);

// What the calendar button of a date box wrote.
enum class EscolhaCalendario { Nenhuma, Data, Periodo };
// The calendar button of a date box: the calendar over the box's text; a period marked fills
// `inicial` and `final` (where the screen has them), a single date the box (dd/mm/yyyy). gString
// is left as `restante`.
EscolhaCalendario CalendarioDaCaixa(QLineEdit* campo, QLineEdit* inicial = nullptr, QLineEdit* final = nullptr,
                                    const QString& restante = {});

class varneto_calendario : public QDialog {
    Q_OBJECT
public:
    explicit varneto_calendario(QWidget* parent = nullptr);

    QComboBox* cbo_mes;
    QComboBox* cbo_ano;
    std::array<QPushButton*, 42> botoesDia{};
    QPushButton* cmd_data_inicial;
    QPushButton* cmd_data_final;
    QPushButton* cmd_data_hoje;
    QLineEdit* txt_diferenca;
    QPushButton* cmd_sair;

    // Day button 1 to 42 (six rows of seven, Sunday first).
    QPushButton* cmd_dia(int indice) const { return botoesDia[size_t(indice - 1)]; }
    // The picture file a day button carries ("" for none): "dia_vermelho.bmp" ...
    static QString imagemDia(const QPushButton* botao);

    QDate dataInicial() const { return dataInicial_; }
    QDate dataFinal() const { return dataFinal_; }
    // 'i' when the next pick sets the start, 'f' the end.
    QChar proximaMarca() const { return proxima_; }

    // Shows the month of the two lists.
    void MostraMes();
    void selecionaMes(int mes, int ano);

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void cmd_dia_Click(int indice);
    void cmd_data_inicial_Click();
    void cmd_data_final_Click();
    void cmd_data_hoje_Click();
    void txt_diferenca_GotFocus();
    void txt_diferenca_KeyPress(int& keyAscii);
    void txt_diferenca_LostFocus();
    void cbo_mes_Click();
    void cbo_mes_KeyPress(int& keyAscii);
    void cbo_mes_KeyUp(int& keyCode, int shift);
    void cbo_ano_Click();
    void cbo_ano_KeyPress(int& keyAscii);
    void cbo_ano_KeyUp(int& keyCode, int shift);
    void cmd_sair_Click();

private:
    void escreveResposta();
    void mostraDatas();
    void poeImagem(QPushButton* b, const QString& arquivo);
    static QString textoHoje();

    QDate dataInicial_;
    QDate dataFinal_;
    QChar proxima_ = QLatin1Char('i');
    int escolhas_ = 0;
    bool mesMostrado_ = false;
    QLabel* lbl_diferenca_ = nullptr;
};

}  // namespace kvt::shell
