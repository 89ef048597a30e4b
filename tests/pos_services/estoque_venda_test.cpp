// Stock, sub-stock, the fuel register and the product sales with their oils-and-sundries entry.
#include "venda_fixture.h"

#include "records/cMovimentoCaixaPista.h"
#include "records/cMovimentoLubrificante.h"
#include "shell/kvt_logs.h"

namespace kvt::test {

using namespace kvt::pos_services;

// Moves stock and posts product sales, and checks that each operation happens whole or leaves the
// database as it was. Stock and sub-stock move as a pair, and a product sale keeps its sale row
// and the shift's running cash entry in step, both when added and when cancelled. Several tests
// take a picture of the data with tudo(), post or cancel, and compare it with a second picture.
// Failures are provoked by having the database refuse a table or by renaming one away. The last
// test covers the shop till's copy of the coupon line.
class EstoqueVenda : public PostoTest {
protected:
    kvt::Currency estoque(int produto)
    {
        return valor(QStringLiteral("SELECT Quantidade FROM Estoque WHERE [Codigo do Produto2] = ?"), {produto});
    }
    // A sub-stock with no row reads as zero, as the case of product 30 expects; whether the row
    // exists has to be asked with a count.
    kvt::Currency subEstoque(int produto, int sub)
    {
        return valor(QStringLiteral("SELECT Quantidade FROM SubEstoque WHERE [Codigo do Produto2] = ?"
                                    " AND [Codigo do Tipo do SubEstoque] = ?"),
                     {produto, sub});
    }
    // Adds up the entries whose complement is exactly that of shift 1, island 1 and sub-stock 2,
    // with tipo as its last figure. Being a sum, it would not show a total split over two entries,
    // so the test of the running entry counts the rows as well.
    kvt::Currency caixaLubrificantes(int tipo = 2)
    {
        return valor(QStringLiteral("SELECT SUM(Valor) FROM MovimentoCaixaPista WHERE Complemento = ?"),
                     {QStringLiteral("LUBRIFICANTES Per:1 Ilha:1 S.Est:2 T.Mov:%1").arg(tipo)});
    }
};

// The cases run in order on one database, each starting from what the last one left: stock 100
// falls to 97.5, returns to 100, then falls to 97.5 again against sub-stock 3. That is why the
// checks after the refusals expect 97.5 in stock but the full 40 in sub-stock 2.
TEST_F(EstoqueVenda, StockAndSubStockMoveTogetherOrNotAtAll)
{
    struct Caso {
        int produto;
        int sub;
        bool adiciona;
        bool ok;
        const char* mensagem;
        const char* estoque;     // the stock and the case's sub-stock afterwards
        const char* subCaso;
    };
    const Caso casos[] = {
        {10, 2, false, true, "", "97.5", "37.5"},
        {10, 2, true, true, "", "100", "40"},
        // No sub-stock 3 row yet: made, and the sale leaves it as it leaves the stock.
        {10, 3, false, true, "", "97.5", "-2.5"},
        {30, 2, false, false, "Estoque não cadastrado.", "0", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.produto << " sub " << c.sub << (c.adiciona ? " +" : " -"));
        Avisos avisos;
        const bool ok = c.adiciona ? AdicionaEstoque(automacao(), c.produto, M("2.5"), c.sub, &avisos)
                                   : SubtraiEstoque(automacao(), c.produto, M("2.5"), c.sub, &avisos);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(textos(avisos), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(estoque(c.produto), M(c.estoque));
        EXPECT_EQ(subEstoque(c.produto, c.sub), M(c.subCaso));
    }
    // Product 10 gets a missing sub-stock row made for it, but a product without stock must not.
    // The zero read in the loop cannot tell a missing row from an empty one, hence the count.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SubEstoque WHERE [Codigo do Produto2] = 30")), 0);
    {
        // The database refuses the sub-stock: the stock stays as it was.
        kvt::test::RecusaDoBanco recusa(db.con(), QStringLiteral("SubEstoque"));
        Avisos avisos;
        EXPECT_FALSE(SubtraiEstoque(automacao(), 10, M("2.5"), 2, &avisos));
        EXPECT_EQ(textos(avisos), QStringLiteral("Não foi possível alterar o sub-estoque!"));
        // textos() joins every notice in the list, so the first refusal's has to go before the
        // second is compared. The shop context words the same refusal differently, with
        // Sub-Estoque in capitals.
        avisos.clear();
        ContextoVenda loja = manual();
        loja.loja = true;
        EXPECT_FALSE(SubtraiEstoque(loja, 10, M("2.5"), 2, &avisos));
        EXPECT_EQ(textos(avisos), QStringLiteral("Não foi possível alterar o Sub-Estoque!"));
    }
    EXPECT_EQ(estoque(10), M("97.5"));
    EXPECT_EQ(subEstoque(10, 2), M("40"));
    // The failures are in the day's ECF log, written once the posting was undone.
    const QString log = QString::fromLatin1(root.read(ArquivoLogCupom()));   // Windows-1252
    // The log writes quantities with a decimal comma, 2,5 for 2.5. Reading its bytes as Latin-1
    // gives the right letters because the two encodings differ only in codes 0x80 to 0x9F, and the
    // accented letters looked for lie above them.
    EXPECT_TRUE(log.contains(QStringLiteral("Erro SubtraiEstoque:Sub-Estoque não alterado. Produto=10 Quantidade=2,5 SubEst=2")))
        << log.toStdString();
    // Left by the product 30 case of the table, not by the refused sub-stock.
    EXPECT_TRUE(log.contains(QStringLiteral("Erro SubtraiEstoque:Estoque não cadastrado. Produto=30")));
}

// Litres keep three decimals: 10000 less 20.125 is 9979.875. A missing register is no failure:
// product 10, and then product 20 once the register is emptied, answer true without a notice, and
// unlike a missing sub-stock the register is not made.
TEST_F(EstoqueVenda, TheFuelRegisterFallsByTheLitresSoldAndAProductWithoutOneChangesNothing)
{
    Avisos avisos;
    EXPECT_TRUE(SubtraiEstoqueCombustivel(automacao(), 20, M("20.125"), &avisos));
    EXPECT_EQ(valor(QStringLiteral("SELECT Quantidade FROM Combustivel WHERE Codigo = '01'")), M("9979.875"));
    EXPECT_TRUE(SubtraiEstoqueCombustivel(automacao(), 10, M("1"), &avisos));
    EXPECT_EQ(valor(QStringLiteral("SELECT Quantidade FROM Combustivel WHERE Codigo = '01'")), M("9979.875"));
    db->ExecutaSQL(QStringLiteral("DELETE FROM Combustivel"));
    EXPECT_TRUE(SubtraiEstoqueCombustivel(automacao(), 20, M("1"), &avisos));
    EXPECT_TRUE(avisos.empty());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Combustivel")), 0);
}

// Sales of 50.00, 25.00 and 24.00 run up one cash entry of 99.00, while product 10 gets a row of 3
// units and 75.00 and product 11 a row of its own. Taking back the first sale leaves 49.00 and 1
// unit of product 10; taking back the others has to remove the rows, not leave them at zero, for
// tudo() to match.
TEST_F(EstoqueVenda, ProductSalesAccumulateInOneRowAndOneRunningEntryAndCancelBackToNothing)
{
    const QStringList antes = tudo();
    const cMovimentoCupomFiscal a = linhaCupom(100, 1, 10, "2", "25.00", "50.00");
    const cMovimentoCupomFiscal b = linhaCupom(101, 1, 10, "1", "25.00", "25.00");
    const cMovimentoCupomFiscal c = linhaCupom(101, 2, 11, "3", "8.00", "24.00");
    Avisos avisos;
    ASSERT_TRUE(AdicionaVendaProduto(automacao(), a, {}, &avisos)) << textos(avisos).toStdString();
    const int primeiro = conta(QStringLiteral("SELECT [Numero do Movimento] FROM MovimentoCaixaPista"));
    ASSERT_TRUE(AdicionaVendaProduto(automacao(), b, {}, &avisos));
    ASSERT_TRUE(AdicionaVendaProduto(automacao(), c, {}, &avisos));
    EXPECT_TRUE(avisos.empty()) << textos(avisos).toStdString();

    // One entry for the shift, holding the running total under a new number.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista")), 1);
    EXPECT_EQ(caixaLubrificantes(), M("99.00"));
    // A further sale replaces the running entry: the old row goes and the new total is written
    // under a higher number. conta() serves here to read that number, which works because there is
    // a single row.
    EXPECT_GT(conta(QStringLiteral("SELECT [Numero do Movimento] FROM MovimentoCaixaPista")), primeiro);
    cMovimentoCaixaPista m;
    ASSERT_TRUE(m.LocalizarComplemento(1, QDate(2024, 6, 15), 1, 1, QStringLiteral("LUBRIFICANTES Per:1 Ilha:1 S.Est:2 T.Mov:2"),
                                       QStringLiteral("311030003"), QStringLiteral("C")));
    EXPECT_EQ(m.Chave, "LUBRI|@|2|@|");
    EXPECT_EQ(m.Origem, 1);
    EXPECT_EQ(m.NumeroContaDebito, "111010001");

    // One product-sale row per product.
    cMovimentoLubrificante v;
    ASSERT_TRUE(v.LocalizarCodigo(1, QDate(2024, 6, 15), 1, 1, 2, 2, 10, 7));
    EXPECT_EQ(v.Quantidade, M("3"));
    EXPECT_EQ(v.ValorTotal, M("75.00"));
    EXPECT_EQ(v.ValorCusto, M("12.50"));
    EXPECT_EQ(v.ValorVenda, M("25.00"));
    EXPECT_EQ(v.OrdemDigitacao, 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Lubrificante")), 2);

    // Cancelling one sale leaves the other's; cancelling all leaves everything as it was.
    ASSERT_TRUE(SubtraiVendaProduto(automacao(), a, &avisos));
    EXPECT_EQ(caixaLubrificantes(), M("49.00"));
    // A cancellation amends the entry in place, unlike a sale: the row is found again under the
    // number it had before, now stamped with the clock's date and time of alteration.
    ASSERT_TRUE(m.LocalizarCodigo(1, QDate(2024, 6, 15), m.NumeroMovimento));
    EXPECT_EQ(m.DataAlteracao, QDate(2024, 6, 15));
    EXPECT_EQ(m.HoraAlteracao, QTime(10, 0, 0));
    ASSERT_TRUE(v.LocalizarCodigo(1, QDate(2024, 6, 15), 1, 1, 2, 2, 10, 7));
    EXPECT_EQ(v.Quantidade, M("1"));
    ASSERT_TRUE(SubtraiVendaProduto(automacao(), b, &avisos));
    ASSERT_TRUE(SubtraiVendaProduto(automacao(), c, &avisos));
    EXPECT_TRUE(avisos.empty()) << textos(avisos).toStdString();
    EXPECT_EQ(tudo(), antes);
}

// Both the sale row and the cash entry have to carry type 3 in place of the usual 2, and the
// cancellation has to look under the same type, or it would find neither and leave both behind.
TEST_F(EstoqueVenda, SubStockThreeOfTheAutomationScreensPostsUnderCashTypeThree)
{
    cMovimentoCupomFiscal l = linhaCupom(100, 1, 10, "1", "25.00", "25.00");
    l.TipoSubEstoque = 3;
    const QStringList antes = tudo();
    ASSERT_TRUE(AdicionaVendaProduto(automacao(), l));
    EXPECT_EQ(conta(QStringLiteral("SELECT [Tipo do Movimento] FROM MovimentoCaixaPista")), 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT [Tipo do Movimento] FROM Movimento_Lubrificante")), 3);
    ASSERT_TRUE(SubtraiVendaProduto(automacao(), l));
    EXPECT_EQ(tudo(), antes);
}

// A discounted item of the typed-items screen posts what it took to the record and to the cash
// entry alike (the list price kept as the record's unit price), so its cancellation, which takes
// the line's total out of both, leaves neither holding its discount.
TEST_F(EstoqueVenda, TheManualScreenPostsWhatTheLineTookAndItsCancellationLeavesNoDiscountBehind)
{
    // A full-price sale goes in first so that the row and the entry outlive the cancellation and a
    // remainder could be seen. Posting the list total of 50.00 would give 75.00, and the
    // cancellation, taking out the line's 48.00, would leave 27.00 and not 25.00.
    ASSERT_TRUE(AdicionaVendaProduto(manual(), linhaCupom(99, 1, 10, "1", "25.00", "25.00")));
    const cMovimentoCupomFiscal l = linhaCupom(100, 1, 10, "2", "24.00", "48.00");
    ItemDigitado item;
    item.valorUnitario = M("25.00");
    item.valorTotalSemDesconto = M("50.00");
    ASSERT_TRUE(AdicionaVendaProduto(manual(), l, item));
    EXPECT_EQ(valor(QStringLiteral("SELECT [Valor Total] FROM Movimento_Lubrificante")), M("73.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT [Valor Venda] FROM Movimento_Lubrificante")), M("25.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM MovimentoCaixaPista")), M("73.00"));
    EXPECT_EQ(conta(QStringLiteral("SELECT [Numero da Ilha] FROM MovimentoCaixaPista")), 2);
    ASSERT_TRUE(SubtraiVendaProduto(manual(), l));
    EXPECT_EQ(valor(QStringLiteral("SELECT [Valor Total] FROM Movimento_Lubrificante")), M("25.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Quantidade FROM Movimento_Lubrificante")), M("1.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM MovimentoCaixaPista")), M("25.00"));
}

