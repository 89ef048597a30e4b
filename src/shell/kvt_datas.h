#pragma once
// Dates typed with or without slashes, month names, billing periods of credit customers,
// CPF/CNPJ numbers with their check digits, telephones, chart-of-accounts codes and the amount in
// words printed on cheques, receipts and trade bills. No state.

#include "platform/currency.h"
#include "shell/kvt_erros.h"

#include <QDate>
#include <QString>
#include <QTime>

// The date of a text as the Brazilian regional rules read it (day first): "1/5/2024",
// "01/05/24", "01-05-2024", optionally followed by a time. A null date when it is none.
QDate LeData(const QString& texto);
bool EhData(const QString& texto);

// "1/5/2024", "1052024", "010524" -> "01/05/2024"; texts of other lengths without "/" unchanged.
// Throws kvt::ErroConversao when the text holds a "/" but is no date.
QString FormataData(const QString& texto);
// "dd/mm/yyyy" -> "ddmmyyyy"; other texts unchanged.
QString RetiraBarrasData(const QString& texto);
// "HH:mm:ss" of a date or time text; "" when it is neither.
QString FormataHora(const QString& texto);

QString PrimeiroDiaMesAnterior(const QDate& data);
QString UltimoDiaMesAnterior(const QDate& data);
int UltimoDiaMes(const QDate& data);

// The month name of the date, padded with blanks to nine characters ("Março    ").
// Throws kvt::ErroConversao when the text is no date.
void NomeMes(const QString& data, QString& nome);
// The month name (padded to nine characters) of month 1 to 12; "" for any other number.
QString NomeMesNumero(int mes);

// One month later for sinal "+", earlier for any other; the day is lowered into the new month.
// quantidade is not used (callers pass 1). Throws kvt::ErroConversao when the text is no date.
QDate SomaMes(const QString& data, const QString& sinal, int quantidade = 1);

// Start, end and due date of the billing period of due-date rule codigoVencimento that holds the
// date: "dd/mm/yyyy|@|dd/mm/yyyy|@|dd/mm/yyyy|@|"; three empty fields when the rule does not
// exist, an empty text when a step fails.
QString CalculaPeriodoFaturamento(int codigoVencimento, const QDate& data);

QString FormataCnpj(const QString& texto);
QString FormataCpf(const QString& texto);
QString RetiraFormatoCnpj(const QString& texto);
QString RetiraFormatoCpf(const QString& texto);
QString FormataTelefone(const QString& texto);
QString RetiraFormatoTelefone(const QString& texto);
QString FormataPlanoConta(const QString& texto);

// The two check digits of a CPF (11 digits) or CNPJ (14 digits) without mask; a wrong number is
// reported to the user and answers false.
bool ValidaCpf(const QString& texto);
bool ValidaCnpj(const QString& texto);
// The two check digits the number should have ("" when the text is not of the right length).
QString DigitosCpf(const QString& texto);
QString DigitosCnpj(const QString& texto);

// The amount in words: "Um Mil e Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos."
// Spells up to 999.999.999,99; a larger amount is reported and answers "".
QString ValorExtenso(kvt::Currency valor);
