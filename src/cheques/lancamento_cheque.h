#pragma once
// A received post-dated cheque posted to the forecourt cash ledger of its shift, under the
// integration "CHEQUE PRE-DATADO" (or "CHEQUE A VISTA" for a cheque due on its issue date when the
// company details at-sight cheques), and its entry taken back before the cheque is changed or
// deleted. Both run inside the caller's transaction, each under its own savepoint: a posting that
// fails is reported and the cheque is still saved. Messages are collected for the caller to show
// once the transaction is over.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

namespace kvt::cheques {

struct Aviso {
    QString texto;
    int estilo = 0;
    QString titulo;
};
using Avisos = std::vector<Aviso>;
void MostraAvisos(const Avisos& avisos);

// What the posting reads of the cheque screen.
struct ChequeCaixa {
    QDate emissao;
    QDate vencimento;
    int periodo = 1;
    int ilha = 1;
    QString tipoMovimento;          // the cheque's movement type ("1", "2")
    kvt::Currency valor;            // the amount of the cheque's box
    QString numeroCheque;
    QString conta;
    QString emitente;
    bool avistaDetalhado = false;   // company parameter "Cheque a Vista Detalhado"
    int origem = 5;                 // the screen's posting origin
    int tipoMovimentoCaixa = 2;     // the ledger's cash type
    int usuario = 0;
    bool novo = true;               // a new cheque (else a change that removed its entry first)
    QDate dataDigitacao;            // of the removed entry, for a change
    QTime horaDigitacao;
};

// IncluiMovimentoCaixa: the entry's number, 0 when nothing was posted (told in avisos).
int IncluiMovimentoCaixa(int empresa, const ChequeCaixa& c, Avisos& avisos);

// True when the ledger's entry `numeroMovimento` of the cheque's issue date still says what the
// cheque would post (amount, accounts, history, texts, shift, origin): a re-posting keeps it.
bool LancamentoConfere(int empresa, const ChequeCaixa& c, int numeroMovimento);

// ExcluiMovimentoCaixa: the cheque's entry removed; its typing date and time are kept in `c` for
// the posting that follows. A missing entry or one that cannot be deleted is told and the caller
// goes on.
void ExcluiMovimentoCaixa(int empresa, const QDate& emissao, int numeroMovimento, ChequeCaixa& c, Avisos& avisos);

}  // namespace kvt::cheques
