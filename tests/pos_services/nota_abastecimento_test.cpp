// The fuelling notes of a credit sale, their ledger entries and their reversal.
#include "venda_fixture.h"

#include "records/cMovimentoCaixaPista.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "support/livros.h"

namespace kvt::test {

using namespace kvt::pos_services;

// Works on the coupon rows that item() stores and the request that notas() builds. Both use coupon
// 1234 of 15/06/2024 and customer 500 by default, and they must agree for a posting to find its
// items.
class NotaAbastecimento : public PostoTest {
protected:
    // A coupon line and its item detail.
    cMovimentoCupomFiscal item(int ecf, int cupom, int ordem, int produto, const char* qtd, const char* unit,
                               const char* total, bool cancelado = false)
    {
        // linhaCupom gives a line of ECF 1 that is not stored yet, so the printer is replaced
        // before Incluir writes the row.
        cMovimentoCupomFiscal l = linhaCupom(cupom, ordem, produto, qtd, unit, total, 500);
        l.CodigoEcf = ecf;
        l.FormaPagamento = 5;
        EXPECT_TRUE(l.Incluir());
        // The detail repeats the line's company, printer, coupon, date and order, so the two rows
        // pair up. The cancelled flag goes only here; the line row is the same for a live and a
        // cancelled item.
        cMovimentoCupomFiscalItem i;
        i.Empresa = 1;
        i.CodigoEcf = ecf;
        i.NumeroCupom = cupom;
        i.Data = l.Data;
        i.Ordem = ordem;
        i.CodigoProduto = produto;
        i.Quantidade = l.Quantidade;
        i.ValorUnitario = l.ValorUnitario;
        i.ValorTotal = l.ValorTotal;
        i.Periodo = 1;
        i.Cancelado = cancelado;
        EXPECT_TRUE(i.Incluir());
        // The stored line is handed back because ExcluiNotaAbastecimento takes it to say which
        // item to reverse.
        return l;
    }
    NotasCupom notas(int cliente = 500)
    {
        // totaisItem stays empty here; a test that wants kept totals fills it by item order.
        NotasCupom n;
        n.codigoCliente = cliente;
        n.numeroCupom = 1234;
        n.dataCupom = QDate(2024, 6, 15);
        n.placa = QStringLiteral("ABC");
        n.numeroPlaca = 1234;
        n.kilometragem = 85000;
        // The customer's rule gives fuel a unit discount of 0.10.
        n.desconto = [](int, int produto, kvt::Currency) { return produto == 20 ? M("0.10") : kvt::Currency(); };
        return n;
    }
};

// Covers the whole cycle for a coupon of four items: which items get a note, what the note and its
// entries hold, and that reversing the items one by one restores the starting state.
TEST_F(NotaAbastecimento, ACouponPaidOnNoteGivesOneNoteAndEntryPerLiveItemAndCancelsBackToNothing)
{
    // Taken before the coupon rows are stored. That is fine because tudo() does not read the
    // coupon tables, so the final comparison sees only what posting and reversal did.
    const QStringList antes = tudo();
    const cMovimentoCupomFiscal l1 = item(1, 1234, 1, 20, "20", "4.90", "98.00");
    const cMovimentoCupomFiscal l2 = item(1, 1234, 2, 10, "1", "25.00", "25.00");
    item(1, 1234, 3, 11, "1", "8.00", "8.00", true);   // cancelled
    const cMovimentoCupomFiscal l4 = item(1, 1234, 4, 11, "2", "8.00", "16.00");
    item(2, 1234, 1, 10, "1", "25.00", "25.00");   // the same number on another printer
    NotasCupom n = notas();
    // Keyed by item order. Item 3 gets no total because it is cancelled.
    n.totaisItem[1] = M("98.00");
    n.totaisItem[2] = M("0");       // no kept total: the item's own
    n.totaisItem[4] = M("16.00");
    Avisos avisos;
    // Items 1, 2 and 4 give notes. The cancelled item 3 and the line of printer 2 give none,
    // though the latter shares the coupon number and date.
    EXPECT_EQ(IncluiNotaAbastecimento(automacao(), n, &avisos), 3);
    EXPECT_TRUE(avisos.empty()) << textos(avisos).toStdString();

    struct Esperado {
        int nota, ordem, produto;
        const char *unitario, *total, *desconto;
    };
    // The notes of ECF 1 carry it in front of coupon × 100 + item; the entries' documents do not.
    const Esperado esperados[] = {{100123401, 1, 20, "5.00", "100.00", "0.10"},
                                  {100123402, 2, 10, "25.00", "25.00", "0"},
                                  {100123404, 4, 11, "8.00", "16.00", "0"}};
    // For the fuel item the note shows the price before discount: 4.90 + 0.10 = 5.00, and 20 x
    // 5.00 = 100.00. Items 2 and 4 have no discount, so they keep the coupon's price and total.
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.nota);
        cMovimentoNotaAbastecimento nota;
        ASSERT_TRUE(nota.LocalizarCodigo(1, 500, QDate(2024, 6, 15), e.nota, e.ordem, e.produto, QStringLiteral("1")));
        EXPECT_EQ(nota.ValorUnitario, M(e.unitario));
        EXPECT_EQ(nota.ValorTotal, M(e.total));
        EXPECT_EQ(nota.ValorDescontoUnitario, M(e.desconto));
        EXPECT_EQ(nota.NumeroCupom, 1234);
        EXPECT_EQ(nota.Emitente, "E.C.F.");
        EXPECT_EQ(nota.Origem, "CF");
        EXPECT_EQ(nota.Placa, "ABC");
        EXPECT_EQ(nota.Referencia, "1234");
        EXPECT_EQ(nota.Kilometragem, M("85000"));
        EXPECT_EQ(nota.TipoMovimento, "2");
        EXPECT_FALSE(nota.DataConferencia.isValid());
        cMovimentoCaixaPista m;
        // The note holds the number of its ledger entry, and this link is what leads from one to
        // the other.
        ASSERT_TRUE(m.LocalizarCodigo(1, QDate(2024, 6, 15), nota.NumeroMovimentoCaixa));
        EXPECT_EQ(m.Complemento, "TRANSPORTADORA RIO SUL LTDA");
        // Taking off the printer's 100000000 leaves coupon and item: 100123401 becomes 123401.
        EXPECT_EQ(m.NumeroDocumento, QString::number(e.nota - 100000000));
        // The key joins customer, product and item order, so two items of one coupon get different
        // keys; the fuel item gives NOTAA|@|500|@|20|@|1|@|.
        EXPECT_EQ(m.Chave, QStringLiteral("NOTAA|@|500|@|%1|@|%2|@|").arg(e.produto).arg(e.ordem));
    }
    // The fuel item's entry is the line's total; its discount entry 20 × 0.10.
    EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM MovimentoCaixaPista WHERE [Numero do Documento] = '123401'"
                                   " AND [Dados Interno] <> ''")),
              M("98.00"));
    // 411010010 is the debit account of NOTA ABASTECIMENTO DESCONTO in contasIntegracao().
    EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM MovimentoCaixaPista WHERE [Numero da Conta Debito] = '411010010'")),
              M("2.00"));
    // Three note entries plus the one discount entry of the fuel item.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista")), 4);
    // The note less its discount is the entry: 100,00 - 20 x 0,10 = 98,00.
    ConfereLivros(db.con(), 1);

    // Each cancelled item takes back its note and entries, and nothing else is told.
    for (const cMovimentoCupomFiscal* l : {&l1, &l2, &l4})
        EXPECT_TRUE(ExcluiNotaAbastecimento(automacao(), *l, &avisos)) << textos(avisos).toStdString();
    EXPECT_TRUE(avisos.empty()) << textos(avisos).toStdString();
    // Equal snapshots mean that notes and entries are gone and that the stock and product sales
    // tables are as they were.
    EXPECT_EQ(tudo(), antes);
}

