#pragma once
// Fields the payroll screens share: the month box "mm/yyyy", the employee list of the payroll
// (active employees with a salary, by name) and the check of a typed employee code.

#include "platform/db/conexao.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace kvt::staff {

class MotorFolha;

// A month box, mask "__/____".
QLineEdit* CampoMes(QWidget* pai, const char* nome);
// The month of the box as "yyyymm" when it holds a month 01 to 14 of a four-digit year; else "".
QString MesDoCampo(const QLineEdit* campo);

// The calendar over the month box: the chosen date's "mm/yyyy" goes into the box; gString is
// left as " ".
void MesDoCalendario(QLineEdit* campo);

// The company's active employees with a salary above 0, by name; item data: the code.
void CarregaListaFuncionarios(QComboBox* lista, int empresa);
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
