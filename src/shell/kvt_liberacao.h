#pragma once
// The data-entry release window in memory (gEmpresaInicial … gPeriodoFinal, loaded by
// CarregaLiberacaoDigitacao) as the entry screens apply it to a user of level 5, Digitação.
// Levels 1 to 4 are never bound by it.

#include <QDate>
#include <QString>

class QWidget;

namespace kvt::shell {

// The entry check before a save: the date within gDataInicial to gDataFinal, both included (else
// `inicioMensagem` + the window's dates, focus to `campoData`), then the shift within
// gPeriodoInicial to gPeriodoFinal compared as text and apart from the date (focus to
// `campoPeriodo`). A screen without a shift passes a null `campoPeriodo`: no shift test.
bool LiberacaoDigitacao(const QDate& data, const QString& periodo, QWidget* campoData, QWidget* campoPeriodo,
                        const QString& inicioMensagem = QStringLiteral("A data do movimento deve estar entre "));

// The company check of the idle entry screens: a level-5 user whose current company lies outside
// the window's companies may not use Novo, Alterar nor Excluir.
bool EmpresaForaDaLiberacao();

}  // namespace kvt::shell
