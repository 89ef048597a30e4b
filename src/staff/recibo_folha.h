#pragma once
// The pay slip of an employee's payroll month, drawn on the printer object in centimetres onto
// the pre-printed slip form: only the values, at fixed positions.

#include "platform/printer.h"
#include "records/cEmpresa.h"
#include "records/cFuncionario.h"
#include "staff/motor_folha.h"

#include <QString>

namespace kvt::staff {

// The slip's paper: the user-defined size (256, or the next code the printer takes), then inches.
void ConfiguraPapelRecibo(kvt::print::Printer& p);

// The reference of the month in the confirmation of a run over all employees: the month's name
// " / " year for months 1 to 12, "13o Salario - 1a Parcela" for 13, nothing for 14.
QString ReferenciaRecibo(const QString& mesAno);

// Draws the slip of the employee for the engine's month (the engine's company and month row); the
// caller ends the print job. `empresa` null: the company row is missing.
void ImprimeReciboFuncionario(kvt::print::Printer& p, MotorFolha& motor, const cFuncionario& funcionario,
                              const cEmpresa* empresa);

}  // namespace kvt::staff

class QWidget;

namespace kvt::staff {

// Whether an employee gets a slip for a month: only with lines in it, and never when the work card
// is of series "NR" (not registered).
enum class SituacaoRecibo { Imprime, SemMovimento, NaoRegistrado };
SituacaoRecibo SituacaoDoRecibo(const cFuncionario& funcionario, const QString& mesAno);

// A printer made ready for slips: the PDF printer asks where to save (false when the user gives no
// file). `arquivoPdf` is empty for any other printer.
bool PreparaImpressoraRecibos(kvt::print::Printer& p, QString* arquivoPdf);
// One slip as one print job; on the PDF printer it goes to `arquivoPdf`. False when the job
// failed (the printer's error in `erro`).
bool ImprimeUmRecibo(kvt::print::Printer& p, const QString& arquivoPdf, MotorFolha& motor,
                     const cFuncionario& funcionario, const cEmpresa* empresa, QString* erro);

}  // namespace kvt::staff