TEST_F(NotaAbastecimento, ASurchargeNoteIsPostedSwappedAndFoundByItsCreditAccount)
{
    const QStringList antes = tudo();
    const cMovimentoCupomFiscal l = item(1, 1234, 1, 20, "20", "4.90", "98.00");
    NotasCupom n = notas();
    n.desconto = [](int, int, kvt::Currency) { return M("-0.05"); };
    ASSERT_EQ(IncluiNotaAbastecimento(automacao(), n), 1);
    // contasIntegracao() lists 112010002 as the debit account of the surcharge name, yet the entry
    // is looked up with it on the credit side: the posting swaps the two accounts, and the
    // reversal has to look for it there too.
    EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM MovimentoCaixaPista WHERE [Numero da Conta Credito] = '112010002'")),
              M("1.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT [Valor Total] FROM Movimento_Nota_Abastecimento")), M("97.00"));
    ConfereLivros(db.con(), 1);
    Avisos avisos;
    EXPECT_TRUE(ExcluiNotaAbastecimento(automacao(), l, &avisos)) << textos(avisos).toStdString();
    EXPECT_EQ(tudo(), antes);
}

// A discounted note holds the pump's total: its entry (the coupon's charge) and its discount
// entry beside, in cents, however the coupon rounded the item.
TEST_F(NotaAbastecimento, ADiscountedNoteIsItsEntryAndItsDiscountEntryToTheCent)
{
    struct Caso {
        const char *quantidade, *unitario, *total, *desconto;
        const char *totalNota, *entradaDesconto;
    };
    // In the second case 20.123 x 4.90 = 98.6027 is cut to 98.60 and 20.123 x 0.10 = 2.0123 gives
    // 2.01, so the note is 100.61. In the third, 20.123 x 0.05 = 1.00615 rounds up to 1.01, and
    // 98.60 - 1.01 = 97.59.
    const Caso casos[] = {
        {"20", "4.90", "98.00", "0.10", "100.00", "2.00"},
        {"20.123", "4.90", "98.60", "0.10", "100.61", "2.01"},   // the item truncated, the discount rounded
        {"20.123", "4.90", "98.60", "-0.05", "97.59", "1.01"},   // a surcharge
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.quantidade) + " " + c.desconto);
        const cMovimentoCupomFiscal l = item(1, 1234, 1, 20, c.quantidade, c.unitario, c.total);
        NotasCupom n = notas();
        n.desconto = [&c](int, int, kvt::Currency) { return M(c.desconto); };
        ASSERT_EQ(IncluiNotaAbastecimento(automacao(), n), 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT [Valor Total] FROM Movimento_Nota_Abastecimento")), M(c.totalNota));
        // Codes 11 and 12 are the discount and surcharge postings of contasIntegracao(), so one
        // query finds the second entry whichever sign the case has.
        EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM MovimentoCaixaPista WHERE [Codigo do Lancamento Padrao] IN (11, 12)")),
                  M(c.entradaDesconto));
        ConfereLivros(db.con(), 1);
        Avisos avisos;
        EXPECT_TRUE(ExcluiNotaAbastecimento(automacao(), l, &avisos)) << textos(avisos).toStdString();
        // Each case stores coupon 1234, item 1 again, so the coupon rows are cleared before the
        // next round.
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Cupom_Fiscal_Item"));
        db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Cupom_Fiscal"));
    }
}

