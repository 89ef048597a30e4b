// The postings of payables and their settlements: what reaches the cash book and the financial
// movements, the shared register numbers, the one-transaction writes and the reprocessing.

#include "pagar_fixture.h"

#include "records/cBaixaPagar.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoFinanceiro.h"
#include "support/caixas_filhos.h"
#include "support/entre_turnos.h"
#include "support/livros.h"
#include "support/portao_filhos.h"

namespace {

using namespace kvt::payables;
using kvt::test::PagarTest;

// The tests call the payables functions directly, without a screen, and judge them by the rows
// read back from Contas_Pagar, Baixa_Pagar, Movimento_Caixa and MovimentoFinanceiro. A payable
// gets its cash-book entry when stored, a settlement moves it to Baixa_Pagar with an entry of its
// own, and a reversal moves it back. The functions report through a Resultado and through Avisos,
// which they append to, so a test that reuses the list has to clear it between steps.
class Lancamentos : public PagarTest {};

// Runs one posting per row of the table and checks which accounts and standard history it picked.
// The rows are not independent: an account written to the supplier stays there, so the row that
// relies on supplier 20's own account must come before the two that replace it.
TEST_F(Lancamentos, PayablePostingAccountsBySupplierAndIntegration)
{
    // Supplier 10 has default account 1 (the stock posting name) and no ledger account; supplier
    // 20 has a ledger account of nine characters, which takes the credit side.
    struct Caso {
        int fornecedor;
        // Null leaves the supplier as stored at that point. The last two cases use eight and ten
        // characters: either length sends the credit back to 221050003, so just the nine-character
        // account is taken.
        const char* contabil;     // replaces the supplier's ledger account when not null
        bool integracao;          // an integration row for the posting name
        const char* debito;
        const char* credito;
        int historico;
    };
    // With an integration row the debit, the credit and the history all come from that row:
    // supplier 10 goes from 421030028, 221050003 and 18 to 411000001, 211000001 and 44.
    const Caso casos[] = {
        {10, nullptr, false, "421030028", "221050003", 18},
        {10, nullptr, true, "411000001", "211000001", 44},
        {20, nullptr, false, "421030028", "211010020", 18},
        {20, "21101002", false, "421030028", "221050003", 18},
        {20, "2110100200", false, "421030028", "221050003", 18},
    };
    for (const Caso& c : casos) {
        // Removes the row added by an earlier case, so that the accounts found depend on this
        // case's own flag.
        db->ExecutaSQL(QStringLiteral("DELETE FROM Integracao_Caixa"));
        if (c.contabil)
            db->ExecutaSQL(QStringLiteral("UPDATE Fornecedor SET [Conta Contabil] = ? WHERE Codigo = ?"),
                           {QString::fromLatin1(c.contabil), c.fornecedor});
        // Read after the update above, because the posting takes the ledger account from this copy
        // of the supplier.
        DadosFornecedor f = FornecedorDe(1, c.fornecedor);
        if (c.integracao) {
            cIntegracaoCaixa i;
            i.Empresa = 1;
            // The row is stored under the name derived from the supplier. A row under another name
            // would not be matched, and the default accounts would be expected instead.
            i.Nome = NomeIntegracaoContasPagar(f);
            EXPECT_EQ(i.Nome, c.fornecedor == 10 ? "CONTAS A PAGAR-ESTOQUE" : "CONTAS A PAGAR");
            i.NumeroContaDebito = QStringLiteral("411000001");
            i.NumeroContaCredito = QStringLiteral("211000001");
            i.CodigoLancamentoPadrao = 44;
            ASSERT_TRUE(i.Incluir());
        }
        Avisos avisos;
        // The return value is the number of the new entry. Together with the company and the date
        // it forms the key used to read the entry back and, at the end of the case, to delete it.
        const int n = IncluiMovimentoCaixaContaPagar(1, f, QDate(2024, 6, 1), kvt::Currency(150), QStringLiteral("77"),
                                                     QStringLiteral("  LUZ  "), avisos);
        ASSERT_GT(n, 0);
        cMovimentoFinanceiro m;
        ASSERT_TRUE(m.LocalizarCodigo(1, QDate(2024, 6, 1), n));
        EXPECT_EQ(m.NumeroContaDebito, c.debito) << c.fornecedor;
        EXPECT_EQ(m.NumeroContaCredito, c.credito) << c.fornecedor;
        EXPECT_EQ(m.CodigoHistorico, c.historico);
        // The complement was passed with blanks on both sides and is stored trimmed.
        EXPECT_EQ(m.Complemento, "LUZ");
        EXPECT_EQ(m.CodigoTipoMovimento, 2);
        EXPECT_TRUE(m.FluxoCaixa);
        EXPECT_EQ(m.CodigoUsuario, 3);
        // The posting was called for no payable: taken back.
        ASSERT_GT(cMovimentoFinanceiro().ExcluirMovimento(1, QDate(2024, 6, 1), n), 0);
    }
}

// Settles a payable and reverses the settlement, then compares whole tables with copies taken
// before, so that a leftover entry or a column lost on the way there and back would show up.
TEST_F(Lancamentos, EntrySettlementAndReversalLeaveEverythingAsBefore)
{
    const int reg = lanca(20, QDate(2024, 6, 1), "350.40");
    // Taken after the payable is stored and before it is settled: the single cash-book row is the
    // payable's own entry, which must survive both steps.
    const QStringList caixaAntes = linhas("Movimento_Caixa", "[Numero do Movimento]");
    const QStringList contasAntes = linhas("Contas_Pagar", "Registro");
    ASSERT_EQ(caixaAntes.size(), 1);

    Avisos avisos;
    Pagamento p = pagamento(reg, QDate(2024, 6, 11), "350.40", "BANCO");
    p.nomeFornecedor = QStringLiteral("COMPANHIA DE ENERGIA");
    ASSERT_EQ(BaixaContaPagar(1, p, avisos), Resultado::Feito)
        << textos(avisos).toStdString();
    EXPECT_TRUE(avisos.empty());
    // A settled payable leaves the open table; from here on its number is found in Baixa_Pagar.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Contas_Pagar"), 0);
    cBaixaPagar b;
    ASSERT_TRUE(b.LocalizarCodigo(1, reg));
    EXPECT_EQ(b.Origem, 1);
    EXPECT_EQ(b.ValorPagamento, kvt::Currency::parse("350.40").value());
    // The settlement posts on the payment date, the supplier's ledger account on the debit side.
    cMovimentoFinanceiro m;
    ASSERT_TRUE(m.LocalizarCodigo(1, QDate(2024, 6, 11), b.NumeroMovimentoFinanceiro));
    // The sides are swapped compared with the payable's posting: supplier 20's account, credited
    // when the bill was entered, is debited when it is paid.
    EXPECT_EQ(m.NumeroContaDebito, "211010020");
    EXPECT_EQ(m.NumeroContaCredito, "111010001");
    EXPECT_EQ(m.CodigoHistorico, 29);
    // The financial movement from standard entry 9, naming its origin.
    const auto mf = db->AbreRecordset(QStringLiteral("SELECT * FROM MovimentoFinanceiro"));
    ASSERT_EQ(mf.count(), 1);
    // The origin is a text key made of a label and the register number, each closed by the
    // separator: register 1 gives "BAIXA PAGAR|@|1|@|".
    EXPECT_EQ(mf.field("Dados Interno").toString(), QStringLiteral("BAIXA PAGAR|@|%1|@|").arg(reg));
    EXPECT_EQ(mf.field("Codigo do Lancamento Financeiro").toInt(), 9);
    EXPECT_EQ(mf.field("Periodo").toInt(), 1);

    avisos.clear();
    // The empty third argument means that no outside request accompanies the reversal. The
    // cash-expense test passes a filled one and gets a different answer.
    ASSERT_EQ(ExtornaBaixa(1, reg, {}, avisos), Resultado::Feito) << textos(avisos).toStdString();
    EXPECT_TRUE(avisos.empty()) << textos(avisos).toStdString();
    EXPECT_EQ(linhas("Movimento_Caixa", "[Numero do Movimento]"), caixaAntes);
    EXPECT_EQ(linhas("Contas_Pagar", "Registro"), contasAntes);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoFinanceiro"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Baixa_Pagar"), 0);
}

