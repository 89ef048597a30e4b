#pragma once
// What the entry screens of an employee's day share (the absences, the warnings and
// suspensions): one record per company, day and employee, typed on a date and the list of the
// company's active employees, moved through in the company's order, a day and employee already
// recorded told as soon as the list is left. No audit rows.

#include "shell/tela_cadastro.h"

#include <QDate>
#include <utility>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;

namespace kvt::records {
class Registro;
}

namespace kvt::staff {

class TelaMovimentoFuncionario : public kvt::shell::TelaCadastro {
    Q_OBJECT
public:
    QGroupBox* fra_dados;
    QLineEdit* msk_data;
    QComboBox* dbcbo_funcionario;

public Q_SLOTS:
    void Form_Activate();
    void msk_data_KeyPress(int& keyAscii);
    void dbcbo_funcionario_LostFocus();

protected:
    TelaMovimentoFuncionario(const QString& nomeTela, const QString& titulo, QWidget* parent);

    // The fields' grid: the date on row 0, the employee on row 1; a label in column 0.
    QGridLayout* grade() const { return grade_; }
    void rotulo(const char* texto, QWidget* campo, int linha);

    void CarregaFuncionarios();
    int funcionarioDaLista() const;
    // Whether another record than the one being altered has this day and employee.
    bool Duplicado(const QDate& data, int funcionario) const;
    // The date and the employee checked, in that order; ok when both are there.
    kvt::shell::Verificacao VerificaDataEFuncionario() const;

    bool LocalizaRegistro(Movimento movimento) override;
    void HabilitaCampos(bool habilita, bool novo) override;

    // The screen's record, which the moves load.
    virtual kvt::records::Registro& registro() = 0;
    // The day and employee of the record in hand.
    virtual std::pair<QDate, int> chaveRegistro() const = 0;
    // Whether the company has a record of that day and employee.
    virtual bool ExisteRegistro(const QDate& data, int funcionario) const = 0;
    // Where the focus goes when a record is altered.
    virtual QWidget* focoAlteracao() const = 0;
    // First and last tell "Não há registros nesta empresa." when the company has none.
    virtual bool avisaSemRegistros() const { return true; }

    // The next find of the last record is not a user's move (the opening, after a deletion).
    bool ultimoSilencioso_ = true;
    bool gravou_ = false;   // the entry just closed was saved

private:
    QGridLayout* grade_;
    bool primeiraAtivacao_ = true;
};

}  // namespace kvt::staff
