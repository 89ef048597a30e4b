#pragma once
// Fields the payroll screens share: the month box "mm/yyyy", the employee list of the payroll
// (active employees with a salary, by name) and the check of a typed employee code.

#include "platform/db/conexao.h"

#include <QDate>
#include <QString>
#include <initializer_list>
#include <utility>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kvt::staff {

class MotorFolha;

// A control of the screens, named as the screen names it.
template <class W>
W* Controle(QWidget* pai, const char* nome)
{
    auto* w = new W(pai);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// The calendar button beside a date box ("..."); Enter in a field never presses it.
QPushButton* BotaoCalendario(QWidget* pai, const char* nome = "cmd_data");

// The fields of a screen in rows: each label (the field its buddy) in column 0, the field in
// column 1, which takes the width left.
QGridLayout* GradeDeCampos(QWidget* pai, std::initializer_list<std::pair<const char*, QWidget*>> campos);

// A month box, mask "__/____".
QLineEdit* CampoMes(QWidget* pai, const char* nome);
// The month of the box as "yyyymm" when it holds a month 01 to 14 of a four-digit year; else "".
QString MesDoCampo(const QLineEdit* campo);

// The checks of a screen in order: the first that fails is told (title "Atenção!") and its field
// takes the focus; true when none fails.
struct Checagem {
    bool falha;
    const char* mensagem;
    QWidget* foco;
};
bool ConfereChecagens(std::initializer_list<Checagem> checagens);

// The amount boxes of these screens: a typed "." becomes ","; on leaving, a box holding text shows
// it again in `formato` (a text that is not an amount is told, "Informe o valor.", keeps the focus
// with its text selected, and the answer is false). Printing checks the box the same way, so a
// key pressed in the box never prints what leaving it refuses.
void CaixaValorKeyPress(int& keyAscii);
bool CaixaValorLostFocus(QLineEdit* caixa, const QString& formato);
// The box holds an amount above 0.
bool ValorAcimaDeZero(const QLineEdit* caixa);

// Enter moves to `proximo` (the key is swallowed); false for any other key.
bool EnterPara(int& keyAscii, QWidget* proximo);

// The calendar over the month box: the chosen date's "mm/yyyy" goes into the box; gString is
// left as " ".
void MesDoCalendario(QLineEdit* campo);
// The same for a date box: the chosen date (the answer's first field) goes into the box.
void DataDoCalendario(QLineEdit* campo);

// The place and date of a letter or receipt: "<city>, 05 de Março de 2005."
QString LocalEData(const QDate& data);

// The employee list with a name box laid over it: the box hides while the list has the focus;
// leaving the list with an employee chosen shows the name and moves to `proximo`, with none the
// box is emptied and takes the focus, for a name typed as it is.
void ListaComNomeRecebeFoco(QLineEdit* caixa);
void ListaComNomePerdeFoco(QComboBox* lista, QLineEdit* caixa, QWidget* proximo);

// The company's active employees with a salary above 0 (any salary when not `comSalario`), by name;
// item data: the code.
void CarregaListaFuncionarios(QComboBox* lista, int empresa, bool comSalario = true);
// Empty when the code names an active employee of the company, else the message to show.
QString VerificaFuncionarioAtivo(db::cConexao& con, int empresa, int codigo);

// The checks of the two fields on leaving them, as the payroll screens make them:
// - the month of the box must have a payroll table: the engine is set to it and `mes` takes it,
//   else "Tabela da folha não cadastrada." is told and the box keeps the focus;
// - the employee code must name an active employee of the current company: the list shows it and
//   the focus goes to `proximo`, else the message is told and the code box keeps the focus.
bool AceitaMesDaFolha(MotorFolha& motor, QLineEdit* campo, QString& mes);
bool AceitaFuncionario(int codigo, QLineEdit* campoCodigo, QComboBox* lista, QWidget* proximo);

}  // namespace kvt::staff
