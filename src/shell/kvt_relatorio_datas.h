#pragma once
// What the text reports with dates share: the frame `frm_dados` with the emission date and, on
// most, the date range, each with its calendar button; the calendar over those fields; the checks
// of the dates; Enter moving on.

#include "shell/tela_cadastro.h"

#include <QDate>
#include <QString>

class QEvent;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kvt::shell {

class RelatorioComDatas : public TelaRelatorio {
    Q_OBJECT
public:
    QGroupBox* frm_dados;
    QLineEdit* msk_data;
    QPushButton* cmd_data;
    QLineEdit* msk_data_i = nullptr;
    QPushButton* cmd_data_i = nullptr;
    QLineEdit* msk_data_f = nullptr;
    QPushButton* cmd_data_f = nullptr;

protected:
    // `intervalo`: the screen has the initial and final dates below the emission date.
    RelatorioComDatas(const QString& nomeTela, const QString& titulo, bool intervalo, QWidget* parent);

    // The frame's grid (label, field, button); further rows go below `proximaLinha()`.
    QGridLayout* grade() const { return grade_; }
    int proximaLinha() const;
    // A row of the frame: label (with its accelerator) and field; the row's number.
    int linha(const QString& rotulo, QWidget* campo);
    // A date row: label, field and calendar button.
    void linhaData(const QString& rotulo, QLineEdit* campo, QPushButton* botao);

    // The calendar over a date field, with the field's text offered. A range marked on a screen
    // with the range fills the initial and final dates and moves to `seIntervalo` (when it is not
    // null); a single date fills `campo` and moves to `seUnica`. `gString` is left as `restante`.
    void Calendario(QLineEdit* campo, QWidget* seUnica, QWidget* seIntervalo, const QString& restante);
    // The date boxes select their day (the first two characters) whenever they get the focus, a
    // refused check's included.
    void DiaSelecionadoAoEntrar();
    // The message of a refused check (information icon, `titulo`) and the focus on the field.
    bool Recusa(QWidget* campo, const QString& mensagem, const QString& titulo = QStringLiteral("Atenção!"));
    // The emission date and, with the range, the initial and final dates, the final not before the
    // initial: `ordem` is that message, to which the initial date and "." are added unless it ends
    // in ".".
    bool ValidaDatas(const QString& ordem, const QString& titulo = QStringLiteral("Atenção!"));

    QDate dataEmissao() const;
    QDate dataInicial() const;
    QDate dataFinal() const;
    // Visualizar, Imprimir and Sair on or off while a report runs.
    void habilitaBotoes(bool sim);

    // The window stays wide enough for its title, also when a screen adds to it.
    void changeEvent(QEvent* e) override;

private:
    QGridLayout* grade_;
    bool diaAoEntrar_ = false;
};

// Enter moves on: true, and the key is swallowed.
bool TeclaEnter(int& keyAscii);
// The date as the reports show it ("dd/MM/yyyy").
QString DataTexto(const QDate& d);

}  // namespace kvt::shell
