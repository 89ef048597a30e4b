// The forecourt cash ledger entries of a sale, by kind, and their reversals.
#include "venda_fixture.h"

#include "records/cMovimentoCaixaPista.h"

namespace kvt::test {

using namespace kvt::pos_services;

// Posts single cash entries through IncluiMovimentoCaixa and takes them back through
// ExcluiMovimentoCaixa on the fixture's database. A test fills a LancamentoCaixa, in most cases
// pointing it at a coupon line, and posts it under a ContextoVenda. A successful posting answers
// the entry's number, which then serves to read the row back or to write the note or card that
// belongs to it. A failure answers 0 or false, with any text it has in the Avisos list, or on the
// screen when no list is passed. The acting operator is the global gUsuario, which the
// per-operator test switches between calls.
class CaixaPista : public PostoTest {};

// One coupon line serves the whole table: item 3 of coupon 1234, 20 litres at 4.90, 98.00 in all,
// for customer 500. The document 123403 in the expectations is the coupon number followed by the
// item number in two digits.
TEST_F(CaixaPista, EachKindOfSalePostsItsEntryWithItsAccountsAndKey)
{
    const cMovimentoCupomFiscal linha = linhaCupom(1234, 3, 20, "20", "4.90", "98.00", 500);
    struct Caso {
        const char* tipo;
        // One tipo can post different entries. NotaAbastecimento with this unset posts the note
        // itself; with it set it posts the note's discount or surcharge, picked by the sign of
        // descontoUnitario.
        bool desconto;
        const char* valor;          // pValor
        const char* dadosInterno;
        const char* complementoCaixa;
        const char* descontoUnitario;   // of the note just written (20 litres)
        // expected
        const char* nome;
        // Set where debit and credit change places. A unit discount of 0.10 on 20 litres posts
        // 2.00 with the accounts as configured; -0.05 is a surcharge, so it posts 1.00, not -1.00,
        // with the two accounts swapped.
        bool invertido;
        const char* valorEntrada;
        const char* complemento;
        // The key is put together differently per kind: the note's holds customer 500 and product
        // 20, the card's its code in two digits and its number 77, and the authorised discount's
        // repeats dadosInterno after a prefix of its own.
        const char* chave;
        int origem;
        const char* documento;
    };
    // Notes and cards leave valor at 0 because their amount comes from elsewhere: 98.00 from the
    // sale itself, or unit discount times quantity. The card's 15/07/2024 is the sale day,
    // 15/06/2024, plus the 30 days of diasVencimentoCartao.
    const Caso casos[] = {
        {"NotaAbastecimento", false, "0", "", "", "0", "NOTA ABASTECIMENTO", false, "98.00",
         "TRANSPORTADORA RIO SUL LTDA", "NOTAA|@|500|@|20|@|3|@|", 3, "123403"},
        {"NotaAbastecimento", true, "0", "", "", "0.10", "NOTA ABASTECIMENTO DESCONTO", false, "2.00",
         "TRANSPORTADORA RIO SUL LTDA", "", 3, "123403"},
        {"NotaAbastecimento", true, "0", "", "", "-0.05", "NOTA ABASTECIMENTO ACRESCIMO", true, "1.00",
         "TRANSPORTADORA RIO SUL LTDA", "", 3, "123403"},
        {"CartaoCredito", false, "0", "", "", "0", "CARTAO VISA", false, "98.00", "P/ 15/07/2024 TM:2 P:1",
         "CAR03|@|77|@|", 2, "123403"},
        {"DINHEIRO", false, "50.00", "", "CF:1234", "0", "DINHEIRO", false, "50.00", "CF:1234", "CX.PISTA DIV.|@|", 8,
         ""},
        {"CHEQUE A VISTA", false, "30.00", "", "CF:1234", "0", "CHEQUE A VISTA", false, "30.00", "CF:1234",
         "CX.PISTA DIV.|@|", 13, "000123"},
        {"DESCONTO AUTORIZADO", false, "1.50", "15/06/2024|@|09:58:00|@|3|@|", "Desconto. De: 100,00 Para: 98,50", "0",
         "DESCONTO AUTORIZADO", false, "1.50", "Desconto. De: 100,00 Para: 98,50",
         "DESC.ABAST|@|15/06/2024|@|09:58:00|@|3|@|", 23, ""},
        {"DescontoCartaoFidelidade", true, "2.00", "", "Cartão Fidelidade", "0", "DESCONTO CARTÃO FIDELIDADE", false,
         "2.00", "Cartão Fidelidade", "C.FID|@|", 31, "123403"},
        {"DescontoCartaoCorreios", true, "3.00", "", "Cartão Desconto Correios", "0", "DESCONTO CARTÃO CORREIOS", false,
         "3.00", "Cartão Desconto Correios", "C.CORREIOS|@|", 32, "123403"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.desconto ? " desconto " : " ") + c.descontoUnitario);
        // Card, cheque and note fields are filled whatever the kind, so the cases also show that a
        // posting keeps to its own: DINHEIRO keeps the complement CF:1234 although a customer name
        // is set, and only the cheque takes 000123 as its document.
        LancamentoCaixa l;
        l.data = QDate(2024, 6, 15);
        l.periodo = 1;
        l.desconto = c.desconto;
        l.tipo = QString::fromUtf8(c.tipo);
        l.valor = M(c.valor);
        l.complementoDadosInterno = QString::fromUtf8(c.dadosInterno);
        l.complementoCaixa = QString::fromUtf8(c.complementoCaixa);
        l.linha = &linha;
        l.nomeCliente = QStringLiteral("TRANSPORTADORA RIO SUL LTDA");
        l.numeroCheque = QStringLiteral("000123");
        l.codigoCartao = 3;
        l.nomeCartao = QStringLiteral("VISA");
        l.diasVencimentoCartao = 30;
        l.valorCartao = M("98.00");
        l.numeroCartao = 77;
        l.descontoUnitarioNota = M(c.descontoUnitario);
        l.quantidadeNota = M("20");
        Avisos avisos;
        const int numero = IncluiMovimentoCaixa(automacao(), l, &avisos);
        // Ends the test on a failed posting, since everything below looks the entry up by this
        // number; the notices are printed to tell why.
        ASSERT_GT(numero, 0) << textos(avisos).toStdString();
        EXPECT_TRUE(avisos.empty());
        // The note line and the card receivable the sale writes with their entries.
        if (l.tipo == QLatin1String("NotaAbastecimento") && !c.desconto) gravaNotaDoLancamento(linha, numero);
        if (l.tipo == QLatin1String("CartaoCredito")) gravaCartaoDoLancamento(linha, 3, 77, l.valorCartao, numero);

        cMovimentoCaixaPista m;
        ASSERT_TRUE(m.LocalizarCodigo(1, QDate(2024, 6, 15), numero));
        // begin and end come from two separate calls, so contasIntegracao() has to hand back the
        // same container each time. The local conta hides the conta() helper until the loop body
        // ends; the count after the loop uses the helper again.
        const auto conta = std::find_if(contasIntegracao().begin(), contasIntegracao().end(),
                                        [&](const ContaIntegracao& x) { return QString::fromUtf8(x.nome) == QString::fromUtf8(c.nome); });
        ASSERT_NE(conta, contasIntegracao().end());
        // The accounts are not written in the cases but taken from the contasIntegracao() row of
        // the expected name. For the surcharge the debit has to be that row's credit account and
        // the other way round.
        EXPECT_EQ(m.NumeroContaDebito, QString::fromLatin1(c.invertido ? conta->credito : conta->debito));
        EXPECT_EQ(m.NumeroContaCredito, QString::fromLatin1(c.invertido ? conta->debito : conta->credito));
        EXPECT_EQ(m.CodigoLancamentoPadrao, conta->historico);
        EXPECT_EQ(m.Valor, M(c.valorEntrada));
        EXPECT_EQ(m.Complemento, QString::fromUtf8(c.complemento));
        EXPECT_EQ(m.Chave, QString::fromUtf8(c.chave));
        EXPECT_EQ(m.Origem, c.origem);
        EXPECT_EQ(m.NumeroDocumento, QString::fromUtf8(c.documento));
        EXPECT_EQ(m.Periodo, 1);
        EXPECT_EQ(m.NumeroIlha, 1);
        EXPECT_EQ(m.TipoMovimento, 2);
        EXPECT_EQ(m.CodigoUsuario, 3);
        EXPECT_EQ(m.DataDigitacao, QDate(2024, 6, 15));
        EXPECT_EQ(m.HoraDigitacao, QTime(10, 0, 0));
        EXPECT_FALSE(m.DataAlteracao.isValid());
    }
    // Each entry got a number of its own.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(DISTINCT [Numero do Movimento]) FROM MovimentoCaixaPista")), 9);
    // Only the note and the card stand beside their entries here: the other kinds' sources (the
    // note's discount and surcharge, the coupon's payments and discounts, the fuelling's
    // discount) are written by the sale with them. Taken away for the books.
    db->ExecutaSQL(QStringLiteral("DELETE FROM MovimentoCaixaPista WHERE COALESCE([Dados Interno], '') NOT LIKE 'NOTAA|%'"
                                  " AND COALESCE([Dados Interno], '') NOT LIKE 'CAR%'"));
}