// An alteration has to take back the old entry and movement as well as write the new ones. The
// date, the amount and the place of payment all change at once, so a leftover of the old
// settlement can be recognised by its date.
TEST_F(Lancamentos, AlterationReplacesTheSettlementsEntryAndMovement)
{
    const int reg = lanca(10, QDate(2024, 6, 1), "100.00");
    Avisos avisos;
    ASSERT_EQ(BaixaContaPagar(1, pagamento(reg, QDate(2024, 6, 5), "100.00"), avisos), Resultado::Feito);
    ASSERT_EQ(AlteraBaixa(1, pagamento(reg, QDate(2024, 6, 7), "98.50", "BANCO"), {}, avisos), Resultado::Feito)
        << textos(avisos).toStdString();
    EXPECT_TRUE(avisos.empty()) << textos(avisos).toStdString();
    // One entry belongs to the payable of 1 June and one to the settlement, now on 7 June. Had the
    // entry of 5 June been kept as well, there would be three.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Caixa"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Caixa WHERE Data = '2024-06-05'"), 0);
    const auto mf = db->AbreRecordset(QStringLiteral("SELECT Data, Valor FROM MovimentoFinanceiro"));
    ASSERT_EQ(mf.count(), 1);
    EXPECT_EQ(mf.field("Data").toDate(), QDate(2024, 6, 7));
    // The amount paid may differ from the payable's: the bill is 100.00 and the movement follows
    // the 98.50 actually paid.
    EXPECT_EQ(mf.field("Valor").toCurrency(), kvt::Currency::parse("98.50").value());
}

