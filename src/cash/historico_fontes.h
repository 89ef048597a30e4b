#pragma once
// What the rest of the system recorded for a shift, read by the cash history: the source totals
// that fill its money fields, and the warnings about earlier shifts that have movements but no
// history row.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kvt::cash {

// Per company, date, shift ("1" to "4") and kind of cash ("1" to "3"); not split by island.
kvt::Currency BuscaChequePreDatado(int empresa, const QDate& data, const QString& periodo, const QString& tipo);
kvt::Currency BuscaChequeAvista(int empresa, const QDate& data, const QString& periodo, const QString& tipo);
kvt::Currency BuscaNotasFirma(int empresa, const QDate& data, const QString& periodo, const QString& tipo);
// Card codes: 1 Visa, 2 Credicard/Dinners, 3 Amex/Sollo, 4 Hipercheque.
kvt::Currency BuscaCartaoCredito(int empresa, const QDate& data, const QString& periodo, const QString& tipo, int cartao);
// Pump tests and returns (transferencia false) or transfers, of the fuel cash only.
kvt::Currency BuscaAfericao(int empresa, const QDate& data, const QString& periodo, const QString& tipo, bool transferencia);
kvt::Currency BuscaDespesaCaixa(int empresa, const QDate& data, const QString& periodo, const QString& tipo);

// The warnings of the shifts before (data, periodo, tipo) back to the last shift of two days
// before, with four shifts a day and three kinds each, that have no history row of the island
// and have cheques, notes, cards, pump tests or transfers: one grouped query per source.
QStringList AvisosPeriodoAnterior(int empresa, const QDate& data, int periodo, int tipo, int ilha);

// The shift proposed for a new history row after the company's last one (periodo, tipo).
struct ProximoHistorico {
    QDate data;
    int periodo = 1;
    int tipo = 1;
};
ProximoHistorico ProximoCaixaHistorico(const QDate& data, int periodo, int tipo, int quantidadePeriodos);

}  // namespace kvt::cash