// With the old entry's delete refused, the second sale has to undo all it wrote: a new entry of
// 50.00 left beside the old one would make the sum 75.00. The refusal is set up after the first
// sale, which has to succeed. The notices run from the cause to the step that gave up.
TEST_F(EstoqueVenda, AFailedDeleteOfTheOldOilsEntryLeavesOnlyTheOldOne)
{
    ASSERT_TRUE(AdicionaVendaProduto(automacao(), linhaCupom(100, 1, 10, "1", "25.00", "25.00")));
    const QStringList antes = tudo();
    // Deletes of the ledger are refused by the database.
    kvt::test::RecusaDoBanco recusa(db.con(), QStringLiteral("movimentocaixapista"), QStringLiteral("DELETE"));
    Avisos avisos;
    EXPECT_FALSE(AdicionaVendaProduto(automacao(), linhaCupom(101, 1, 10, "1", "25.00", "25.00"), {}, &avisos));
    EXPECT_EQ(textos(avisos), "Não foi possível excluir o movimento caixa! / Não foi possível integrar no caixa!");
    EXPECT_EQ(tudo(), antes);
    EXPECT_EQ(caixaLubrificantes(), M("25.00"));
}

// The cash entry is dealt with before the sale row, so with the row's table renamed away the cash
// part is already done when the failure comes. It has to be taken back in both directions, for the
// new sale and for the cancellation of the old one.
TEST_F(EstoqueVenda, AProductSaleThatCannotBeWrittenTakesItsCashEntryBackToo)
{
    ASSERT_TRUE(AdicionaVendaProduto(automacao(), linhaCupom(100, 1, 10, "1", "25.00", "25.00")));
    const QStringList antes = tudo();
    ASSERT_GE(db->ExecutaSQL(QStringLiteral("ALTER TABLE Movimento_Lubrificante RENAME TO Movimento_Lubrificante_fora")), 0);
    Avisos avisos;
    EXPECT_FALSE(AdicionaVendaProduto(automacao(), linhaCupom(101, 1, 10, "1", "25.00", "25.00"), {}, &avisos));
    EXPECT_EQ(textos(avisos), "Não foi possível alterar o registro Venda Produto!");
    avisos.clear();
    EXPECT_FALSE(SubtraiVendaProduto(automacao(), linhaCupom(100, 1, 10, "1", "25.00", "25.00"), &avisos));
    EXPECT_EQ(textos(avisos), "Não foi possível localizar venda de produtos.");
    // The table gets its name back before the comparison, because the picture in antes was taken
    // with it in place.
    ASSERT_GE(db->ExecutaSQL(QStringLiteral("ALTER TABLE Movimento_Lubrificante_fora RENAME TO Movimento_Lubrificante")), 0);
    EXPECT_EQ(tudo(), antes);
}

