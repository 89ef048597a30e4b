#pragma once
// What the fuel processing screens share: Enter moving on, F11 and F6, the checks of their period
// and the audit rows of a step (operation 26: the step, then the company and the dates).

#include "fuel/conjunto_combustivel.h"

#include <QString>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kvt::fuel {

// The period's two date fields, "&Data inicial" and "D&ata final", with their labels in a row.
QGridLayout* LinhaPeriodo(QWidget* tela, QLineEdit* inicial, QLineEdit* final);
void AvancaComEnter(int& keyAscii, QWidget* proximo);
// F11 clicks Ok and F6 Sair (the field's check runs first).
void TeclaProcessamento(int& keyCode, QPushButton* ok, QPushButton* sair);
// The first and last dates: valid, the last not before the first ("Atenção!"; the focus on the
// field refused).
bool ValidaPeriodoProcessamento(QLineEdit* inicial, QLineEdit* final);
void AuditaPassoProcessamento(const QString& tela, const QString& passo, const QString& inicial, const QString& final);

}  // namespace kvt::fuel
