#pragma once
// What the shop's text reports share: the frame `frm_dados` with the emission date and the date
// range, each with its calendar button; Enter moving on; the checks of the three dates.

#include "shell/tela_cadastro.h"

#include <QDate>
#include <QString>

class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kvt::convenience {

class RelatorioLoja : public kvt::shell::TelaRelatorio {
    Q_OBJECT
public:
    QGroupBox* frm_dados;
    QLineEdit* msk_data;
    QPushButton* cmd_data;
    QLineEdit* msk_data_i;
    QPushButton* cmd_data_i;
    QLineEdit* msk_data_f;
    QPushButton* cmd_data_f;

protected:
    RelatorioLoja(const QString& nomeTela, const QString& titulo, QWidget* parent);

    QGridLayout* grade() const { return grade_; }
    // A row of the frame: label (with its accelerator) and field.
    void linha(const QString& rotulo, QWidget* campo);

    // The calendar over a date field, with the field's text offered. A range marked fills the
    // initial and final dates and moves to `seIntervalo` (when it is not null); a single date fills
    // `campo` and moves to `seUnica`. `gString` is left as `restante`.
    void Calendario(QLineEdit* campo, QWidget* seUnica, QWidget* seIntervalo, const QString& restante);
    // The message of a refused check (information icon, `titulo`) and the focus on the field.
    bool Recusa(QWidget* campo, const QString& mensagem, const QString& titulo);
    // Emission date, initial and final dates, the final not before the initial (`ordem`).
    bool ValidaDatas(const QString& ordem, const QString& titulo);

    QDate dataEmissao() const;
    QDate dataInicial() const;
    QDate dataFinal() const;
    void habilitaBotoes(bool sim);

private:
    QGridLayout* grade_;
};

// Enter moves on: true, and the key is swallowed.
bool EnterAvanca(int& keyAscii);
// "dd/MM/yyyy".
QString DataTexto(const QDate& d);

}  // namespace kvt::convenience
