#pragma once
// A card receivable's entry in the forecourt cash ledger, in the form the sale screens give their
// card payments: integration "CARTAO " + the brand's name, key "CAR" + brand ("00") + "|@|" +
// entry number + "|@|", complement "P/ " + due date + " TM:" + cash + " P:" + shift (40 at most).

#include "records/cMovimentoCaixaPista.h"
#include "records/cMovimentoCartaoCredito.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace kvt::receivables {

// Who posts: the cash-entry type, user and origin of the screen (a companion's call may give
// them), and the typing stamps of the entry being replaced (null: a new entry).
struct PostagemCartao {
    int tipoCaixa = 2;
    int usuario = 0;
    int origem = 0;
    QDate dataDigitacao;
    QTime horaDigitacao;
};

// The ledger's complement of a card: "P/ " + the due-date text + " TM:" + cash + " P:" + shift.
QString ComplementoCartao(const QString& vencimento, int tipoMovimento, int periodo);
// The ledger key of a card record: "CAR03|@|12|@|".
QString ChaveCartao(int codigoCartao, int numeroLancamento);

// Posts the card to the ledger in the caller's transaction; the answer carries the entry's number
// (0 with the message when the integration is missing or the insert was refused).
cMovimentoCaixaPista::Lancamento LancaCartao(const cMovimentoCartaoCredito& c, const QString& nomeCartao,
                                             const QString& vencimento, const QString& valorDigitado,
                                             const PostagemCartao& p);

}  // namespace kvt::receivables
