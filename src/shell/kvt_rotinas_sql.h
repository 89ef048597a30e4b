#pragma once
// SQL literals of the current database kind, the pieces appended to gSql, typed numbers read as
// amounts, the key filters of numeric fields, the database error message and the creation of an
// empty database file.
//
// Both engines take the same literals: dates and times in ISO form between quotes ('2024-12-31',
// '10:30:00'), booleans as 1/0, amounts with a decimal point, a date not set as Null. With a
// kind other than ACCESS or SQL SERVER the builders give "" and the appenders leave gSql alone.
// Values typed by a user go into statements as bound parameters; these builders serve SQL text
// made of values the program itself holds.

#include "platform/currency.h"
#include "shell/kvt_erros.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

class QWidget;

QString DataSql(const QDate& data);
QString DataSql(const QDateTime& data);
QString HoraSql(const QTime& hora);
QString HoraSql(const QDateTime& hora);
// "1" only for True (-1); any other number is "0".
QString BooleanoSql(int valor);
QString BooleanoSql(bool valor);
QString TextoSql(const QString& texto);
// Ten integer digits, ".", four decimals ("0000001234.5000"); "-" and nine digits when negative.
QString ValorSql(kvt::Currency valor);
QString ArredondaSql(const QString& expressao, int casas);
QString DuplicaAspas(const QString& texto);

// Append to gSql. Mode 1: texto1 is the value and texto2 a suffix; mode 2: texto1 a prefix and
// texto2 the value. The value is a text typed the Brazilian way: a date "dd/mm/yyyy" ("00:00:00"
// or "" for no date, written Null), a number "1.234,56". A value that is not one throws
// kvt::ErroConversao and leaves gSql as it was.
void AdicionaDataSql(int modo, const QString& texto1, const QString& texto2);
void AdicionaInteiroSql(int modo, const QString& texto1, const QString& texto2);
void AdicionaTextoSql(int modo, const QString& texto1, const QString& texto2);
void AdicionaValorSql(int modo, const QString& texto1, const QString& texto2);

// Any formatted number, its decimals taken from the text: the last non-digit is the point.
kvt::Currency ConverteValor(const QString& texto);
// A number formatted with that many decimals and thousands dots ("1.234,56"). Throws
// kvt::ErroConversao when the text is not one.
kvt::Currency ConverteValor1Decimal(const QString& texto);
kvt::Currency ConverteValor2Decimais(const QString& texto);
kvt::Currency ConverteValor4Decimais(const QString& texto);

// Key-press filters: a key not kept becomes 0.
void FiltraTeclaNumero(int& KeyAscii);
void FiltraTeclaLetra(int& KeyAscii);
void FiltraTeclaNumeroAsterisco(int& KeyAscii);
void FiltraTeclaDecimal(int& KeyAscii);
void FiltraTeclaValor(int& KeyAscii);
// A key typed in a whole-number field: Enter moves the focus to `proximo` (the key taken), and
// only digits get through.
void TeclaDoNumero(int& keyAscii, QWidget* proximo);

// The message for the last error of gConexao; nome ends in the gender letter ("Combustívelo").
void MostraErroBanco(const QString& tabela, const QString& nome);
// The first line of that message, for the last database error (a duplicate key: the entity word
// less its last letter, " já Cadastrad", that letter and "!"), and the database's own text.
QString TextoErroBanco(const QString& nome);
// Creates an empty database file at a Windows path; tipo is the engine version the system asked
// for. False, after the message, when the file exists or cannot be made.
bool CriaBancoDados(const QString& arquivo, int tipo);
