#pragma once
// The books' reconciliation: the forecourt cash ledger (MovimentoCaixaPista) and the company cash
// book (Movimento_Caixa) against the rows that posted them. Every posting names its source by key
// and kind; whatever path touched the source last, each entry has its one source holding the same
// amount, shift, cash type and company, and each source that posts has its one live entry.
//
// A suite that posts calls ConfereLivros at the end of every test (its fixture's TearDown).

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
