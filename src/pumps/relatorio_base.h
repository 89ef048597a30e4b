#pragma once
// What the text reports of the pumps and tanks share: the frame `frm_dados` with the emission
// date and, on most, the date range with their calendar buttons; the checks of those dates; the
// run (checks, the printer choice of text reports, the print or preview audit row, the report).

#include "shell/tela_cadastro.h"

#include <QDate>
#include <QString>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kvt::pumps {

class RelatorioBombas : public kvt::shell::TelaRelatorio {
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
    // `intervalo`: the screen has the start and end dates.
    RelatorioBombas(const QString& nomeTela, const QString& titulo, bool intervalo, QWidget* parent);

    // The frame's grid (label, field, button); further rows go below `proximaLinha()`.
    QGridLayout* grade() const { return grade_; }
    int proximaLinha() const;
    // A date row: its label (with its accelerator), field and calendar button.
    void linhaData(const QString& rotulo, QLineEdit* campo, QPushButton* botao);

    // The calendar over a date field: a range picked fills the start and end dates and moves to
    // `seIntervalo`; a single date fills `campo` and moves to `seUnica`; `gString` is left as
    // `restante`.
    void Calendario(QLineEdit* campo, QWidget* seUnica, QWidget* seIntervalo, const QString& restante);
    // The message of a refused check (information icon, "Atenção!") and the focus on the field.
    bool Recusa(QWidget* campo, const QString& mensagem);
    // The emission date, the start and end dates and their order; `ordem` is the message of an
    // end date before the start, to which the start date and "." are added unless it ends in ".".
    bool ValidaDatas(const QString& ordem);

    QDate dataEmissao() const;
    QDate dataInicial() const;
    QDate dataFinal() const;

    // Checks, the printer choice of text reports, the audit row, then `GeraRelatorio`.
    bool Visualizar() override;
    bool Imprimir() override;
    bool Roda(bool imprimir);
    virtual void GeraRelatorio(bool imprimir) = 0;

private:
    QGridLayout* grade_;
};

// "L.M.C." is the user of the LMC record set.
bool UsuarioLmc();
// Enter moves on: true, and the key is swallowed.
bool TeclaEnter(int& keyAscii);
// A list that drops down when it takes the focus; Enter on it takes the entry marked in the open
// list before moving on.
void AbreLista(QComboBox* lista);
bool EnterNaLista(QComboBox* lista, int& keyAscii);
// The date as the reports print it ("dd/mm/yyyy").
QString DataRelatorio(const QDate& d);

}  // namespace kvt::pumps
