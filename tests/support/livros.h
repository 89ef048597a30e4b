#pragma once
// The books' reconciliation: the forecourt cash ledger (MovimentoCaixaPista) and the company cash
// book (Movimento_Caixa) against the rows that posted them, as a double-entry auditor reads them.
//
// - Each source row names its entry: the entry is there, once, with the row's amount, key, date,
//   shift and island; each entry has its one source (or the rows that share it add up to it).
//   Sources: notes open and settled, cards, cheques, calibrations, bills and their settlements,
//   notes settled alone, composition lines, payables and their settlements, expenses, shortages.
// - Each row that posts has its live entry (under its integration; rows of the former system's
//   days aside); a row that posts nothing on purpose (a typed-in cheque, a remainder bill, a bill
//   settled by period) says so by its kind, and naming an entry then is told.
// - The kinds posted from totals equal their sources, key by key: LUBRI the product sales
//   (date, shift, island, cash type, sub-stock), BOMBA the pump readings at price times litres
//   (date, shift, sub-cash), DESC.ABAST the fuelling's discount, the till's cash and at-sight
//   cheques (CX.PISTA DIV.) and card discounts (C.FID, C.CORREIOS) their coupon's payment and
//   discount; a coupon is summed where an entry names it (no row says the closing posted it).
// - The cash type is told where the row determines it (a till's card and note) and, where the
//   row keeps none, for entries posted from the menu (under the screen's own origin, the type the
//   screen posts). An island-cash call passes its own type and origin, which neither the row nor
//   the call's reader bounds: not told. A shop note keeps a type of its own beside its entry's:
//   not told.
// - No entry is skipped for an empty key (a note's discount entry has none: matched to its note),
//   no kind is declared that nothing posts.
//
// A suite that posts (kavetra_add_test's LIVROS) runs it at the end of every test.

#include "platform/db/conexao.h"

#include <QString>
#include <vector>

namespace kvt::test {

// Every disagreement of the company's books with their sources, one line each (empty: the books
// reconcile). A query that fails is itself a disagreement.
std::vector<QString> DivergenciasLivros(kvt::db::cConexao& con, int empresa);

// The same for every company of the database, each line headed by its company.
std::vector<QString> DivergenciasLivros(kvt::db::cConexao& con);

// Fails the running test with the list of disagreements, when there is any.
void ConfereLivros(kvt::db::cConexao& con, int empresa);
// Every company of the database that holds a ledger entry or a source row.
void ConfereLivros(kvt::db::cConexao& con);

// Fails the running test with the disagreements of every company not among `antes` (those of a
// database the test did not make: what a flow run on it added).
void ConfereLivrosDesde(kvt::db::cConexao& con, const std::vector<QString>& antes);

// The entry each seeded row that must post would have posted (a test that writes shortages or
// expenses straight into their tables, for a listing or a composition): under the key, amount,
// shift and island the reconciliation asks, its number written into the row.
void LancaOrigensSemLancamento(kvt::db::cConexao& con);

// The running oils entry of every combination of product sales made to hold their total (a test
// that writes product sales and takes them back sale by sale, as a till posts them).
void AcertaLancamentosDeLubrificantes(kvt::db::cConexao& con);

// From the call on, every test database (FreshDatabase) reconciles its books when it ends, in
// the test that used it; a test already failed is not checked again. A suite that posts turns it
// on once for its executable (kavetra_add_test's LIVROS).
void ConfereLivrosAoFim();
bool LivrosConferidosAoFim();

}  // namespace kvt::test