// Register numbers are unique per company across Contas_Pagar and Baixa_Pagar together. This is
// what lets a settlement be reversed into a payable under its old number without meeting another
// one.
TEST_F(Lancamentos, PayablesAndSettlementsShareOneNumberSpace)
{
    cContasPagar cp;
    EXPECT_EQ(cp.BuscaProximoRegistro(1), 1);
    const int a = lanca(10, QDate(2024, 6, 1), "10.00");
    const int b = lanca(20, QDate(2024, 6, 2), "20.00");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    Avisos avisos;
    ASSERT_EQ(BaixaContaPagar(1, pagamento(b, QDate(2024, 6, 3), "20.00"), avisos), Resultado::Feito);
    // The settled number stays taken: a payable typed with it is stored under the next free one.
    EXPECT_EQ(cp.BuscaProximoRegistro(1), 3);
    // Number 2 is no longer in Contas_Pagar, but the settlement of the second payable holds it, so
    // the typed 2 becomes 3.
    EXPECT_EQ(lanca(10, QDate(2024, 6, 4), "30.00", 2), 3);
    // Number 9 is free in both tables and is kept as typed, although it leaves 4 to 8 unused.
    EXPECT_EQ(lanca(10, QDate(2024, 6, 4), "40.00", 9), 9);
    // Another company has a number space of its own.
    EXPECT_EQ(cp.BuscaProximoRegistro(2), 1);
    // A payable that collides with a settlement moves to a number free in both tables.
    db->ExecutaSQL(QStringLiteral("UPDATE Contas_Pagar SET Registro = 2 WHERE Registro = 3"));
    // The new number is one above the highest in use, 9, and not the first gap: 3 has just become
    // free and is passed over.
    EXPECT_EQ(cp.AlterarRegistro(1, 2), 10);
    EXPECT_TRUE(cp.LocalizarCodigo(1, 10));
    // The proposal for a supplier comes from its latest bill, open or settled.
    EXPECT_EQ(cp.BuscaLocalContaFornecedor(1, 20), "1|@|5|@|");
    // A supplier without bills gives an empty text, so a caller has to expect no fields at all.
    EXPECT_EQ(cp.BuscaLocalContaFornecedor(1, 99), "");
}

