// The fuel delivery screen played as the office clerk plays it: a delivery typed, its stock and
// its cost offer; the next line of the same invoice; alteration and deletion moving the litres;
// the invoice checks refusing a save; the LMC set's cloud rows; a program killed in the middle of
// a save; the lookup.

#include "combustivel_fixture.h"

#include "../devices/child_process.h"
#include "fuel/mov_entrada_combustiveis.h"
#include "records/cLivroLmc.h"
#include "records/movimenta_registro.h"
#include "support/livros.h"

#include <QPushButton>
#include <QTableWidget>

namespace {

using kvt::fuel::mov_entrada_combustiveis;
using kvt::test::CombustivelTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Drives the fuel delivery screen through its widgets and compares what the database then holds:
// the stock of each fuel, the delivery lines, the nozzle and product costs and the cloud queue.
// Most tests type a delivery with digita, press Ok and read situacao, whose first line is the
// stock and whose further lines are one delivery each. Messages and modal dialogs are scripted
// before the click or key that raises them, because the answer has to be ready while the box is
// open. A second connection plays the other workstation, and a child process plays a program that
// dies during a save.
class EntradaCombustivel : public CombustivelTest {
protected:
    static QString texto(const ScreenDriver& d, const char* nome) { return d.get<QLineEdit>(QString::fromLatin1(nome))->text(); }
    static QString lista(const ScreenDriver& d, const char* nome) { return d.get<QComboBox>(QString::fromLatin1(nome))->currentText(); }
    static bool ativo(const ScreenDriver& d, const char* nome) { return d.get<QPushButton>(QString::fromLatin1(nome))->isEnabled(); }
    // Gives one entry per nozzle, as nozzle cost/product cost. The LEFT JOIN keeps a nozzle with
    // no matching product, whose second half then reads "-", as nozzle 4 does in the expected
    // "4=5.1/-".
    QString custos() const
    {
        const auto rs = gConexao->AbreRecordset(QStringLiteral(
            "SELECT b.Codigo, b.[Preco de Custo], p.[Preco de Custo] FROM Bomba b LEFT JOIN Produto p ON p.Codigo = "
            "b.[Codigo do Produto] ORDER BY b.Codigo"));
        QStringList s;
        for (int r = 0; r < rs.count(); ++r)
            s << rs.at(r, 0).toString() + u'=' + rs.at(r, 1).toCurrency().toPlainString() + u'/' +
                     (rs.at(r, 2).isNull() ? QStringLiteral("-") : rs.at(r, 2).toCurrency().toPlainString());
        return s.join(u' ');
    }
    // Rows with the same Data fall back to the operation name, where the leading space of "
    // EXCLUIRCABECALHO" sorts before "INCLUIRCABECALHO". Expected lists therefore have a fixed
    // order even when one action queues both.
    QStringList fila() const
    {
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT [Tipo de Operacao], [Chave de Acesso] FROM IntegracaoNuvem ORDER BY Data, [Tipo de Operacao]"));
        QStringList s;
        for (int r = 0; r < rs.count(); ++r) s << rs.at(r, 0).toString() + u'|' + rs.at(r, 1).toString();
        return s;
    }
};

// Runs one invoice through four entries on the same screen: a saved line, a prefilled one that is
// cancelled, a repeat of the same fuel, and another fuel. The steps depend on each other, since
// the cost accepted in the first is the one offered in the third.
TEST_F(EntradaCombustivel, ADeliveryGoesIntoStockOffersItsCostAndTheNextLineOfTheInvoiceComesPrefilled)
{
    mov_entrada_combustiveis tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Entrada de Combustíveis"));
    EXPECT_EQ(tela.tabela(), QStringLiteral("Entrada_Combustivel"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    EXPECT_FALSE(ativo(d, "cmd_alterar")) << "no delivery yet";
    EXPECT_FALSE(tela.cmd_transfere_dados_lmc->isVisible());

    Entrega e;
    e.custo = "5.2";
    e.litros = "5000";
    digita(d, e);
    EXPECT_EQ(texto(d, "txtValorLitro"), QStringLiteral("5,2000"));
    EXPECT_EQ(texto(d, "txtQuantidade"), QStringLiteral("5.000,0"));
    EXPECT_EQ(texto(d, "txtValorTotal"), QStringLiteral("26.000,00")) << "litres times the cost";
    EXPECT_EQ(lista(d, "cboCst"), QStringLiteral("060-ICMS Cobrado Int. p/ST"));
    EXPECT_EQ(lista(d, "cboTanque"), QStringLiteral("1"));
    // The question quotes nozzle 1 alone, but Yes has to reach nozzle 2 and the products as well,
    // which custos checks below.
    ui.expectMessage(QStringLiteral("O preço de custo informado nesta nota é: 5,2000\n\r\nE o preço de custo do bico 1 é: "
                                    "5,1000\n\r\nDeseja alterar o preço de custo nos cadastros de Bomba/Bico e Produtos?"),
                     ui::vbYes);
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(situacao(), QStringLiteral("G=15000 A=5000 D=8000\n10/06|G |4321|7|1|1|5000|5.2|26000|1652|060|101|1"));
    EXPECT_EQ(custos(), QStringLiteral("1=5.2/5.2 2=5.2/5.2 3=5.1/5.1 4=5.1/-")) << "one question for both nozzles";
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    EXPECT_TRUE(ativo(d, "cmd_alterar"));

    // The next line of the invoice: emission date, number, key and supplier of the line saved.
    d.click(QStringLiteral("cmd_novo"));
    // The field is compared as eight bare digits, without the date separators.
    EXPECT_EQ(texto(d, "txtDataEmissao"), QStringLiteral("10062024"));
    EXPECT_EQ(texto(d, "txt_nota"), QStringLiteral("4321"));
    EXPECT_EQ(texto(d, "txtChaveAcesso").size(), 44);
    EXPECT_EQ(lista(d, "dtcbo_fornecedor"), QStringLiteral("DISTRIBUIDORA SOL"));
    // A new line starts at item 01 even on a known invoice; the number moves on once the same fuel
    // is chosen again, as the next step shows.
    EXPECT_EQ(texto(d, "txtItem"), QStringLiteral("01"));
    d.click(QStringLiteral("cmd_cancelar"));

    // Gasoline again on the same invoice and item: the clerk is asked, and Yes moves the item on.
    // Alcohol from this supplier is CST 070, which needs the non-taxed amount.
    ui.expectMessage(QStringLiteral("Já existe uma nota com o produto selecionado.\nDeseja lançar novamente"), ui::vbYes);
    // With no cost given, the line keeps the one the screen offers. That is now 5.2, because the
    // Yes above changed the nozzles, so no cost question is expected here: 1000.5 x 5.2 = 5202.6.
    e.custo = nullptr;
    e.litros = "1000,5";
    digita(d, e);
    EXPECT_EQ(texto(d, "txtItem"), QStringLiteral("02"));
    d.click(QStringLiteral("cmd_ok"));
    Entrega alcool;
    alcool.combustivel = "A  - ALCOOL HIDRATADO";
    alcool.litros = "3000";
    digita(d, alcool);
    EXPECT_EQ(lista(d, "cboCst"), QStringLiteral("070-ICMS Cobrado c/Red.BC p/ST"));
    ui.expectMessage(QStringLiteral("Favor informar o Valor Não Tributado da Redução da Base de Cálculo do ICMS."));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtValorNaoTributadoRedBcIcms"));
    // The refused Ok left the focus on the missing amount, so typing goes straight into it, and
    // the second Ok saves with no further message.
    d.typeHere(QStringLiteral("120,5")).enter().click(QStringLiteral("cmd_ok"));
    // Gasoline is 10000 + 5000 + 1000.5 and alcohol 5000 + 3000. The alcohol line stays at 1|1
    // although gasoline already has two lines on this invoice, while the repeated gasoline is 2|2.
    EXPECT_EQ(situacao(), QStringLiteral("G=16000.5 A=8000 D=8000\n"
                                         "10/06|A |4321|7|1|1|3000|5.1|15300|1652|070|102|2\n"
                                         "10/06|G |4321|7|1|1|5000|5.2|26000|1652|060|101|1\n"
                                         "10/06|G |4321|7|2|2|1000.5|5.2|5202.6|1652|060|101|1"));
}

// Another workstation changes the first nozzle's sale price while the cost question is on the
// screen: the cost goes into the nozzle as stored then, its new sale price kept.
TEST_F(EntradaCombustivel, TheCostOfferChangesEachNozzleAsStoredAfterTheQuestion)
{
    mov_entrada_combustiveis tela;
    ScreenDriver d(&tela);
    Entrega e;
    e.custo = "5.2";
    e.litros = "5000";
    digita(d, e);
    const auto outra = db.another();
    // The callback runs with the question still open, after the screen has already compared the
    // costs. A save that wrote back a nozzle read before the question would put the old sale price
    // over 6.49.
    ui.expectMessage(QStringLiteral("Deseja alterar o preço de custo nos cadastros"), ui::vbYes, [&] {
        EXPECT_EQ(outra->ExecutaSQL(QStringLiteral("UPDATE Bomba SET [Preco de Venda] = 6.49 WHERE Empresa = 1 AND Codigo = 1")), 1);
    });
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(custos(), QStringLiteral("1=5.2/5.2 2=5.2/5.2 3=5.1/5.1 4=5.1/-"));
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT [Preco de Venda] FROM Bomba WHERE Empresa = 1 AND Codigo = 1")).toCurrency(),
              *kvt::Currency::parse(QStringLiteral("6.49")));
}

// Follows one line through a refused insert, a refused alteration, a good alteration to another
// fuel and a deletion. After each step the stock must match the line as stored, not as typed.
TEST_F(EntradaCombustivel, AlteringMovesTheLitresBetweenFuelsOnlyWhenStoredAndDeletingGivesThemBack)
{
    mov_entrada_combustiveis tela;
    ScreenDriver d(&tela);
    Entrega e;
    e.litros = "1000";
    digita(d, e);
    {
        // The refusal lasts as long as this object, so the inner block ends it and the same Ok can
        // then succeed without retyping.
        kvt::test::RecusaDoBanco recusa(db.con(), QStringLiteral("Entrada_Combustivel"));
        ui.expectMessage(QStringLiteral("Não foi possível incluir este registro!"));
        d.click(QStringLiteral("cmd_ok"));
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Integridade!"));
    }
    d.click(QStringLiteral("cmd_ok"));
    // 11000 shows the litres went in once: had the refused attempt kept its 1000, the retry would
    // give 12000.
    ASSERT_EQ(situacao().section(u'\n', 0, 0), QStringLiteral("G=11000 A=5000 D=8000"));

    // A refused alteration touches no stock.
    d.click(QStringLiteral("cmd_alterar"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_nota"));
    // Moving the focus on after choosing the fuel lets the tank follow it; diesel is in tank 3,
    // and the altered line is expected to be stored with that tank.
    d.choose(QStringLiteral("cbo_combustivel"), QStringLiteral("D  - DIESEL S10")).focus(QStringLiteral("cboTanque"));
    EXPECT_EQ(lista(d, "cboTanque"), QStringLiteral("3"));
    d.replace(QStringLiteral("txtQuantidade"), QStringLiteral("1200")).enter();
    {
        // Here the refusal hits the stock table rather than the delivery. The delivery line must
        // come out unchanged too, so line and stock have to be written in one transaction.
        kvt::test::RecusaDoBanco recusa(db.con(), QStringLiteral("Combustivel"), QStringLiteral("UPDATE"));
        ui.expectMessage(QStringLiteral("Não foi possível subtrair no estoque"));
        d.click(QStringLiteral("cmd_ok"));
        EXPECT_EQ(ui.messages().back().title, QStringLiteral("Registro Não Encontrado"));
    }
    EXPECT_EQ(situacao(), QStringLiteral("G=11000 A=5000 D=8000\n10/06|G |4321|7|1|1|1000|5.1|5100|1652|060|101|1"));
    EXPECT_EQ(tela.estado(), mov_entrada_combustiveis::Estado::Alterando) << "the typed line stays";
    d.click(QStringLiteral("cmd_ok"));
    // The old litres leave the old fuel and the new ones enter the new fuel: gasoline 11000 - 1000
    // = 10000, diesel 8000 + 1200 = 9200, and the value becomes 1200 x 5.1 = 6120.
    EXPECT_EQ(situacao(), QStringLiteral("G=10000 A=5000 D=9200\n10/06|D |4321|7|1|1|1200|5.1|6120|1652|060|103|3"));

    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
    d.key(Qt::Key_F4);
    EXPECT_EQ(situacao(), QStringLiteral("G=10000 A=5000 D=8000")) << "the stock exactly as before the delivery";
    EXPECT_FALSE(ativo(d, "cmd_alterar"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
}

// Another workstation alters the line while the screen shows it (litres and their stock): the
// alteration typed here is refused with the line shown as stored, and the deletion then gives back
// the stored litres, so the stock ends as the two workstations left it.
TEST_F(EntradaCombustivel, ALineChangedElsewhereWhileShownIsRefusedAndTheStockFollowsTheStoredLitres)
{
    mov_entrada_combustiveis tela;
    ScreenDriver d(&tela);
    Entrega e;
    e.litros = "1000";
    digita(d, e);
    d.click(QStringLiteral("cmd_ok"));
    ASSERT_EQ(situacao().section(u'\n', 0, 0), QStringLiteral("G=11000 A=5000 D=8000"));
    const auto outra = db.another();
    // The other station's change is written as a complete one: value 1500 x 5.1 = 7650, and the
    // 500 extra litres added to stock by the next statement. Without both, stock and lines would
    // already disagree before this screen acts.
    ASSERT_EQ(outra->ExecutaSQL(QStringLiteral("UPDATE Entrada_Combustivel SET Quantidade = 1500, [Valor da Entrada] = 7650")), 1);
    ASSERT_EQ(outra->ExecutaSQL(QStringLiteral("UPDATE Combustivel SET Quantidade = Quantidade + 500 WHERE Codigo = 'G '")), 1);

    d.click(QStringLiteral("cmd_alterar"));
    d.replace(QStringLiteral("txtQuantidade"), QStringLiteral("1200")).enter();
    ui.expectMessage(QStringLiteral("Este registro foi alterado em outra estação."));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(situacao(), QStringLiteral("G=11500 A=5000 D=8000\n10/06|G |4321|7|1|1|1500|5.1|7650|1652|060|101|1"));
    EXPECT_EQ(texto(d, "txtQuantidade"), QStringLiteral("1.500,0")) << "the line as stored";
    d.click(QStringLiteral("cmd_cancelar"));

    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
    d.key(Qt::Key_F4);
    // 11500 less the stored 1500 gives 10000. Giving back the 1000 litres first saved from this
    // screen would leave 10500.
    EXPECT_EQ(situacao(), QStringLiteral("G=10000 A=5000 D=8000"));
    kvt::test::ConfereLivros(db.con());
}

// Two workstations at one delivery of 1.000 litres: while this one shows it (a change typed, or a
// deletion asked), the other changes its litres (and their stock), only its series, or deletes it
// (its litres given back). This one's change or deletion is refused in the system's words, and the
// line, its series and the stock stay as the other left them.
TEST_F(EntradaCombustivel, ADeliveryChangedOrDeletedAtAnotherStationIsNeverWrittenBackFromTheScreen)
{
    // What the other station does to the line. Serie changes no litres, so it shows that a change
    // is noticed even when quantity and value are the same.
    enum class La { Litros, Serie, Exclui };
    struct Caso {
        const char* nome;
        La la;
        bool exclui;   // this one deletes (else changes the litres to 1.200)
    };
    const Caso casos[] = {{"litres changed there, changed here", La::Litros, false},
                          {"series changed there, changed here", La::Serie, false},
                          {"litres changed there, deleted here", La::Litros, true},
                          {"deleted there, changed here", La::Exclui, false},
                          {"deleted there, deleted here", La::Exclui, true}};
    const auto outra = db.another();
    ASSERT_TRUE(outra);
    // The series is read apart because situacao does not carry it. MAX yields one row even from an
    // empty table, so the same query also serves the cases where the line was deleted.
    const auto serie = [] {
        return gConexao->ExecutaEscalar(QStringLiteral("SELECT MAX(Serie) FROM Entrada_Combustivel")).toString();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from no deliveries and 10000 litres of gasoline, since the one before
        // may have left either changed. Zero rows is a valid result, as on the first pass, hence
        // the comparison with 0 instead of 1.
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("DELETE FROM Entrada_Combustivel")), 0);
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("UPDATE Combustivel SET Quantidade = 10000 WHERE Codigo = 'G '")), 0);
        mov_entrada_combustiveis tela;
        ScreenDriver d(&tela);
        Entrega e;
        e.litros = "1000";
        digita(d, e);
        d.click(QStringLiteral("cmd_ok"));
        ASSERT_EQ(situacao().section(u'\n', 0, 0), QStringLiteral("G=11000 A=5000 D=8000"));
        // An alteration must already be open and typed before the other station writes; for a
        // deletion it is enough that the line is on display.
        if (!c.exclui) d.click(QStringLiteral("cmd_alterar")).replace(QStringLiteral("txtQuantidade"), QStringLiteral("1200")).enter();
        switch (c.la) {
        case La::Litros:
            ASSERT_EQ(outra->ExecutaSQL(QStringLiteral("UPDATE Entrada_Combustivel SET Quantidade = 1500, [Valor da Entrada] = 7650")), 1);
            ASSERT_EQ(outra->ExecutaSQL(QStringLiteral("UPDATE Combustivel SET Quantidade = Quantidade + 500 WHERE Codigo = 'G '")), 1);
            break;
        case La::Serie:
            ASSERT_EQ(outra->ExecutaSQL(QStringLiteral("UPDATE Entrada_Combustivel SET Serie = '2'")), 1);
            break;
        case La::Exclui:
            ASSERT_EQ(outra->ExecutaSQL(QStringLiteral("DELETE FROM Entrada_Combustivel")), 1);
            ASSERT_EQ(outra->ExecutaSQL(QStringLiteral("UPDATE Combustivel SET Quantidade = Quantidade - 1000 WHERE Codigo = 'G '")), 1);
            break;
        }
        // Taken after the other station has written and before this one tries, so the later
        // comparison proves that the refused action changed nothing.
        const QString la = situacao(), serieLa = serie();
        // The messages are scripted in the order they appear: the deletion is confirmed first, and
        // the changed or deleted line is found out after the Yes.
        if (c.exclui) ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
        ui.expectMessage(c.la == La::Exclui ? kvt::records::TextoRegistroExcluido() : kvt::records::TextoRegistroAlterado());
        if (c.exclui) d.key(Qt::Key_F4);
        else d.click(QStringLiteral("cmd_ok"));
        // A line changed elsewhere ends the alteration, unlike a refusal by the database, which
        // keeps the screen in Alterando with the typed values for another try.
        EXPECT_EQ(tela.estado(), mov_entrada_combustiveis::Estado::Navegando);
        EXPECT_EQ(situacao(), la);
        EXPECT_EQ(serie(), serieLa);
        if (c.la == La::Litros) EXPECT_EQ(texto(d, "txtQuantidade"), QStringLiteral("1.500,0")) << "the line as stored";
        kvt::test::ConfereLivros(db.con());
    }
}

// Meets the checks one after the other on a single screen: access key, CST, then the closed book.
// Each refusal must name its reason, store nothing, and leave the entry ready to be corrected.
TEST_F(EntradaCombustivel, TheInvoiceChecksAndAClosedLmcPageRefuseTheSave)
{
    mov_entrada_combustiveis tela;
    ScreenDriver d(&tela);
    // The key of another issuer: told with its error, the save refused.
    Entrega e;
    // The access key begins with the code of the issuer's state, so a supplier from another state
    // makes the same key fail.
    e.fornecedor = "USINA NORTE";
    digita(d, e);
    ui.expectMessage(QStringLiteral("Chave de Acesso Inválida.\n\nErro:UF divergente com o emitente"));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtChaveAcesso"));
    // A wrong CST is told and corrected on Yes; the next Ok saves.
    d.choose(QStringLiteral("dtcbo_fornecedor"), QStringLiteral("DISTRIBUIDORA SOL"))
        .choose(QStringLiteral("cboCst"), QStringLiteral("070-ICMS Cobrado c/Red.BC p/ST"));
    // Two boxes come in a row, the finding and then the offer to correct. Yes changes the combo
    // but that click does not save, which is why the stock is still untouched and another Ok is
    // needed.
    ui.expectMessage(QStringLiteral("A CST para o combustível selecionado deveria ser 060."))
        .expectMessage(QStringLiteral("Deseja que o sistema corrija a CST para correta?"), ui::vbYes);
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(lista(d, "cboCst"), QStringLiteral("060-ICMS Cobrado Int. p/ST"));
    EXPECT_EQ(situacao(), QStringLiteral("G=10000 A=5000 D=8000"));
    d.click(QStringLiteral("cmd_ok"));
    // One line break means the stock line plus a single delivery.
    ASSERT_EQ(situacao().count(u'\n'), 1);

    // The LMC book closed up to 30/06: the line shown can no longer be altered nor deleted, and
    // no line of those days is taken.
    cLivroLmc livro;
    // The book is stored behind the open screen, and its period contains the 10/06 of the line on
    // display. The buttons are checked after F10 for that reason.
    livro.Empresa = 1;
    livro.TipoLivro = QStringLiteral("L");
    livro.TipoCombustivel = QStringLiteral("TC");
    livro.DataInicial = QDate(2024, 1, 1);
    livro.DataFinal = QDate(2024, 6, 30);
    livro.NumeroLivro = 1;
    ASSERT_TRUE(livro.Incluir());
    d.key(Qt::Key_F10);
    EXPECT_FALSE(ativo(d, "cmd_alterar"));
    EXPECT_FALSE(ativo(d, "cmd_excluir"));
    e.fornecedor = "DISTRIBUIDORA SOL";
    // A new invoice number avoids the question about a fuel already on the invoice, leaving the
    // closed book as the one obstacle.
    e.nota = 4400;
    digita(d, e);
    ui.expectMessage(QStringLiteral("O LMC referente a esta data já foi fechado. Por esse motivo não será permitido incluir esta nota"));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtData"));
    EXPECT_EQ(situacao().count(u'\n'), 1);
}

// In this set the screen works on its own table and queues cloud rows for whole invoice headers,
// not for lines. The test follows what each alteration and deletion adds to the queue, and the
// effect on stock.
TEST_F(EntradaCombustivel, TheLmcSetQueuesTheInvoiceHeadersAltersAndDeletesAsked)
{
    // Must be set before the screen is built, because title and table are already those of the LMC
    // set right after construction.
    gNomeUsuario = QStringLiteral("L.M.C.");
    mov_entrada_combustiveis tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Entrada de Combustíveis - LMC"));
    EXPECT_EQ(tela.tabela(), QStringLiteral("Entrada_Combustivel_LMC"));
    EXPECT_TRUE(tela.cmd_transfere_dados_lmc->isVisible()) << "the LMC set is empty";
    Entrega e;
    e.litros = "1000";
    digita(d, e);
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_FALSE(tela.cmd_transfere_dados_lmc->isVisible());
    // A second line on the same invoice, so that deleting one of them later still leaves the
    // header in use.
    e.combustivel = "D  - DIESEL S10";
    digita(d, e);
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(fila(), QStringList{}) << "an insert queues nothing";
    EXPECT_EQ(situacao().section(u'\n', 0, 0), QStringLiteral("G=11000 A=5000 D=9000"));

    // The key holds the date, invoice number and supplier but no fuel or litres, so both lines of
    // invoice 4321 share it.
    const QString cabecalho = QStringLiteral("1|@|10/06/2024|@||@|4321|@|7|@|0|@|");
    // The clock moves on before each operation, so that the queue, read in order of Data, follows
    // the order in which things were done.
    kvt::test::SetClock depois(2024, 6, 15, 10, 5);
    // The line on screen is the diesel one, saved last. Its stock goes to 9500 here, and the
    // deletion below takes the 1500 back to reach 8000.
    d.click(QStringLiteral("cmd_alterar")).replace(QStringLiteral("txtQuantidade"), QStringLiteral("1500")).enter();
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(fila(), QStringList{QStringLiteral(" EXCLUIRCABECALHO|") + cabecalho});

    kvt::test::SetClock maisTarde(2024, 6, 15, 10, 10);
    // No to the month question limits the deletion to the line shown.
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes)
        .expectMessage(QStringLiteral("Deseja Excluir TODAS as NF de: 06/2024 ?"), ui::vbNo);
    d.click(QStringLiteral("cmd_excluir"));
    EXPECT_EQ(fila(), (QStringList{QStringLiteral(" EXCLUIRCABECALHO|") + cabecalho,
                                   QStringLiteral(" EXCLUIRCABECALHO|") + cabecalho,
                                   QStringLiteral("INCLUIRCABECALHO|") + cabecalho}))
        << "the other line of the invoice is sent again";
    EXPECT_EQ(situacao(QStringLiteral("Entrada_Combustivel_LMC")).count(u'\n'), 1);
    EXPECT_EQ(situacao().section(u'\n', 0, 0), QStringLiteral("G=11000 A=5000 D=8000"));

    // The month delete removes the rest of June and gives no litres back.
    kvt::test::SetClock fim(2024, 6, 15, 10, 15);
    e.nota = 4322;
    e.combustivel = "G  - GASOLINA COMUM";
    e.litros = "500";
    digita(d, e);
    d.click(QStringLiteral("cmd_ok"));
    ASSERT_EQ(situacao().section(u'\n', 0, 0), QStringLiteral("G=11500 A=5000 D=8000"));
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes)
        .expectMessage(QStringLiteral("Deseja Excluir TODAS as NF de: 06/2024 ?"), ui::vbYes)
        .expectMessage(QStringLiteral("As NF de: 06/2024 foram excluídas com sucesso."));
    d.click(QStringLiteral("cmd_excluir"));
    // Of the two gasoline lines removed, the shown one gives back its 500 litres (11500 - 500 =
    // 11000), while the 1000 of invoice 4321 stay in stock although its line is gone.
    EXPECT_EQ(situacao(QStringLiteral("Entrada_Combustivel_LMC")), QStringLiteral("G=11000 A=5000 D=8000"));
    // Three rows from before plus one for the line shown, invoice 4322; the line removed with the
    // rest of the month queues none.
    EXPECT_EQ(fila().size(), 4);
    EXPECT_EQ(fila().last(), QStringLiteral(" EXCLUIRCABECALHO|1|@|10/06/2024|@||@|4322|@|7|@|0|@|"));
    EXPECT_TRUE(tela.cmd_transfere_dados_lmc->isVisible());
}