// Each case has to answer 0 with exactly one notice, and the ledger is still empty after the last.
// The deletions are not undone between cases, so their order counts: DINHEIRO is deleted in the
// third and is still gone in the fifth.
TEST_F(CaixaPista, MissingPostingNamesAndUnknownKindsWriteNothing)
{
    const cMovimentoCupomFiscal linha = linhaCupom(1234, 1, 10, "1", "25.00", "25.00");
    struct Caso {
        bool manual;
        const char* tipo;
        const char* apaga;     // posting name removed first
        const char* mensagem;
        const char* titulo;
    };
    const Caso casos[] = {
        {false, "VENDA DE LUBRIFICANTES", "VENDA DE LUBRIFICANTES", "Não existe a integração=VENDA DE LUBRIFICANTES.",
         "Registro Inexistente"},
        {false, "DESCONTO AUTORIZADO", "DESCONTO AUTORIZADO", "Não existe a integração=DESCONTO AUTORIZADO.",
         "Registro Inexistente"},
        {false, "DINHEIRO", "DINHEIRO", "Não será possível integrar com o caixa!", "Erro de Integridade"},
        {false, "CartaoCredito", "", "Não será possível integrar com o caixa!", "Erro de Integridade"},   // no "CARTAO MASTER"
        {true, "DINHEIRO", "", "Não será possível integrar com o caixa!", "Erro de Integridade"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        if (*c.apaga)
            db->ExecutaSQL(QStringLiteral("DELETE FROM Integracao_Caixa WHERE Nome = ?"), {QString::fromUtf8(c.apaga)});
        LancamentoCaixa l;
        l.data = linha.Data;
        l.tipo = QString::fromUtf8(c.tipo);
        l.valor = M("10.00");
        l.linha = &linha;
        // A card's posting name is CARTAO followed by this name, as with CARTAO VISA in the test
        // above, so MASTER alone makes the card case fail with nothing deleted.
        l.nomeCartao = QStringLiteral("MASTER");
        Avisos avisos;
        EXPECT_EQ(IncluiMovimentoCaixa(c.manual ? manual() : automacao(), l, &avisos), 0);
        // Asserted, not just expected, because the next two checks index the first notice and an
        // empty list has none to read.
        ASSERT_EQ(avisos.size(), 1u);
        EXPECT_EQ(avisos[0].texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(avisos[0].titulo, QString::fromUtf8(c.titulo));
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista")), 0);
}

// The name has 69 characters, and the entry keeps it up to COOPERATIVA DOS TRANSPORTADORES
// AUTONOMOS DE CARGA, losing the S of CARGAS and all that follows. The reversal is handed the line
// and the posting name but not the customer's name; a search of the complement by the full name
// would miss this row.
TEST_F(CaixaPista, ALongCustomerNameIsCutToFiftyAndTheReversalStillFindsTheEntry)
{
    const cMovimentoCupomFiscal linha = linhaCupom(88, 1, 20, "10", "5.00", "50.00", 502);
    const QString nome = QStringLiteral("COOPERATIVA DOS TRANSPORTADORES AUTONOMOS DE CARGAS DO VALE DO ITAJAI");
    LancamentoCaixa l;
    l.data = linha.Data;
    l.periodo = 1;
    l.tipo = QStringLiteral("NotaAbastecimento");
    l.linha = &linha;
    l.nomeCliente = nome;
    // Taken before the posting, so that equality at the end means the reversal removed the row and
    // did not merely bring its amount to zero.
    const QStringList antes = linhas("MovimentoCaixaPista");
    const int numero = IncluiMovimentoCaixa(automacao(), l);
    ASSERT_GT(numero, 0);
    cMovimentoCaixaPista m;
    ASSERT_TRUE(m.LocalizarCodigo(1, linha.Data, numero));
    EXPECT_EQ(m.Complemento, nome.left(50));

    Avisos avisos;
    EXPECT_TRUE(ExcluiMovimentoCaixa(automacao(), linha, QStringLiteral("NOTA ABASTECIMENTO"), &avisos))
        << textos(avisos).toStdString();
    EXPECT_EQ(linhas("MovimentoCaixaPista"), antes);
}

// Nothing is posted beforehand, so each reversal answers false. Product and note kinds give one
// notice and three audit rows: a sentence, the data of the line and its complement. The card kind
// fails silently, with neither notice nor audit row.
TEST_F(CaixaPista, ReversalsOfMissingEntriesTellAndAuditAndChangeNothing)
{
    const cMovimentoCupomFiscal linha = linhaCupom(90, 2, 20, "10", "5.00", "50.00", 500);
    struct Caso {
        const char* nome;
        // Notice and audit sentence are worded differently and both are compared whole, so a
        // change to either text in the service has to be made here too.
        const char* mensagem;
        const char* auditoria;
    };
    const Caso casos[] = {
        {"VENDA DE LUBRIFICANTES", "Não foi possível localiar registro especial no caixa.",
         "Não foi possível localizar registro especial de produto no caixa."},
        {"NOTA ABASTECIMENTO", "Não foi possível localiar registro especial no caixa.",
         "Não foi possível localizar registro especial de Notas no caixa."},
        {"NOTA ABASTECIMENTO ACRESCIMO", "Não foi possível localiar registro especial no caixa.",
         "Não foi possível localizar registro especial de Notas Desc.no caixa."},
        {"CARTAO VISA", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Emptied for each case so that the count and the rows read by position belong to this
        // reversal alone.
        db->ExecutaSQL(QStringLiteral("DELETE FROM Auditoria"));
        Avisos avisos;
        EXPECT_FALSE(ExcluiMovimentoCaixa(automacao(), linha, QString::fromUtf8(c.nome), &avisos));
        EXPECT_EQ(textos(avisos), QString::fromUtf8(c.mensagem));
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT Observacao FROM Auditoria ORDER BY Codigo"));
        if (*c.auditoria) {
            ASSERT_EQ(rs.count(), 3);
            EXPECT_EQ(rs.at(0, 0).toString(), QString::fromUtf8(c.auditoria));
            EXPECT_TRUE(rs.at(1, 0).toString().startsWith(QStringLiteral("Data:15/06/2024 Per:1 Ilha:1")));
            EXPECT_TRUE(rs.at(2, 0).toString().startsWith(QStringLiteral("Comp:")));
        } else {
            EXPECT_EQ(rs.count(), 0);
        }
    }
    // With the posting name itself gone, the reversal gives the same missing-name notice as a
    // posting does, in place of the one about a missing entry.
    db->ExecutaSQL(QStringLiteral("DELETE FROM Integracao_Caixa WHERE Nome = 'NOTA ABASTECIMENTO'"));
    Avisos avisos;
    EXPECT_FALSE(ExcluiMovimentoCaixa(automacao(), linha, QStringLiteral("NOTA ABASTECIMENTO"), &avisos));
    EXPECT_EQ(textos(avisos), "Não existe a integração=NOTA ABASTECIMENTO.");
}

// The call passes no notice list, so the text has to reach the screen. The expected message must
// be registered before the posting, which shows it before the check at the end. TROCO is posted
// here with no coupon line set.
TEST_F(CaixaPista, WithoutAListTheMessagesAreShownOnceThePostingIsOver)
{
    ui.expectMessage(QStringLiteral("Não será possível integrar com o caixa!"));
    LancamentoCaixa l;
    l.data = QDate(2024, 6, 15);
    l.tipo = QStringLiteral("TROCO");
    EXPECT_EQ(IncluiMovimentoCaixa(automacao(), l), 0);
    EXPECT_TRUE(ui.allExpectationsMet());
}

}  // namespace kvt::test

namespace kvt::test {

using namespace kvt::pos_services;

// With the forecourt cash kept per operator each operator has his own oils entry, and a reversal
// lowers the entry of the operator who cancels; a note's entries are taken back only from the
// till that posted them, though another till of the island wrote a note of the same coupon and
// item number for the same customer.
TEST_F(CaixaPista, ReversalsFindTheOperatorsOilsEntryAndTheTillsNoteEntry)
{
    // With this flag the running oils entry belongs to the operator in gUsuario: two postings of
    // 25.00 by each of operators 11 and 12 make two entries of 50.00, not one of 100.00.
    ContextoVenda individual = automacao();
    individual.caixaPistaIndividual = true;
    const cMovimentoCupomFiscal oleo = linhaCupom(70, 1, 10, "1", "25.00", "25.00");
    for (int usuario : {11, 12}) {
        gUsuario = usuario;
        LancamentoCaixa l;
        l.data = oleo.Data;
        l.periodo = 1;
        l.tipo = QStringLiteral("VENDA DE LUBRIFICANTES");
        l.linha = &oleo;
        l.subEstoque = oleo.TipoSubEstoque;
        ASSERT_GT(IncluiMovimentoCaixa(individual, l), 0);
        ASSERT_GT(IncluiMovimentoCaixa(individual, l), 0);
    }
    // Reads a single value, which is enough only while an operator has one running oils entry.
    // Were the second posting a row of its own, this would answer 25.00 and not 50.00.
    auto oleoDe = [this](int usuario) {
        return db->ExecutaEscalar(QStringLiteral("SELECT Valor FROM MovimentoCaixaPista WHERE Origem = 1 AND [Codigo do Usuario] = ?"),
                                  {usuario})
            .toCurrency();
    };
    EXPECT_EQ(oleoDe(11), M("50.00"));
    EXPECT_EQ(oleoDe(12), M("50.00"));
    Avisos avisos;
    // The operator who cancels is taken from here, not from the line, which is the same for both:
    // 12 falls from 50.00 to 25.00 and 11 keeps 50.00.
    gUsuario = 12;
    EXPECT_TRUE(ExcluiMovimentoCaixa(individual, oleo, QStringLiteral("VENDA DE LUBRIFICANTES"), &avisos))
        << textos(avisos).toStdString();
    EXPECT_EQ(oleoDe(11), M("50.00"));
    EXPECT_EQ(oleoDe(12), M("25.00"));

    const cMovimentoCupomFiscal nota = linhaCupom(71, 1, 20, "10", "5.00", "50.00", 500);
    ContextoVenda caixa3 = automacao(), caixa4 = automacao();
    caixa3.codigoEcf = 3;
    caixa4.codigoEcf = 4;
    // Both tills post the very same line, so the two entries agree in coupon, item, customer and
    // amount, and the till code has to tell them apart. Each note is written under its own till
    // with the number of its own entry.
    for (const ContextoVenda* ctx : {&caixa3, &caixa4}) {
        LancamentoCaixa l;
        l.data = nota.Data;
        l.periodo = 1;
        l.tipo = QStringLiteral("NotaAbastecimento");
        l.linha = &nota;
        l.nomeCliente = QStringLiteral("TRANSPORTADORA RIO SUL LTDA");
        const int numero = IncluiMovimentoCaixa(*ctx, l);
        ASSERT_GT(numero, 0);
        gravaNotaDoLancamento(nota, numero, ctx->codigoEcf);
    }
    EXPECT_TRUE(ExcluiMovimentoCaixa(caixa4, nota, QStringLiteral("NOTA ABASTECIMENTO"), &avisos)) << textos(avisos).toStdString();
    // ... and the note of till 4 goes with its entry, as the note's cancellation does.
    db->ExecutaSQL(QStringLiteral("DELETE FROM Movimento_Nota_Abastecimento WHERE [Codigo da Ecf] = 4"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 3 AND [Codigo da Ecf] = 3")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 3 AND [Codigo da Ecf] = 4")), 0);
    // A second cancellation at till 4 has to fail. The remaining entry of till 3 matches in
    // everything but the till, and taking it would leave till 3's note without its cash entry.
    EXPECT_FALSE(ExcluiMovimentoCaixa(caixa4, nota, QStringLiteral("NOTA ABASTECIMENTO"), &avisos));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 3 AND [Codigo da Ecf] = 3")), 1);
    // The oils entries stand beside no product sale here (the sale writes it with them): taken
    // away for the books.
    db->ExecutaSQL(QStringLiteral("DELETE FROM MovimentoCaixaPista WHERE [Dados Interno] LIKE 'LUBRI|%'"));
}

}  // namespace kvt::test