TEST_F(Lancamentos, CashExpenseSettlementsAreNeverAlteredOrReversedHere)
{
    cBaixaPagar b;
    b.Empresa = 1;
    b.Registro = 5;
    b.CodigoFornecedor = 10;
    b.DataPagamento = QDate(2024, 6, 3);
    b.ValorPagamento = kvt::Currency(12);
    b.Origem = 2;
    b.DespesaCaixa = true;
    // The settlement is inserted directly, so it has no payable behind it and no cash-book entry.
    // The refusals below therefore come from the record itself and not from a missing entry.
    ASSERT_TRUE(b.Incluir());
    const QStringList antes = linhas("Baixa_Pagar", "Registro");
    Avisos avisos;
    EXPECT_EQ(AlteraBaixa(1, pagamento(5, QDate(2024, 6, 4), "13.00"), {}, avisos), Resultado::Recusado);
    EXPECT_EQ(ExtornaBaixa(1, 5, {}, avisos), Resultado::Recusado);
    // The list was not cleared between the two calls: each refusal added one notice of its own.
    ASSERT_EQ(avisos.size(), 2u);
    EXPECT_TRUE(avisos[0].texto.contains(QStringLiteral("despesa de caixa")));
    EXPECT_EQ(linhas("Baixa_Pagar", "Registro"), antes);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Contas_Pagar"), 0);

    // The companion program's request alters it, and reverses it into an open payable.
    avisos.clear();
    // The request names the payment date as stored, 3 June, while the alteration asks for 4 June.
    // The same request is used again for the reversal that follows.
    const MovimentoSolicitado pedido{QDate(2024, 6, 3), 0, true};
    EXPECT_EQ(AlteraBaixa(1, pagamento(5, QDate(2024, 6, 4), "13.00"), pedido, avisos), Resultado::Feito)
        << textos(avisos).toStdString();
    ASSERT_TRUE(b.LocalizarCodigo(1, 5));
    EXPECT_EQ(b.ValorPagamento, kvt::Currency(13));
    // Altering keeps the origin, so the record remains a cash expense and the next reversal still
    // needs the request.
    EXPECT_EQ(b.Origem, 2);
    EXPECT_EQ(ExtornaBaixa(1, 5, pedido, avisos), Resultado::Feito) << textos(avisos).toStdString();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Baixa_Pagar"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Contas_Pagar WHERE Registro = 5"), 1);
}