// --- A program killed in the middle of a save ----------------------------------------------------------

int gComandosAteMorte = 0;
// Called by the connection for its statements, with a flag telling whether a transaction is open.
// The flag is tested first, so statements outside a transaction do not count down. SIGKILL cannot
// be caught: no destructor or rollback code runs, and the database itself has to discard the
// unfinished work.
void morreNaTransacao(bool emTransacao)
{
    if (emTransacao && --gComandosAteMorte == 0) ::raise(SIGKILL);
}

// An Ok killed after each statement of its transaction leaves no line and the stock as it was,
// or the whole line with its litres in stock.
TEST_F(EntradaCombustivel, AProgramKilledInTheMiddleOfASaveLeavesNothingHalfWritten)
{
    const QString antes = situacao();
    const QString depois = QStringLiteral("G=12000 A=5000 D=8000\n10/06|G |4321|7|1|1|2000|5.1|10200|1652|060|101|1");
    int mortes = 0;
    // Each round dies one statement later, until a child outlives its whole transaction and the
    // loop breaks. With a transaction of five counted statements, rounds 1 to 5 die and round 6
    // saves.
    for (int comando = 1; comando < 40; ++comando) {
        SCOPED_TRACE("killed after statement " + std::to_string(comando));
        const auto fim = kvt::test::inChild([&] {
            // The child opens its own connection, since a database connection must not be shared
            // between processes, and the screen is built on it through gConexao.
            auto con = db.another();
            gConexao = con.get();
            mov_entrada_combustiveis tela;
            tela.setUpdatesEnabled(false);
            ScreenDriver d(&tela);
            Entrega e;
            e.litros = "2000";
            digita(d, e);
            // Counter and probe are set just before Ok, so that the statements run while building
            // the screen and typing are left out of the count.
            gComandosAteMorte = comando;
            kvt::db::cConexao::setStatementProbe(morreNaTransacao);
            d.click(QStringLiteral("cmd_ok"));
            kvt::db::cConexao::setStatementProbe(nullptr);
            // Failed expectations in the child do not reach the parent's test result, so they
            // travel as the exit code, checked below.
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        const QString agora = situacao();
        if (!fim.killed) {
            EXPECT_EQ(fim.code, 0);
            EXPECT_EQ(agora, depois);
            break;
        }
        ++mortes;
        // Nothing is reset between rounds: each child starts from what the last killed one left,
        // so a single leftover litre would show here.
        EXPECT_EQ(agora, antes) << agora.toStdString();
    }
    // Guards against passing for nothing: had the probe not fired, the first child would save and
    // no interrupted transaction would have been tried.
    EXPECT_GT(mortes, 2);
}

// --- The lookup ----------------------------------------------------------------------------------------

TEST_F(EntradaCombustivel, TheLookupFindsByOneConditionAndTheScreenShowsTheChosenLine)
{
    // The lines are stored directly, both before the working date of 15/06: invoice 4321 on the
    // 3rd with 1000 litres, invoice 4500 on the 8th with 2500.
    for (const auto& [nota, litros] : {std::pair{4321, 1000}, std::pair{4500, 2500}}) {
        cEntradaCombustivel l;
        l.Empresa = 1;
        l.Data = QDate(2024, 6, nota == 4321 ? 3 : 8);
        l.TipoCombustivel = QStringLiteral("G ");
        l.NumeroNota = QString::number(nota);
        l.CodigoFornecedor = 7;
        l.Ordem = 1;
        l.Item = 1;
        l.Quantidade = litros;
        // The raw value counts ten-thousandths, so 51000 is 5.10 and the first line is worth 5100.
        l.ValorLitro = kvt::Currency::fromRaw(51000);
        l.ValorEntrada = kvt::Currency(litros) * l.ValorLitro;
        l.NumeroTanque = 1;
        l.CST = QStringLiteral("060");
        ASSERT_TRUE(l.Incluir());
    }
    mov_entrada_combustiveis tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(texto(d, "txt_nota"), QStringLiteral("4500")) << "the last delivery shown";
    // The handler runs inside the F5 below, while the lookup is open, and must close it by
    // choosing a row; otherwise the key press would not return.
    ui.expectModal(QStringLiteral("consulta_movimento_entrada_combustivel"), [this](QDialog* c) {
        ScreenDriver l(c);
        auto* grade = l.get<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        EXPECT_EQ(l.focusedName(), QStringLiteral("txt_condicao"));
        // The lookup opens with the condition already set to the working date, which is later than
        // both deliveries.
        EXPECT_EQ(grade->rowCount(), 0) << "none from the working date on";
        EXPECT_EQ(l.get<QComboBox>(QStringLiteral("cbo_campo"))->currentText(), QStringLiteral("Data"));
        EXPECT_EQ(l.get<QLineEdit>(QStringLiteral("txt_condicao"))->text(), QStringLiteral("15/06/2024"));
        ui.expectMessage(QStringLiteral("Condição inválida."));
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("abc")).enter();
        // The date is a lower bound: from 01/06 on, both lines are found.
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("01/06/2024")).enter();
        ASSERT_EQ(grade->rowCount(), 2);
        EXPECT_EQ(grade->item(0, 3)->text(), QStringLiteral("DISTRIBUIDORA SOL"));
        // 1000 x 5.10 identifies the first row as the delivery of the 3rd, the older one; the
        // other would show 12.750,00.
        EXPECT_EQ(grade->item(0, 8)->text(), QStringLiteral("5.100,00"));
        EXPECT_EQ(l.focusedName(), QStringLiteral("MSFlexGrid1"));
        grade->setCurrentCell(0, 0);
        l.enter();
    });
    d.key(Qt::Key_F5);
    // The screen was on invoice 4500, so showing 4321 proves that the row chosen in the lookup was
    // loaded.
    EXPECT_EQ(texto(d, "txt_nota"), QStringLiteral("4321"));
    EXPECT_EQ(texto(d, "txtData"), QStringLiteral("03/06/2024"));
}

}  // namespace