// Customer 501 is created with ControlaLimite false. The result must be zero with neither a note
// nor a ledger entry, even though the coupon has a live item.
TEST_F(NotaAbastecimento, ACustomerWithoutCreditControlGetsNoNote)
{
    item(1, 1234, 1, 20, "20", "4.90", "98.00");
    EXPECT_EQ(IncluiNotaAbastecimento(automacao(), notas(501)), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento")), 0);
}

// An item's entry and note stand or fall together: when the note cannot be stored, the ledger must
// look as if the item had never been posted.
TEST_F(NotaAbastecimento, ANoteThatCannotBeWrittenLeavesNoEntryOfItsItem)
{
    item(1, 1234, 1, 20, "20", "4.90", "98.00");
    const QStringList antes = tudo();
    // With the table renamed, storing the note fails while the ledger can still be written.
    ASSERT_GE(db->ExecutaSQL(QStringLiteral("ALTER TABLE Movimento_Nota_Abastecimento RENAME TO Nota_fora")), 0);
    Avisos avisos;
    EXPECT_EQ(IncluiNotaAbastecimento(automacao(), notas(), &avisos), 0);
    // The name is put back before tudo() runs, because that snapshot reads the table too.
    ASSERT_GE(db->ExecutaSQL(QStringLiteral("ALTER TABLE Nota_fora RENAME TO Movimento_Nota_Abastecimento")), 0);
    EXPECT_EQ(textos(avisos), "Não foi possível incluir Nota de Abastecimento");
    EXPECT_EQ(tudo(), antes);
}

// Reversal is all or nothing for an item: if the main entry cannot be found, the note and the
// discount entry stay, the caller gets false, and both the notices and the audit table tell of it.
TEST_F(NotaAbastecimento, ANoteWhoseMainEntryIsMissingStaysAndIsTold)
{
    const cMovimentoCupomFiscal l = item(1, 1234, 1, 20, "20", "4.90", "98.00");
    ASSERT_EQ(IncluiNotaAbastecimento(automacao(), notas()), 1);
    // Only the main entry has text in [Dados Interno], so this removes it and leaves the discount
    // entry in place.
    db->ExecutaSQL(QStringLiteral("DELETE FROM MovimentoCaixaPista WHERE [Dados Interno] <> ''"));
    // Taken after the deletion, so it holds the note and the lone discount entry that the failed
    // reversal must leave alone.
    const QStringList antes = tudo();
    Avisos avisos;
    EXPECT_FALSE(ExcluiNotaAbastecimento(automacao(), l, &avisos));
    EXPECT_EQ(textos(avisos), "Não foi possível localiar registro especial no caixa. / "
                              "Não foi possível estornar nota de abastecimento no caixa!");
    EXPECT_EQ(tudo(), antes);
    // The audit text ends in a full stop where the notice ends in an exclamation mark, so the two
    // are compared separately.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE Observacao = ?"),
                    {QStringLiteral("Não foi possível estornar nota de abastecimento no caixa.")}),
              1);
    // The entry was taken away by hand: the note that stayed and its discount entry go too, for
    // the books to close.
    db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Nota_Abastecimento"));
    db->ExecutaSQL(QStringLiteral("DELETE FROM MovimentoCaixaPista"));
}