// A cash-book posting that cannot be written is told and the rest is kept: the payable is stored
// with entry number 0, the settlement is completed without its entry or its financial movement.
TEST_F(Lancamentos, AFailedCashBookPostingIsToldAndTheRestIsKept)
{
    // Renaming the table makes every write to the cash book fail while the other tables go on
    // working. A negative result would mean that the rename itself failed and the test proved
    // nothing.
    ASSERT_GE(db->ExecutaSQL(QStringLiteral("ALTER TABLE Movimento_Caixa RENAME TO Movimento_Caixa_fora")), 0);
    cContasPagar cp;
    cp.Empresa = 1;
    cp.Registro = 1;
    cp.CodigoFornecedor = 10;
    cp.DataEmissao = QDate(2024, 6, 1);
    cp.DataVencimento = QDate(2024, 6, 11);
    cp.Valor = kvt::Currency(80);
    cp.LocalCobranca = 1;
    cp.Conta = 1;
    Avisos avisos;
    {
        // The caller owns the transaction here. On PostgreSQL a failed statement spoils the whole
        // transaction unless it is confined to a savepoint, so finding the payable after the
        // commit shows that the failed posting did not take it along.
        kvt::db::Transacao t(db.con());
        ASSERT_TRUE(GravaContaPagar(cp, true, {}, 0, FornecedorDe(1, 10), avisos));
        ASSERT_TRUE(t.Confirma());
    }
    EXPECT_EQ(textos(avisos), "Não foi integrado no caixa o valor=80,00 / Não foi possível integrar com o Caixa!");
    ASSERT_TRUE(cp.LocalizarCodigo(1, 1));
    // Zero marks a payable without an entry. The settlement below has to accept such a payable.
    EXPECT_EQ(cp.NumeroMovimentoCaixa, 0);

    avisos.clear();
    EXPECT_EQ(BaixaContaPagar(1, pagamento(1, QDate(2024, 6, 2), "80.00"), avisos), Resultado::Feito);
    EXPECT_EQ(textos(avisos), "Não foi integrado no caixa o valor=80,00 / Não foi possível integrar com o Caixa!");
    cBaixaPagar b;
    ASSERT_TRUE(b.LocalizarCodigo(1, 1));
    EXPECT_EQ(b.NumeroMovimentoFinanceiro, 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Contas_Pagar"), 0);
    // The MovimentoFinanceiro row is written all the same: what is missing is the entry in
    // Movimento_Caixa.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoFinanceiro"), 1);
    ASSERT_GE(db->ExecutaSQL(QStringLiteral("ALTER TABLE Movimento_Caixa_fora RENAME TO Movimento_Caixa")), 0);
    // The cash book back, the re-posting posts what the failure left unposted.
    avisos.clear();
    // One settlement is processed, the one stored above with entry number 0. Its payable has
    // already left the open table.
    EXPECT_EQ(ProcessaBaixaContasPagar(1, avisos).processados, 1);
    EXPECT_TRUE(avisos.empty()) << textos(avisos).toStdString();
}

// Unlike a failed cash-book posting, which is tolerated, a refused settlement record undoes the
// whole operation: the payable stays open and neither an entry nor a movement remains.
TEST_F(Lancamentos, AFailureMidSettlementLeavesNothingHalfWritten)
{
    const int reg = lanca(10, QDate(2024, 6, 1), "80.00");
    const QStringList caixa = linhas("Movimento_Caixa", "[Numero do Movimento]");
    const QStringList contas = linhas("Contas_Pagar", "Registro");

    // The settlement record is refused (its number already taken): nothing of it is kept.
    Avisos avisos;
    // Occupies the payable's register number in Baixa_Pagar beforehand, so that the settlement's
    // own insert hits a duplicate key.
    cBaixaPagar outra;
    outra.Empresa = 1;
    outra.Registro = reg;
    outra.Origem = 3;
    ASSERT_TRUE(outra.Incluir());
    EXPECT_EQ(BaixaContaPagar(1, pagamento(reg, QDate(2024, 6, 2), "80.00"), avisos), Resultado::Falhou);
    EXPECT_EQ(linhas("Movimento_Caixa", "[Numero do Movimento]"), caixa);
    EXPECT_EQ(linhas("Contas_Pagar", "Registro"), contas);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoFinanceiro"), 0);
}

// Both stations know the payable as open, and the later one must be turned away by what the
// database holds at that moment. The answer is Recusado, not Falhou, because nothing went wrong in
// the database.
TEST_F(Lancamentos, TheSecondWorkstationSettlingTheSamePayableIsRefused)
{
    const int reg = lanca(10, QDate(2024, 6, 1), "80.00");
    auto outra = db.another();
    kvt::db::cConexao* minha = gConexao;
    // The payables functions work through this global connection, so swapping it makes the next
    // call run as the other workstation. It has to be put back before the second attempt, or both
    // would come from the same station.
    gConexao = outra.get();
    Avisos avisos;
    EXPECT_EQ(BaixaContaPagar(1, pagamento(reg, QDate(2024, 6, 2), "80.00"), avisos), Resultado::Feito);
    gConexao = minha;
    EXPECT_EQ(BaixaContaPagar(1, pagamento(reg, QDate(2024, 6, 2), "80.00"), avisos), Resultado::Recusado);
    EXPECT_EQ(textos(avisos), "Vencimento não cadastrado.");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Baixa_Pagar"), 1);
    // The payable's entry and one settlement entry. A second settlement that got through would
    // make it three.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Caixa"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoFinanceiro"), 1);
}

// Without the standard entry the settlement loses its financial movement and gains one notice, but
// it is still recorded. The reversal has to cope with the same gap.
TEST_F(Lancamentos, WithoutStandardEntryNineTheSettlementGoesOnWithoutAMovement)
{
    db->ExecutaSQL(QStringLiteral("DELETE FROM LancamentoFinanceiro"));
    const int reg = lanca(10, QDate(2024, 6, 1), "80.00");
    Avisos avisos;
    EXPECT_EQ(BaixaContaPagar(1, pagamento(reg, QDate(2024, 6, 2), "80.00"), avisos), Resultado::Feito);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].texto, "Não será possível integrar com o caixa!\nLançamento Financeiro Inexistente:9");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Baixa_Pagar"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovimentoFinanceiro"), 0);
    // The reversal then finds no movement, says so, and still completes.
    avisos.clear();
    EXPECT_EQ(ExtornaBaixa(1, reg, {}, avisos), Resultado::Feito);
    EXPECT_EQ(textos(avisos), "Registro Financeiro não foi localizado para exclusao!");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Contas_Pagar"), 1);
}