// The cash entry is looked for first and its absence ends the cancellation, so both notices speak
// of the cash and none of the product sale, which is missing too.
TEST_F(EstoqueVenda, CancellingASaleNeverPostedChangesNothing)
{
    const QStringList antes = tudo();
    Avisos avisos;
    EXPECT_FALSE(SubtraiVendaProduto(automacao(), linhaCupom(100, 1, 10, "1", "25.00", "25.00"), &avisos));
    EXPECT_EQ(textos(avisos), "Não foi possível localiar registro especial no caixa. / Não foi possível estornar no caixa!");
    EXPECT_EQ(tudo(), antes);
}

}  // namespace kvt::test

namespace kvt::test {

// The manual screen used as a shop till writes each coupon line into the shop sale lines too,
// under its printer's origin and island, with the product's tax code, group and cost price.
TEST_F(EstoqueVenda, AShopTillLineCopiesTheCouponLineUnderItsPrinterOrigin)
{
    kvt::pos_services::ContextoVenda ctx = manual();
    ctx.codigoEcf = 3;
    ctx.ilha = 2;
    cMovimentoCupomFiscal l = linhaCupom(100, 2, 10, "2", "25.00", "50.00");
    l.Operador = 7;
    ASSERT_TRUE(GravaVendaConveniencia(ctx, l));
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT [Origem da Venda], Ilha, [Numero do Cupom], Ordem, [Valor Total], [Codigo do Grupo], "
                       "[Preco de Custo], Operador, [Valor do Desconto] FROM Movimento_Venda_Conveniencia"));
    ASSERT_EQ(rs.count(), 1);
    // The origin is ECF followed by the printer code in two digits, so codigoEcf 3 gives ECF03.
    // These checks read by position and depend on the column order of the query.
    EXPECT_EQ(rs.at(0, 0).toString(), u"ECF03");
    EXPECT_EQ(rs.at(0, 1).toInt(), 2);
    EXPECT_EQ(rs.at(0, 2).toInt(), 100);
    EXPECT_EQ(rs.at(0, 3).toInt(), 2);
    EXPECT_EQ(kvt::db::Field(rs.at(0, 4)).toCurrency(), M("50.00"));
    EXPECT_EQ(rs.at(0, 5).toInt(), 2);
    EXPECT_EQ(kvt::db::Field(rs.at(0, 6)).toCurrency(), M("12.50"));
    EXPECT_EQ(rs.at(0, 7).toInt(), 7);
    EXPECT_EQ(kvt::db::Field(rs.at(0, 8)).toCurrency(), kvt::Currency());
    // The same line twice is refused by the key and answers false, for the item to report.
    EXPECT_FALSE(GravaVendaConveniencia(ctx, l));
    // An unknown product writes nothing.
    l.CodigoProduto = 999;
    // A new item number keeps this line clear of the key already taken, so that the unknown
    // product alone accounts for the false answer.
    l.Ordem = 3;
    EXPECT_FALSE(GravaVendaConveniencia(ctx, l));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Venda_Conveniencia")), 1);
}

}  // namespace kvt::test
