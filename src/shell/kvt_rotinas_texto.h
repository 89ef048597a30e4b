#pragma once
// The parameter string between screens and the small text routines every screen calls.
//
// A parameter string is a run of fields, each ended by "|@|", numbered from 1; text after the last
// separator is not a field. The same form serves the CONEXOES entries of the settings file, the
// replies of the pump-automation programs and the requests of the companion programs.

#include "platform/currency.h"
#include "shell/kvt_erros.h"

#include <QString>

class QWidget;

// Field n of gString; "" when there is no such field.
QString RetiraGString(int n);
// Field n of texto.
QString RetiraCampoTexto(int n, const QString& texto);
// The same, arguments the other way round.
QString RetiraCampo(const QString& texto, int n);

// Centres a window on its screen.
void CentralizaForm(QWidget* form);
// Holds the program's thread for that many milliseconds (at most 32767).
void Aguarda(int milissegundos);

// The characters "0" to "9" of the text, in order.
QString SomenteNumeros(const QString& texto);
// The number of the digits of a typed document number ("123.456-7"). Throws kvt::ErroConversao
// when there is no digit or the number does not fit a Long.
int ConverteNumeroNota(const QString& texto);
// True when the text holds a letter "A" to "Z" or "a" to "z".
bool ContemLetra(const QString& texto);
// "0" to "9" up to 9, then the letter of code n + 55 ("A" for 10 ... "Z" for 35).
QString DigitoAlfanumerico(int n);

// True when a typed cell holds "+" or "-".
bool CelulaTemOperador(const QString& celula);
// The sum or difference of the two numbers of a cell ("12,5+7,5"), split at the rightmost sign;
// 0 for an empty cell. Throws kvt::ErroConversao when a part is not a number.
kvt::Currency CalculaCelula(const QString& celula);
