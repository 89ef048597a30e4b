#pragma once
// The moves of the fuelling notes between the open lines (Movimento_Nota_Abastecimento) and the
// settled ones (Baixa_Nota_Abastecimento), with their cash-book entries under "DUPLICATAS A
// RECEBER": a settlement of one line, its alteration and reversal, and the settlement and
// reversal of a customer's lines of a period with the period's trade bill. Each is one
// transaction, so a program stopped midway leaves the lines where they were; the messages are
// collected and shown by the caller once the transaction is over.

#include "platform/currency.h"
#include "records/cMovimentoCheque.h"
#include "records/lancamento_gravado.h"

#include <QDate>
#include <QString>
#include <vector>

class cBaixaDuplicataReceber;
class cBaixaNotaAbastecimento;
class cDuplicataReceber;
class cMovimentoNotaAbastecimento;

namespace kvt::receivables {

struct Aviso {
    QString texto;
    int estilo = 0;
    QString titulo;
};
using Avisos = std::vector<Aviso>;
// Shows the collected messages, in order.
void MostraAvisos(const Avisos& avisos);

// Notes are settled on these screens only where the first company's parameter "Baixar Notas
// Abast. Pelo Financeiro" exists and is off; else the refusal is told and the answer is false.
bool BaixaForaDoFinanceiro();

// The key of a note line, open or settled.
struct ChaveNota {
    int empresa = 0;
    int cliente = 0;
    QDate dataAbastecimento;
    int numeroNota = 0;
    int ordem = 0;
    int produto = 0;
    QString periodo;
};
ChaveNota ChaveDe(const cMovimentoNotaAbastecimento& nota);
ChaveNota ChaveDe(const cBaixaNotaAbastecimento& baixa);

enum class Resultado {
    Feito,
    Outro,     // another workstation moved the line first: nothing written (told)
    Falhou,    // refused by the database: nothing written (told)
};

// The cash-book entry of a settled line: the note's total at the settlement date, the note
// number as document, "TM:" + type + " P:" + shift + " " + customer. Inside the caller's
// transaction, as a step of its own: a refusal is told and answers 0, the rest goes on.
int IncluiMovimentoCaixa(const cMovimentoNotaAbastecimento& nota, const QDate& dataBaixa, const QString& nomeCliente,
                         Avisos& avisos);

// The issue posting of a trade bill of the current company ("DUPLICATAS A RECEBER"): its amount at
// its issue date, the document number, the customer's name. Inside the caller's transaction, as a
// step of its own: a refusal is told and answers 0, the bill is still written without it.
int IncluiMovimentoCaixaDuplicata(kvt::Currency valor, const QDate& emissao, int documento, int cliente, Avisos& avisos);

// A cash-book entry of the current company deleted inside the caller's transaction, as a step of
// its own: a refusal is told ("Não foi excluído o movimento do caixa!") and the rest goes on.
void ExcluiMovimentoCaixa(const QDate& data, int numero, Avisos& avisos);

// The sources of a trade bill's cash-book entries, as stored: an open bill's issue posting (its
// issue date and entry number) and a settlement's payment posting (its payment date and entry).
kvt::records::FonteLancamento FonteDuplicata(int empresa, int documento);
kvt::records::FonteLancamento FonteBaixaDuplicata(int empresa, int documento);
// Every change, deletion and re-run of a bill or a settlement withdraws its entry through here,
// inside the caller's transaction: the row read for update, the entry it names deleted from the
// company's book, a refusal told and the rest going on. `encontrado` tells whether the row is
// stored.
void RetiraLancamentoDuplicata(int empresa, const kvt::records::FonteLancamento& fonte, Avisos& avisos,
                               bool* encontrado = nullptr);

// The settlement of one open line of the current company: settled with the date and amount
// typed, its entry posted unless its Situacao is set. `baixa` answers the settled line.
Resultado BaixaNota(const ChaveNota& chave, const QDate& dataBaixa, kvt::Currency valorPago, const QString& nomeCliente,
                    cBaixaNotaAbastecimento& baixa, Avisos& avisos);
// A settled line's date and amount paid changed; nothing else, its entry neither.
Resultado AlteraBaixa(const ChaveNota& chave, const QDate& dataPagamento, kvt::Currency valorPago, Avisos& avisos);
// The settled line back among the open ones, as it was, and its entry deleted.
Resultado ExtornaBaixa(const ChaveNota& chave, Avisos& avisos);

// A customer's lines of a period, every company's, by fuelling date or by conference date.
struct Periodo {
    int cliente = 0;
    QString nomeCliente;
    QDate dataInicial;
    QDate dataFinal;
    QDate dataBaixa;
    bool conferida = false;
};
// The customer's open lines of the period read under the notes' writes lock, the trade bill
// (open, or already paid when `duplicataBaixada`) written in the current company for their sum,
// then every line settled under the bill's number, each with its own entry. A line refused is
// told, stays open and leaves the bill. A line another workstation settled meanwhile undoes the
// whole run (told). Answers the bill's number, 0 when nothing was settled.
int BaixaNotasPeriodo(const Periodo& p, bool duplicataBaixada, Avisos& avisos);
// Every settled line of the period back among the open ones, each entry deleted, and their trade
// bills with them, found in the company that holds them: reduced by what went back, deleted once
// none of their lines is left settled. A bill entered at the office has its entry lowered or
// deleted with it, and its lines back are freed of its flag (Situacao). A bill paid through its
// own settlement refuses the whole reversal (told). Answers the lines reversed (-1 when the run
// was undone).
int ExtornaNotasPeriodo(const Periodo& p, Avisos& avisos);

// The guard of the trade bills' document numbers, inside the caller's transaction: the open and
// the settled bills' writes of other workstations wait for its end, so a number read free is free
// when it is written. Taken after the notes' lock where both are taken.
bool TravaDuplicatas();

// A trade bill's notes: the customer's lines of every company fuelling in the period.
struct NotasDuplicata {
    int cliente = 0;
    QDate dataInicial;
    QDate dataFinal;
    QDate dataEmissao;
    int documento = 0;
};
// Inside the caller's transaction, under the notes' lock: every open line of the period settled
// under the bill's number, as paid in full at the issue date, flagged (Situacao) as settled by
// the bill, with no entry of its own. False when a line could not be moved (told): the caller
// undoes the whole.
bool GeraBaixaNotaAbastecimento(const NotasDuplicata& d, Avisos& avisos);
// Inside the caller's transaction: the lines the bill settled in the period back among the open
// ones, with their flag cleared, as the bill's entry is gone. False when a line could not be
// moved back (told).
bool EstornaBaixaNotaAbastecimento(const NotasDuplicata& d, Avisos& avisos);

// The payment of an open trade bill.
struct PagamentoDuplicata {
    QDate dataPagamento;
    int periodo = 0;
    kvt::Currency dinheiro;
    kvt::Currency chequeVista;
    kvt::Currency chequePrazo;
    kvt::Currency juros;
    kvt::Currency desconto;
    kvt::Currency restante;
    QDate vencimentoRestante;
    QString nomeCliente;
    // The post-dated cheques typed for it, written with the settlement, in its transaction.
    std::vector<cMovimentoCheque> cheques;
    kvt::Currency pago() const { return dinheiro + chequeVista + chequePrazo; }
};
// What the settlement screen proposes for an amount due and the parts paid: the excess as
// interest; a shortfall up to 5 % of the amount due (in fixed point, 5 % itself included) as a
// discount, a larger one as a remainder.
struct PropostaBaixa {
    kvt::Currency juros;
    kvt::Currency desconto;
    kvt::Currency restante;
};
PropostaBaixa PropoeBaixa(kvt::Currency vencimento, kvt::Currency pago);

// One transaction, under the bills' guard: the open bill, read for update, leaves Duplicata_Receber
// (gone: another station settled it first, nothing written), the amount received is posted under
// "BAIXA DUPLICATAS A RECEBER" (only post-dated cheques: no debit account; only at-sight cheques:
// the debit account's ninth character "2"), the settled bill written, a remainder left as a new
// open bill under the company's next number and the payment's post-dated cheques written. When
// `mostrada` (the bill the screen showed) differs from the stored bill, nothing is written and the
// last message is `TextoRegistroAlterado()`. Answers the settled bill's document number, 0 when
// nothing was written (told).
int BaixaDuplicata(int documento, const PagamentoDuplicata& p, Avisos& avisos, const cDuplicataReceber* mostrada = nullptr);
// A settlement changed in one transaction: the stored settlement read for update (refused as
// above when it differs from `mostrada`; gone: reversed at another station), its entry replaced,
// the payment rewritten; the remainder bill and its due date stay as they are.
bool AlteraBaixaDuplicata(int documento, const PagamentoDuplicata& p, Avisos& avisos,
                          const cBaixaDuplicataReceber* mostrada = nullptr);
// The re-run of a settlement's posting: in one transaction, its entry replaced by one posted from
// the settlement as stored. A settlement paid note by note posts nothing and is left as it is.
bool RepostaBaixaDuplicata(int documento, Avisos& avisos);
// A settlement reversed in one transaction, read for update (refused as above when it differs
// from `mostrada`; gone: reversed at another station): its entry deleted, the bill back open as it
// was issued, and the remainder bill it left deleted with it while that is open and unpaid
// (settled or changed since: the reversal is refused, told). The cheques captured for it stay.
bool ExtornaBaixaDuplicata(int documento, Avisos& avisos, const cBaixaDuplicataReceber* mostrada = nullptr);
// The bills of one debt: a remainder copies its bill's customer, issue date and billed span and
// takes the company's next number inside the settlement's transaction, so it is the bill of that
// debt numbered next after the settled one. Read under the bills' guard (TravaDuplicatas).
struct DuplicataDaDivida {
    int documento = 0;    // 0: none; -1: the database failed
    bool aberta = false;  // open (Duplicata_Receber) or settled
};
// The remainder the settlement of `documento` left (none when it left no remainder or the
// remainder was deleted since).
DuplicataDaDivida RestanteDaBaixa(const cBaixaDuplicataReceber& baixa);
// The settlement whose remainder the open bill `documento` is; 0 when it is a bill of its own.
// A remainder has no issue posting: the settled bill's stands for the whole debt.
int BaixaDoRestante(int empresa, int documento);
// Whether the settled bill is one the period settlement wrote as paid while it posted each of its
// notes on its own: its payment has no entry of its own to post again.
bool PagaNotaANota(int documento);

}  // namespace kvt::receivables