// Reprocessing must replace each entry, not add another. Two rounds are run because doubling would
// show as a growing count.
TEST_F(Lancamentos, ReprocessingTwiceDoublesNoPosting)
{
    // The limit is the issue date 1 October 2004, inclusive: this payable lies one day before it
    // and the next one exactly on it.
    lanca(10, QDate(2004, 9, 30), "10.00");
    const int a = lanca(10, QDate(2004, 10, 1), "20.00");
    const int b = lanca(20, QDate(2024, 6, 1), "30.00");
    const int c = lanca(20, QDate(2024, 6, 1), "40.00");
    Avisos avisos;
    ASSERT_EQ(BaixaContaPagar(1, pagamento(c, QDate(2024, 6, 5), "40.00"), avisos), Resultado::Feito);
    // The issued-before-the-limit payable loses its entry, to show it is left alone.
    db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Caixa WHERE Data = '2004-09-30'"));
    // Four entries: one each for the payables a, b and c, and one for the settlement of c. The
    // payable's entry stays when it is settled.
    const int entradas = conta("SELECT COUNT(*) FROM Movimento_Caixa");

    for (int vez = 0; vez < 2; ++vez) {
        const Processamento p = ProcessaContasPagar(1, avisos);
        // Payables a and b. The one of 30 September is before the limit, and c is no longer in the
        // open table.
        EXPECT_EQ(p.processados, 2);
        const Processamento q = ProcessaBaixaContasPagar(1, avisos);
        EXPECT_EQ(q.processados, 1);
        EXPECT_TRUE(avisos.empty()) << textos(avisos).toStdString();
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Caixa"), entradas) << vez;
        // Every payable and settlement refers to an entry that exists.
        EXPECT_EQ(conta(R"(SELECT COUNT(*) FROM Contas_Pagar c WHERE Data_Emissao >= '2004-10-01' AND NOT EXISTS
                           (SELECT 1 FROM Movimento_Caixa m WHERE m.Empresa = c.Empresa AND m.[Numero do Movimento] = c.Numero_Movimento_Caixa))"),
                  0);
        // Re-posting may give an entry another number, so the settlement must be rewritten to
        // point to it. A stale number would leave the row without its entry even though the count
        // is right.
        EXPECT_EQ(conta(R"(SELECT COUNT(*) FROM Baixa_Pagar b WHERE NOT EXISTS
                           (SELECT 1 FROM Movimento_Caixa m WHERE m.Empresa = b.Empresa AND m.[Numero do Movimento] = b.Numero_Movimento_Financeiro))"),
                  0);
    }
    (void)a;
    (void)b;
    cContasPagar antigo;
    ASSERT_TRUE(antigo.LocalizarCodigo(1, 1));
    EXPECT_GT(antigo.NumeroMovimentoCaixa, 0);   // kept, not re-posted
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Caixa WHERE Data = '2004-09-30'"), 0);

    // A company without payables or settlements says so.
    EXPECT_TRUE(ProcessaContasPagar(2, avisos).semRegistros);
    // An empty company is reported by its own flag, so it can be told from a run that processed
    // nothing because of failures.
    EXPECT_TRUE(ProcessaBaixaContasPagar(2, avisos).semRegistros);
}