// Goes through AtualizaTabelaNotaAbastecimento, which posts one typed line at a time. The cases
// show which total the entry takes: the agreed one, the line's own, or the one without discount
// when the customer's discount is blocked.
TEST_F(NotaAbastecimento, TheManualScreenWritesTheNoteOfEachLineAsItIsRecorded)
{
    const QStringList antes = tudo();
    // The line is not stored; it is passed straight to the posting and later to the reversal.
    const cMovimentoCupomFiscal l = linhaCupom(77, 2, 20, "10", "4.80", "48.00", 500);
    const DescontoCliente desconto = [](int, int, kvt::Currency) { return M("0.20"); };
    struct Caso {
        const char* combinado;
        bool bloqueia;
        const char* valorEntrada;
        const char* desconto;
        const char* totalNota;   // what the entry posts and the discount entry beside it
        int entradas;
    };
    // The discount entry is 10 x 0.20 = 2.00, so the note is 47.00 + 2.00 = 49.00 in the first
    // case and 48.00 + 2.00 = 50.00 in the second.
    const Caso casos[] = {
        {"47.00", false, "47.00", "0.20", "49.00", 2},   // the agreed total of an ECF price rule, used once
        {"0", false, "48.00", "0.20", "50.00", 2},
        {"0", true, "50.00", "0", "50.00", 1},            // discount blocked: the total without discount, no discount entry
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.combinado);
        // The customer row outlives the round, so each case sets the flag explicitly, to 0 as well
        // as to 1.
        db->ExecutaSQL(QStringLiteral("UPDATE Cliente SET [Bloqueia Desconto] = ? WHERE Codigo = 500"),
                       {c.bloqueia ? 1 : 0});
        ContextoVenda ctx = manual();
        ctx.descontoEspecialCliente = true;
        ItemDigitado item;
        item.valorUnitario = M("5.00");
        item.valorTotalSemDesconto = M("50.00");
        item.totalCombinado = M(c.combinado);
        Avisos avisos;
        ASSERT_TRUE(AtualizaTabelaNotaAbastecimento(ctx, l, 77, item, desconto, &avisos)) << textos(avisos).toStdString();
        // The posting clears the agreed total in the caller's item, so that it cannot carry over
        // to a following line.
        EXPECT_EQ(item.totalCombinado, kvt::Currency());
        cMovimentoNotaAbastecimento nota;
        // 100000000 for ECF 1, plus 77 x 100 + 2 for the coupon and item, gives 100007702.
        ASSERT_TRUE(nota.LocalizarCodigo(1, 500, QDate(2024, 6, 15), 100007702, 2, 20, QStringLiteral("1")));
        EXPECT_EQ(nota.ValorUnitario, M("5.00"));
        EXPECT_EQ(nota.ValorTotal, M(c.totalNota));
        EXPECT_EQ(nota.ValorDescontoUnitario, M(c.desconto));
        // The island comes from the manual() context, which sets 2.
        EXPECT_EQ(nota.Ilha, 2);
        EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM MovimentoCaixaPista WHERE [Dados Interno] <> ''")),
                  M(c.valorEntrada));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista")), c.entradas);
        ConfereLivros(db.con(), 1);
        ASSERT_TRUE(ExcluiNotaAbastecimento(ctx, l, &avisos)) << textos(avisos).toStdString();
        // Each round must end where it began, since the next one posts the same coupon and item
        // again.
        EXPECT_EQ(tudo(), antes);
    }
}

}  // namespace kvt::test