// Another workstation changes one row (40 to 500, with its entry) and deletes another with its
// entry while a reprocessing runs, after its first turn: the changed row is posted and kept as
// stored, the deleted one passed over and counted apart, not as a failure.
TEST_F(Lancamentos, ReprocessingPostsEachRowAsStoredAtItsTurn)
{
    struct Caso {
        const char* tabela;
        const char* colunaValor;
        const char* colunaEntrada;
        // Both runs have the same signature, so one scenario serves for the payables and for the
        // settlements.
        Processamento (*corre)(int, Avisos&);
        bool depoisDaLista;   // the run reads its list whole before its turns
        int ausentes;         // a walk that reads one row a move never meets the row deleted
    };
    const Caso casos[] = {
        {"Contas_Pagar", "Valor", "Numero_Movimento_Caixa", &ProcessaContasPagar, false, 0},
        {"Baixa_Pagar", "Valor_Pagamento", "Numero_Movimento_Financeiro", &ProcessaBaixaContasPagar, true, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        // The checks below count entries by amount, so rows left by the previous case would be
        // counted too.
        db->ExecutaSQL(QStringLiteral("DELETE FROM Contas_Pagar"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM Baixa_Pagar"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Caixa"));
        Avisos avisos;
        // The first row is processed before the interruption, the second is changed by the other
        // station and the third is deleted by it.
        int reg[3];
        for (int i = 0; i < 3; ++i) {
            reg[i] = lanca(20, QDate(2024, 6, 1), "40.00");
            if (QLatin1String(c.tabela) == QLatin1String("Baixa_Pagar"))
                ASSERT_EQ(BaixaContaPagar(1, pagamento(reg[i], QDate(2024, 6, 5 + i), "40.00"), avisos), Resultado::Feito);
        }
        const QString tabela = QString::fromLatin1(c.tabela);
        const QString entrada = QString::fromLatin1(c.colunaEntrada);
        auto outra = db.another();
        Processamento p;
        ASSERT_TRUE(kvt::test::ComOutraEstacaoEntreTurnos(
            [&] {
                // The row and its entry change in one transaction, so the running process cannot
                // see the row at 500 with its entry still at 40.
                kvt::db::Transacao t(*outra);
                outra->ExecutaSQL(QStringLiteral("UPDATE Movimento_Caixa SET Valor = 500 WHERE [Numero do Movimento] ="
                                                 " (SELECT %1 FROM %2 WHERE Registro = ?)").arg(entrada, tabela),
                                  {reg[1]});
                outra->ExecutaSQL(QStringLiteral("UPDATE %1 SET %2 = 500 WHERE Registro = ?")
                                      .arg(tabela, QString::fromLatin1(c.colunaValor)),
                                  {reg[1]});
                // Must come before the row is deleted, since the entry numbers are read from it. A
                // settlement carries two, the payable's entry and its own. For a payable both
                // halves of the UNION read the same column and give one number.
                outra->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Caixa WHERE [Numero do Movimento] IN"
                                                 " (SELECT Numero_Movimento_Caixa FROM %1 WHERE Registro = ?"
                                                 "  UNION SELECT %2 FROM %1 WHERE Registro = ?)").arg(tabela, entrada),
                                  {reg[2], reg[2]});
                outra->ExecutaSQL(QStringLiteral("DELETE FROM %1 WHERE Registro = ?").arg(tabela), {reg[2]});
                EXPECT_TRUE(t.Confirma());
            },
            [&] { p = c.corre(1, avisos); }, c.depoisDaLista));
        EXPECT_EQ(p.processados, 2);
        EXPECT_EQ(p.falhas, 0);
        EXPECT_EQ(p.ausentes, c.ausentes);
        EXPECT_TRUE(avisos.empty()) << textos(avisos).toStdString();
        // Reads the amount through the entry number stored in the row, which checks both the
        // posted value and the link. A run posting from values read at its start would leave 40
        // here.
        EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT m.Valor FROM %1 x JOIN Movimento_Caixa m"
                                                    " ON m.[Numero do Movimento] = x.%2 WHERE x.Registro = ?").arg(tabela, entrada),
                                     {reg[1]})
                      .toCurrency(),
                  kvt::Currency(500))
            << "the change made meanwhile is posted and kept";
        // Of three payable entries, one became 500 and one was deleted, leaving 1. With
        // settlements there are six: one became 500 and the third row took two with it, leaving 3.
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimento_Caixa WHERE Valor = 40"),
                  QLatin1String(c.tabela) == QLatin1String("Baixa_Pagar") ? 3 : 1)
            << "no entry is left for the row deleted meanwhile";
    }
}

// --- Another workstation changing the payable a settlement or a reversal moves ---------------------

// The moving workstation, held just after its transaction's first statement (the row read under
// lock) until the other workstation's change waits for it.
void movePagarSegurado()
{
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(1);
    const int registro = qEnvironmentVariableIntValue("KVT_PAGAR_REGISTRO");
    Avisos avisos;
    // Installed only after the till is set up, so that the first statement it holds belongs to the
    // move and not to the preparation.
    kvt::db::cConexao::setStatementProbe(kvt::test::seguraNoPrimeiroComando);
    Resultado r = Resultado::Falhou;
    if (qEnvironmentVariable("KVT_PAGAR_MOVIMENTO") == u"baixa") {
        Pagamento p;
        p.registro = registro;
        p.dataPagamento = QDate(2024, 6, 2);
        p.valorPagamento = kvt::Currency(80);
        p.nomeFornecedor = QStringLiteral("DISTRIBUIDORA PETRO SUL");
        r = BaixaContaPagar(1, p, avisos);
    } else {
        r = ExtornaBaixa(1, registro, {}, avisos);
    }
    kvt::db::cConexao::setStatementProbe(nullptr);
    // Without this check the test could pass with the two stations never having overlapped.
    EXPECT_TRUE(kvt::test::seguradoNoPrimeiroComando());
    EXPECT_EQ(r, Resultado::Feito);
}

// Covers both directions with a real second process. The move holds the row locked, the other
// station's update waits, and by the time it may proceed the row has gone to the other table.
TEST_F(Lancamentos, AChangeMeetingASettlementOrItsReversalWaitsForItAndTheCopyIsTheStoredRow)
{
    const auto outra = db.another();
    struct Caso {
        const char* movimento;
        const char* de;
        const char* para;
    };
    for (const Caso& c : {Caso{"baixa", "Contas_Pagar", "Baixa_Pagar"}, Caso{"estorno", "Baixa_Pagar", "Contas_Pagar"}}) {
        SCOPED_TRACE(c.movimento);
        const int reg = lanca(10, QDate(2024, 6, 1), "80.00");
        Avisos avisos;
        // A reversal needs a settled payable, so that one is settled here, before the child
        // process starts.
        if (qstrcmp(c.movimento, "estorno") == 0) ASSERT_EQ(BaixaContaPagar(1, pagamento(reg, QDate(2024, 6, 2), "80.00"), avisos), Resultado::Feito);
        // Created before the child is launched, because the KVT_PORTAO_FILHOS value handed to it
        // below is read from this process's environment.
        kvt::test::PortaoFilhos portao;
        auto p = kvt::test::forkTill(movePagarSegurado, {{QStringLiteral("KVT_CAIXA_FILHO"), QStringLiteral("1")},
                                                         {QStringLiteral("KVT_BANCO_FILHO"),
                                                          kvt::test::onPostgres() ? db.settings().database : db.settings().file},
                                                         {QStringLiteral("KVT_PAGAR_MOVIMENTO"), QString::fromLatin1(c.movimento)},
                                                         {QStringLiteral("KVT_PAGAR_REGISTRO"), QString::number(reg)},
                                                         {QStringLiteral("KVT_PORTAO_FILHOS"), qEnvironmentVariable("KVT_PORTAO_FILHOS")}});
        // Starts at -1 so that an update that never ran, or failed, is not mistaken for one that
        // ran and matched no row.
        int mudou = -1;
        kvt::test::rodaEnquantoSegurado([&] {
            mudou = outra->ExecutaSQL(QStringLiteral("UPDATE %1 SET Complemento = 'NF 999' WHERE Empresa = 1 AND Registro = ?")
                                          .arg(QString::fromLatin1(c.de)),
                                      {reg});
        });
        ASSERT_TRUE(p->waitForFinished(120000));
        // The child's own failed expectations reach this process only through its exit code; its
        // output is attached to explain them.
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
        // The move first: the change finds nothing left, and the copy is the row as stored.
        EXPECT_EQ(mudou, 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(c.de)).toUtf8().constData()), 0);
        // The copy keeps the complement the payable was stored with. Finding NF 999 here would
        // mean that the change had slipped in between the reading and the copying.
        EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT Complemento FROM %1 WHERE Registro = ?").arg(QString::fromLatin1(c.para)), {reg})
                      .toString(),
                  QStringLiteral("NF 123"));
        kvt::test::ConfereLivros(db.con());
        // The source table was just found empty, so clearing the destination is enough. The
        // reversal case needs this, as it expects Baixa_Pagar to be empty at its end.
        db->ExecutaSQL(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(c.para)));
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Caixa"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM MovimentoFinanceiro"));
    }
}

}  // namespace
