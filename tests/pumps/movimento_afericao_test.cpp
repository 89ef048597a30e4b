// The calibration, return and transfer entry played as a user plays it: the cash entry each record
// books, the stock a transfer moves, alterations that keep one entry, the re-posting, the LMC set
// that posts nothing, the companion program's request mode, and two tills posting at once.

#include "bombas_fixture.h"

#include "platform/db/conexao.h"
#include "pumps/movimento_afericao.h"
#include "pumps/telas_bombas.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoAfericao.h"
#include "records/cMovimentoCaixaPista.h"
#include "records/movimenta_registro.h"
#include "shell/kvt_programas.h"
#include "support/caixas_filhos.h"
#include "support/caixa_recusada.h"
#include "support/livros.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>

namespace {

using kvt::pumps::movimento_afericao;
using kvt::test::BombasTest;
using kvt::test::litros;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Drives the calibration screen through a ScreenDriver on the fixture's database, then reads the
// tables straight back to compare records, cash entries and tank stock. Setup registers the
// screens and gives two companies the integration row that postings look for; after that a test
// types records with digita, saves them, and compares caixa(), afericoes() and estoque(). Messages
// are queued with ui.expectMessage before the action that raises them, so that order matters in
// each test. The user name, the request text and the open connection are globals, set before the
// screen that should see them is built. A second till is played either by swapping gConexao in
// this process or by child processes running on the same database.
class MovimentoAfericao : public BombasTest {
protected:
    // The base setup has to run first, since the database and the file root used further down come
    // from it. The registry is emptied before registering, so screens left by an earlier test
    // don't stay beside the new ones.
    void SetUp() override
    {
        BombasTest::SetUp();
        kvt::shell::esvaziaRegistroTelas();
        kvt::pumps::registraTelasBombas();
        // The folder is given without a drive, while the files are written and read under C: plus
        // this same path. The request mode test later looks there for its return file.
        gDiretorioAplicativo = QStringLiteral("\\Varneto.Net\\Kvt\\");
        root.write(QStringLiteral("C:\\Varneto.Net\\Kvt\\leia-me.txt"), QByteArray());
        // Company 2 gets the integration too. When the re-posting test finds no entry for company
        // 2, a missing integration therefore can't be the cause.
        for (int empresa : {1, 2}) integracao(empresa);
    }
    // The registry outlives the test object, so it is emptied here for the tests that run next in
    // the same process.
    void TearDown() override { kvt::shell::esvaziaRegistroTelas(); }

    // Adds the row, found by its name, that lets a calibration be posted to the cash book; the
    // test without the integration deletes it and gets a message quoting this name. ASSERT_TRUE
    // leaves just this helper on failure, so SetUp itself would carry on.
    void integracao(int empresa)
    {
        cIntegracaoCaixa i;
        i.Empresa = empresa;
        i.Nome = QStringLiteral("AFERIÇÃO");
        i.NumeroContaDebito = QStringLiteral("111010001");
        i.NumeroContaCredito = QStringLiteral("311010001");
        i.CodigoLancamentoPadrao = 44;
        ASSERT_TRUE(i.Incluir());
    }
    // A record typed from Novo on: date (the first of the screen), period, island, nozzle, litres.
    static void digita(ScreenDriver& d, const char* bomba, const char* quantidade, bool transferencia = false,
                       const char* data = "15062024")
    {
        // Where Novo puts the focus decides what is typed. On the date, the date, period and
        // island are filled in; anywhere else those three are taken as already set and the typing
        // starts at the nozzle.
        d.click(QStringLiteral("cmd_novo"));
        if (d.focusedName() == u"txtData") {
            d.replace(QStringLiteral("txtData"), QString::fromLatin1(data));
            d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1")).choose(QStringLiteral("cboIlha"), QStringLiteral("1"));
        }
        // A click toggles the box, so this relies on it being clear beforehand. It comes before
        // the nozzle because a duplicate is refused on leaving the nozzle box, and a transfer and
        // a calibration of one nozzle count as different keys.
        if (transferencia) d.click(QStringLiteral("chk_transferencia"));
        d.choose(QStringLiteral("cbo_bomba"), QString::fromLatin1(bomba));
        // Enter leaves the litres box, after which the total box holds litres times price and the
        // record can be confirmed.
        d.replace(QStringLiteral("txtQuantidade"), QString::fromLatin1(quantidade)).enter();
    }
    // "value|complement|key|origin|type|typed date|typed time|altered date" of company 1's entries.
    QStringList caixa(int empresa = 1)
    {
        // One string per entry, in the order of the movement number, so an expected list checks
        // the number of entries and their content together. The key itself contains bars, as in
        // "AFERI|@|1|@|", so cutting a string at the bars gives the value and complement from the
        // left but not a fixed position for what follows the key.
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT Valor, Complemento, [Dados Interno], Origem, [Tipo do Movimento], "
                                                         "[Data da Digitacao], [Hora da Digitacao], [Data da Alteracao] "
                                                         "FROM MovimentoCaixaPista WHERE Empresa = ? ORDER BY [Numero do Movimento]"),
                                          {empresa});
        // An entry that was not altered has no alteration date: the null becomes an invalid date,
        // which prints as nothing, and the string ends in a bar. Amounts come out plain, with a
        // point and without padding, as in 117.98 or 30.
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toCurrency().toPlainString() + u'|' + rs.at(r, 1).toString() + u'|' + rs.at(r, 2).toString() + u'|' +
                       rs.at(r, 3).toString() + u'|' + rs.at(r, 4).toString() + u'|' + rs.at(r, 5).toDate().toString(Qt::ISODate) +
                       u'|' + rs.at(r, 6).toTime().toString() + u'|' + rs.at(r, 7).toDate().toString(Qt::ISODate);
        return out;
    }
    // Counts the rows of the whole table, whatever the company. The name is joined into the text
    // because a table name can't be passed as a bound parameter.
    int afericoes(const QString& tabela = QStringLiteral("Movimento_Afericao"))
    {
        return db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM [") + tabela + u']').toInt();
    }
};

// Follows one nozzle through a calibration, a refused duplicate and a transfer, to show that both
// kinds book a cash entry while the transfer alone lowers the stock.
TEST_F(MovimentoAfericao, ACalibrationBooksOneCashEntryAndATransferAlsoTakesTheStock)
{
    movimento_afericao t;
    ScreenDriver d(&t);
    kvt::test::expectAllHandlersWired(&t);
    digita(d, "1 - GASOLINA COMUM", "20");
    // 20 litres at 5,899 make 117,98.
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_valor_total"))->text(), QStringLiteral("117,98"));
    d.click(QStringLiteral("cmd_ok"));
    // The entry carries the typed litres, nozzle and period in its complement, then origin 4, type
    // 2 and the test clock's date and time. The closing bar with nothing after it says that the
    // entry has not been altered.
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("117.98|20,00 lts bc:1 - GASOLINA COMUM per:1|AFERI|@|1|@||4|2|2024-06-15|10:00:00|")});
    EXPECT_EQ(estoque("G "), litros("10000")) << "a calibration goes back to the tank";
    EXPECT_EQ(t.modo(), movimento_afericao::Incluindo) << "on to the next nozzle";
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_bomba")) << "the date, period and island stay";

    // The same key again: refused at the nozzle.
    ui.expectMessage(QStringLiteral("Já existe aferição cadastrada com este código."));
    // Moving the focus to the litres makes the nozzle box lose it, and that is when the duplicate
    // is looked up. Without this step the queued message would still be waiting.
    d.choose(QStringLiteral("cbo_bomba"), QStringLiteral("1 - GASOLINA COMUM")).focus(QStringLiteral("txtQuantidade"));
    // The refused nozzle is cleared from the box, so it can't be confirmed by a later Ok.
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_bomba"))->currentIndex(), -1);

    // A transfer of the same nozzle may stand beside it, and takes its litres off the stock.
    d.click(QStringLiteral("chk_transferencia")).choose(QStringLiteral("cbo_bomba"), QStringLiteral("1 - GASOLINA COMUM"));
    d.replace(QStringLiteral("txtQuantidade"), QStringLiteral("30")).enter();
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(afericoes(), 2);
    EXPECT_EQ(caixa().size(), 2);
    // The 20 litres calibrated left the stock at 10000, and the 30 transferred take it to 9970.
    EXPECT_EQ(estoque("G "), litros("9970"));
    // The shift's total is blank while a record is being inserted and comes back on Cancel. It
    // then reads 176,97, which is 30 times 5,899: the calibration's 117,98 is left out because the
    // record shown is a transfer.
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("lbl_total"))->text(), QString());
    d.click(QStringLiteral("cmd_cancelar"));
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("lbl_total"))->text(), QStringLiteral("176,97")) << "the shift's transfers";
}

// One screen goes through the three refusals in turn. Each step mends the value refused before it,
// or spoils another, so the message shown tells which check stopped the save.
TEST_F(MovimentoAfericao, ValuesOfZeroOrBelowAreRefused)
{
    movimento_afericao t;
    ScreenDriver d(&t);
    digita(d, "3 - OLEO DIESEL", "0");
    ui.expectMessage(QStringLiteral("Informe a quantidade."));
    d.click(QStringLiteral("cmd_ok"));
    // The litres go in before the total because the total is worked out from the litres. Typed the
    // other way round, the 0 would be replaced by the computed amount.
    d.replace(QStringLiteral("txtQuantidade"), QStringLiteral("10")).replace(QStringLiteral("txt_valor_total"), QStringLiteral("0"));
    ui.expectMessage(QStringLiteral("Informe o valor total."));
    d.click(QStringLiteral("cmd_ok"));
    // The total has not been put right since it was set to 0, yet the message expected is about
    // the litre price: the price is checked before the total.
    d.replace(QStringLiteral("txt_valor_litro"), QStringLiteral("0"));
    ui.expectMessage(QStringLiteral("Informe o valor do litro."));
    d.click(QStringLiteral("cmd_ok"));
    // Three attempts to save leave neither a record nor a cash entry, so a refusal stops the save
    // before anything is written.
    EXPECT_EQ(afericoes(), 0);
    EXPECT_TRUE(caixa().isEmpty());
}

// The total read as its box reads it: a text that is no amount is refused once with the text
// selected; one typed without its format ("30") is saved and posted as typed.
TEST_F(MovimentoAfericao, TheTotalIsReadOnceWhenF11IsPressedInItsBox)
{
    movimento_afericao t;
    ScreenDriver d(&t);
    digita(d, "3 - OLEO DIESEL", "10");
    kvt::test::RecusaNaCaixa(d, ui, QStringLiteral("txt_valor_total"), Qt::Key_F11, QStringLiteral("Informe o valor total."));
    EXPECT_EQ(afericoes(), 0);
    // The refusal left the box's text selected, so these keys replace it. If it weren't selected,
    // the new digits would join the refused text and the total would still be unreadable.
    d.typeHere(QStringLiteral("30"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(afericoes(), 1);
    ASSERT_EQ(caixa().size(), 1);
    // The 30 typed wins over 10 litres times the price, and the entry takes that amount just as
    // the record does.
    EXPECT_TRUE(caixa().first().startsWith(QStringLiteral("30|10,00 lts"))) << caixa().first().toStdString();
    EXPECT_EQ(db->AbreRecordset(QStringLiteral("SELECT [Valor Total] FROM Movimento_Afericao")).at(0, 0).toCurrency(),
              kvt::Currency(30));
}

// Takes one record from transfer to calibration and back, then deletes it. After each step the
// stock must match the record as it now stands, and a single cash entry must follow the record.
TEST_F(MovimentoAfericao, AnAlterationKeepsOneEntryWithTheOldTypedMomentAndMovesTheStockOfTransfers)
{
    {
        // The first screen lives in its own block and is gone before the clock moves, so the
        // alterations are made on a screen opened the next day.
        movimento_afericao t;
        ScreenDriver d(&t);
        digita(d, "1 - GASOLINA COMUM", "20", true);
        d.click(QStringLiteral("cmd_ok"));
        d.click(QStringLiteral("cmd_cancelar"));
    }
    EXPECT_EQ(estoque("G "), litros("9980"));
    // The later moment keeps the two dates of the entry apart: it was typed on the 15th at 10:00
    // and is altered on the 16th. With an unchanged clock, a typed date wrongly renewed would go
    // unnoticed.
    kvt::test::SetClock tarde(2024, 6, 16, 18, 30);
    movimento_afericao t;
    ScreenDriver d(&t);
    // Transfer altered to a calibration: the litres go back, nothing is taken.
    d.click(QStringLiteral("cmd_alterar"));
    d.click(QStringLiteral("chk_transferencia"));
    d.replace(QStringLiteral("txtQuantidade"), QStringLiteral("25")).enter();
    d.click(QStringLiteral("cmd_ok"));
    // The 20 litres of the old transfer return, 9980 + 20, and the 25 of the calibration take
    // nothing.
    EXPECT_EQ(estoque("G "), litros("10000"));
    // 25 litres at 5,899 are 147,475, rounded to 147.48. The typed date and time are the old ones,
    // and the last field now holds the day of the alteration.
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("147.48|25,00 lts bc:1 - GASOLINA COMUM per:1|AFERI|@|1|@||4|2|2024-06-15|10:00:00|2024-06-16")});
    // And back to a transfer: the new litres are taken.
    d.click(QStringLiteral("cmd_alterar")).click(QStringLiteral("chk_transferencia"));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(estoque("G "), litros("9975"));
    EXPECT_EQ(caixa().size(), 1);
    cMovimentoAfericao a;
    // The last argument asks for the transfer. It is part of the key, so a calibration of the same
    // nozzle, date and period would not be found here.
    ASSERT_TRUE(a.LocalizarCodigo(1, QDate(2024, 6, 15), 1, 1, true));
    cMovimentoCaixaPista e;
    EXPECT_TRUE(e.LocalizarCodigo(1, QDate(2024, 6, 15), a.NumeroMovimentoCaixaDebito)) << "the record names its entry";
    // Deleted: the entry withdrawn, the litres back.
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
    d.click(QStringLiteral("cmd_excluir"));
    EXPECT_EQ(estoque("G "), litros("10000"));
    EXPECT_TRUE(caixa().isEmpty());
    EXPECT_EQ(afericoes(), 0);
}

// Two tills at one transfer of 20 litres of diesel (beside a calibration of petrol): while this one shows it
// (a change to 30 typed, or a deletion asked), the other re-posts the company's calibrations (every
// entry renumbered), changes the transfer to 25 litres or deletes it. After a re-post this one's
// change or deletion goes through, withdrawing the entry the record names now; after a change or
// deletion it is refused in the system's words, and the record, the entries and the stock stay as
// the other left them.
TEST_F(MovimentoAfericao, ATransferChangedOrDeletedAtAnotherTillIsNeverWrittenBackFromTheScreen)
{
    // What the other till does while this one has the transfer on its screen.
    enum class La { Reposta, Altera, Exclui };
    // One combination of the other till's action and this one's. The three actions there and the
    // two here give the six rows below.
    struct Caso {
        const char* nome;
        La la;
        bool exclui;   // this one deletes (else changes the litres to 30)
    };
    const Caso casos[] = {{"re-posted there, changed here", La::Reposta, false}, {"re-posted there, deleted here", La::Reposta, true},
                          {"changed there, changed here", La::Altera, false},   {"changed there, deleted here", La::Altera, true},
                          {"deleted there, changed here", La::Exclui, false},   {"deleted there, deleted here", La::Exclui, true}};
    // A second connection to the same database stands for the other till, so its writes reach this
    // one through the tables and not through shared objects.
    auto outra = db.another();
    ASSERT_TRUE(outra);
    kvt::db::cConexao* principal = gConexao;
    // Reads the cash entry number stored in the transfer. No nozzle needs naming, because in this
    // test just one record is a transfer at a time.
    const auto numero = [this] {
        return db->ExecutaEscalar(QStringLiteral("SELECT [Numero do Movimento do Caixa Debito] FROM Movimento_Afericao"
                                                 " WHERE Transferencia = ?"), {true}).toInt();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database, so each starts from empty tables and full tanks. Zero rows
        // deleted is fine on the first turn, hence the check for zero or more.
        for (const char* t : {"Movimento_Afericao", "MovimentoCaixaPista"})
            ASSERT_GE(db->ExecutaSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t)), 0);
        ASSERT_GE(db->ExecutaSQL(QStringLiteral("UPDATE Combustivel SET Quantidade = 10000")), 0);
        movimento_afericao a;
        ScreenDriver da(&a);
        digita(da, "3 - OLEO DIESEL", "20", true);
        da.click(QStringLiteral("cmd_ok"));
        // The transfer box is still marked from the record just saved, so this click clears it and
        // the petrol record becomes a plain calibration.
        da.choose(QStringLiteral("cbo_bomba"), QStringLiteral("1 - GASOLINA COMUM")).click(QStringLiteral("chk_transferencia"));
        da.replace(QStringLiteral("txtQuantidade"), QStringLiteral("10")).enter();
        da.click(QStringLiteral("cmd_ok")).click(QStringLiteral("cmd_cancelar"));
        da.click(QStringLiteral("cmd_ultimo"));
        ASSERT_EQ(estoque("D "), litros("9980"));
        // Guards the premise: the last record has to be the diesel transfer. On the petrol
        // calibration the stock checks further down would prove nothing.
        ASSERT_TRUE(a.chk_transferencia->isChecked()) << "the transfer shown";
        const int antes = numero();
        // The change is typed before the other till acts, so the screen holds litres and an entry
        // number that are about to go out of date.
        if (!c.exclui) {
            da.click(QStringLiteral("cmd_alterar"));
            da.replace(QStringLiteral("txtQuantidade"), QStringLiteral("30")).enter();
        }
        {
            // The connection is swapped before the second screen is built, so that its reads and
            // writes go through the other till's connection. It is put back at the end of the
            // block, before the first screen is used again.
            gConexao = outra.get();
            movimento_afericao b;
            ScreenDriver db2(&b);
            if (c.la == La::Reposta) {
                ui.expectMessage(QStringLiteral("PROCESSAMENTO")).expectMessage(QStringLiteral("Processamento Concluído!"));
                db2.focus(QStringLiteral("cmd_novo")).key(Qt::Key_P, Qt::ControlModifier);
            } else if (c.la == La::Exclui) {
                ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
                db2.click(QStringLiteral("cmd_excluir"));
            } else {
                db2.click(QStringLiteral("cmd_alterar"));
                db2.replace(QStringLiteral("txtQuantidade"), QStringLiteral("25")).enter();
                db2.click(QStringLiteral("cmd_ok"));
            }
            gConexao = principal;
        }
        // What the other till left is recorded here and compared after the refusal. One set of
        // checks then serves both the change, which leaves 9975 litres, and the deletion, which
        // leaves 10000.
        const QStringList caixaLa = caixa();
        const kvt::Currency estoqueLa = estoque("D ");
        const int afericoesLa = afericoes();
        // If the re-posting had kept the old number, the case would pass without showing that the
        // screen uses the number the record has now.
        if (c.la == La::Reposta) ASSERT_NE(numero(), antes) << "the entry renumbered";
        // The other screen was driven in between, so a driver is built on the first one again
        // before its keys go on. The braces matter: with parentheses C++ would read the line as
        // the declaration of a reference named a.
        ScreenDriver{&a};
        // The question comes before the refusal, since the record is compared with the stored one
        // after the user has said yes. The messages are queued in that order.
        if (c.exclui) ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
        if (c.la != La::Reposta)
            ui.expectMessage(c.la == La::Exclui ? kvt::records::TextoRegistroExcluido() : kvt::records::TextoRegistroAlterado());
        da.click(c.exclui ? QStringLiteral("cmd_excluir") : QStringLiteral("cmd_ok"));
        if (c.la == La::Reposta) {
            EXPECT_EQ(afericoes(), c.exclui ? 1 : 2);
            EXPECT_EQ(caixa().size(), c.exclui ? 1 : 2) << "one entry for each record";
            // Changing gives back 20 litres and takes 30, from 9980 to 9970. Deleting gives back
            // the 20 and ends at 10000.
            EXPECT_EQ(estoque("D "), litros(c.exclui ? "10000" : "9970"));
        } else {
            EXPECT_EQ(afericoes(), afericoesLa);
            EXPECT_EQ(caixa(), caixaLa);
            EXPECT_EQ(estoque("D "), estoqueLa);
            // There is a stored record to show again just when the other till changed it; after a
            // deletion nothing is left to compare.
            if (c.la == La::Altera) EXPECT_EQ(a.txtQuantidade->text(), QStringLiteral("25,00")) << "the record as stored";
        }
        kvt::test::ConfereLivros(db.con());
    }
}

// Litres typed into the box and F11 pressed with the focus still in it: the record and its cash
// entry take the typed litres, as Tab and then F11 do, with or without a comma.
TEST_F(MovimentoAfericao, LitresTypedThenF11AreSavedAsWhenTheBoxWasLeftFirst)
{
    movimento_afericao t;
    ScreenDriver d(&t);
    digita(d, "1 - GASOLINA COMUM", "20");
    d.click(QStringLiteral("cmd_ok"));
    d.click(QStringLiteral("cmd_cancelar"));   // the next calibration proposed is not typed
    // The Tab path comes first and its entry serves as the model. The two F11 rounds must then
    // reproduce it to the last field, which works because the clock stands still between the
    // saves.
    d.key(Qt::Key_F3).replace(QStringLiteral("txtQuantidade"), QStringLiteral("30,00")).tab().key(Qt::Key_F11);
    const QStringList peloTab = caixa();
    ASSERT_EQ(peloTab.size(), 1);
    EXPECT_TRUE(peloTab.first().contains(QStringLiteral("|30,00 lts"))) << peloTab.first().toStdString();
    for (const char* digitado : {"30,00", "30"}) {
        SCOPED_TRACE(digitado);
        d.key(Qt::Key_F3).replace(QStringLiteral("txtQuantidade"), QStringLiteral("20")).tab().key(Qt::Key_F11);
        // The entry has to differ from the model before each round. Otherwise an F11 that saved
        // nothing would still leave the expected entry in place and pass.
        ASSERT_NE(caixa(), peloTab);
        d.key(Qt::Key_F3).replace(QStringLiteral("txtQuantidade"), QString::fromLatin1(digitado)).key(Qt::Key_F11);
        // Back to browsing means the alteration was really saved and closed, and not left waiting
        // in the box.
        EXPECT_EQ(t.modo(), movimento_afericao::Navegando);
        EXPECT_EQ(caixa(), peloTab);
        cMovimentoAfericao a;
        ASSERT_TRUE(a.LocalizarCodigo(1, QDate(2024, 6, 15), 1, 1, false));
        EXPECT_EQ(a.Quantidade, litros("30"));
    }
}

// A missing integration row stops the posting but not the record: the user gets two messages, and
// the stock still gives up the 20 litres of the transfer.
TEST_F(MovimentoAfericao, WithoutTheIntegrationTheRecordIsSavedWithNoEntry)
{
    db->ExecutaSQL(QStringLiteral("DELETE FROM Integracao_Caixa WHERE Empresa = 1"));
    movimento_afericao t;
    ScreenDriver d(&t);
    digita(d, "1 - GASOLINA COMUM", "20", true);
    ui.expectMessage(QStringLiteral("Não existe a integração=AFERIÇÃO.")).expectMessage(QStringLiteral("Não foi possível integrar com o Caixa!"));
    d.click(QStringLiteral("cmd_ok"));
    cMovimentoAfericao a;
    ASSERT_TRUE(a.LocalizarCodigo(1, QDate(2024, 6, 15), 1, 1, true));
    // Zero is what the record holds when it has no cash entry to name.
    EXPECT_EQ(a.NumeroMovimentoCaixaDebito, 0);
    EXPECT_EQ(estoque("G "), litros("9980"));
    EXPECT_TRUE(caixa().isEmpty());
}

TEST_F(MovimentoAfericao, TheLmcUserPostsNothingAndCopiesTheCashSet)
{
    {
        // The cash set is filled by an ordinary user, and that screen is closed before the user
        // name changes. The screen built afterwards is the one that works on the LMC table.
        movimento_afericao t;
        ScreenDriver d(&t);
        digita(d, "1 - GASOLINA COMUM", "20");
        d.click(QStringLiteral("cmd_ok"));
    }
    EXPECT_EQ(afericoes(), 1);
    gNomeUsuario = QStringLiteral("L.M.C.");
    movimento_afericao t;
    ScreenDriver d(&t);
    EXPECT_EQ(t.tabela(), QStringLiteral("Movimento_Afericao_LMC"));
    ui.expectMessage(QStringLiteral("Está com a aferição de combustível transferida para o L.M.C."));
    d.click(QStringLiteral("cmd_transfere_dados_lmc"));
    EXPECT_EQ(afericoes(QStringLiteral("Movimento_Afericao_LMC")), 1);
    EXPECT_FALSE(d.control(QStringLiteral("cmd_alterar"))->isEnabled()) << "no LMC volume: the book is not open";
    // A different nozzle from the copied one, as nozzle 1 of that date and period is already in
    // the LMC table and would be refused as a duplicate.
    digita(d, "2 - GASOLINA COMUM", "5");
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(afericoes(QStringLiteral("Movimento_Afericao_LMC")), 2);
    EXPECT_EQ(caixa().size(), 1) << "only the cash set's entry";
}

TEST_F(MovimentoAfericao, RepostingGivesEachCalibrationOfTheCompanyOneEntry)
{
    {
        movimento_afericao t;
        ScreenDriver d(&t);
        digita(d, "1 - GASOLINA COMUM", "20");
        d.click(QStringLiteral("cmd_ok"));
        d.choose(QStringLiteral("cbo_bomba"), QStringLiteral("3 - OLEO DIESEL"));
        d.replace(QStringLiteral("txtQuantidade"), QStringLiteral("10")).enter();
        d.click(QStringLiteral("cmd_ok")).click(QStringLiteral("cmd_cancelar"));
    }
    // Written through the record class and not typed on a screen, so company 2 has a calibration
    // without a cash entry. If the re-posting reached beyond the current company, an entry would
    // appear for it.
    cMovimentoAfericao outra;
    outra.Empresa = 2;
    outra.Data = QDate(2024, 6, 15);
    outra.Periodo = 1;
    outra.CodigoBomba = 1;
    outra.Quantidade = litros("5");
    outra.ValorTotal = litros("29");
    outra.PrecoVenda = litros("5.8");
    ASSERT_TRUE(outra.Incluir());
    movimento_afericao t;
    ScreenDriver d(&t);
    // The second pass starts from entries made by the first. Adding without withdrawing the old
    // ones would leave four entries in place of two.
    for (int vez = 0; vez < 2; ++vez) {
        ui.expectMessage(QStringLiteral("PROCESSAMENTO")).expectMessage(QStringLiteral("Processamento Concluído!"));
        d.focus(QStringLiteral("cmd_novo")).key(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(caixa().size(), 2) << "one entry each, after pass " << vez;
        EXPECT_TRUE(caixa(2).isEmpty()) << "another company's calibrations are not posted";
        // The new entry keeps the date and time at which the calibration was typed, and the
        // re-posting itself shows just in the alteration date.
        EXPECT_TRUE(caixa().first().endsWith(u"|2024-06-15|10:00:00|2024-06-15")) << caixa().first().toStdString();
    }
}

// Another workstation changes a calibration while the re-posting walks the company's records,
// after the walk read it: the re-posting posts the value stored at its turn and keeps that change.
kvt::db::cConexao* gOutraEstacao = nullptr;
// The transaction state at the previous call. The probe is told merely whether a transaction is
// open, so its end is recognised by comparing with this.
bool gEmTransacao = false;
// Makes the outside change happen once. It is also what the test checks to be sure that the change
// took place.
bool gAlterada = false;
// Called back around statements with the transaction state alone, so what it needs to remember is
// kept in the globals above. It waits for the first transaction to end, which comes between two
// calibrations of the re-posting, and changes nozzle 3 at that moment.
void alteraNaOutraEstacao(bool emTransacao)
{
    const bool confirmou = gEmTransacao && !emTransacao;
    gEmTransacao = emTransacao;
    if (!confirmou || gAlterada || !gOutraEstacao) return;
    // Set before the UPDATE, so that if this statement calls the probe as well, the nested call
    // returns at once.
    gAlterada = true;
    gOutraEstacao->ExecutaSQL(QStringLiteral("UPDATE Movimento_Afericao SET [Valor Total] = 99 WHERE Empresa = 1 AND [Codigo da Bomba] = 3"));
}

TEST_F(MovimentoAfericao, RepostingPostsEachCalibrationAsStoredAtItsTurn)
{
    movimento_afericao t;
    ScreenDriver d(&t);
    digita(d, "1 - GASOLINA COMUM", "20");
    d.click(QStringLiteral("cmd_ok"));
    d.choose(QStringLiteral("cbo_bomba"), QStringLiteral("3 - OLEO DIESEL"));
    d.replace(QStringLiteral("txtQuantidade"), QStringLiteral("10")).enter();
    d.click(QStringLiteral("cmd_ok")).click(QStringLiteral("cmd_cancelar"));
    auto outra = db.another();
    gOutraEstacao = outra.get();
    // Globals keep their values from one test to the next, so they are put back before the probe
    // is installed.
    gEmTransacao = gAlterada = false;
    // Installed after both calibrations are saved, because a transaction ended by one of those
    // saves would set off the change too early.
    kvt::db::cConexao::setStatementProbe(alteraNaOutraEstacao);
    ui.expectMessage(QStringLiteral("PROCESSAMENTO")).expectMessage(QStringLiteral("Processamento Concluído!"));
    d.focus(QStringLiteral("cmd_novo")).key(Qt::Key_P, Qt::ControlModifier);
    // Taken away before the checks run their own statements. The pointer is cleared as well, since
    // the connection behind it belongs to this test and ends with it.
    kvt::db::cConexao::setStatementProbe(nullptr);
    gOutraEstacao = nullptr;
    ASSERT_TRUE(gAlterada);
    // The record must still say 99. Had the re-posting written back the copy it read at the start
    // of its walk, the other workstation's change would be lost here.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT [Valor Total] FROM Movimento_Afericao WHERE Empresa = 1 AND [Codigo da Bomba] = 3"))
                  .toCurrency(),
              kvt::Currency(99));
    const QStringList c = caixa();
    ASSERT_EQ(c.size(), 2) << c.join(u'\n').toStdString();
    // The diesel entry is picked by its key, and its first field is the value: the amount stored
    // at its turn, not the one typed on the screen.
    EXPECT_EQ(c.filter(QStringLiteral("AFERI|@|3|@|")).value(0).section(u'|', 0, 0), QStringLiteral("99")) << c.join(u'\n').toStdString();
}

TEST_F(MovimentoAfericao, TheRequestModeInsertsAltersAndDeletesOneShiftsCalibration)
{
    const QString retorno = QStringLiteral("C:\\Varneto.Net\\Kvt\\Retorno_VB6_Fim.INI");
    // The request is a row of fields parted by "|@|", read when the screen opens. Its 2, 3 and 9
    // come back in the entry as the period, the type and the origin, where a calibration typed
    // without a request has origin 4 and type 2.
    gString = QStringLiteral("CaixaPista|@|Incluir|@|15/06/2024|@|2|@|3|@|1|@|9|@|4|@|");
    {
        movimento_afericao t;
        ScreenDriver d(&t);
        // The request already fixes the date, so the box is closed to typing and the focus starts
        // at the nozzle.
        EXPECT_FALSE(d.control(QStringLiteral("txtData"))->isEnabled());
        EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_bomba"));
        d.choose(QStringLiteral("cbo_bomba"), QStringLiteral("1 - GASOLINA COMUM"));
        d.replace(QStringLiteral("txtQuantidade"), QStringLiteral("20")).enter();
        d.click(QStringLiteral("cmd_ok"));
        EXPECT_TRUE(t.isVisible()) << "an insertion stays for another nozzle";
        EXPECT_EQ(caixa(), QStringList{QStringLiteral("117.98|20,00 lts bc:1 - GASOLINA COMUM per:2|AFERI|@|1|@||9|3|2024-06-15|10:00:00|")});
        // Cancelling ends an insertion request: the window closes and the return file is written
        // for the calling program.
        d.click(QStringLiteral("cmd_cancelar"));
        EXPECT_FALSE(t.isVisible());
    }
    EXPECT_TRUE(QString::fromLatin1(root.read(retorno)).startsWith(QStringLiteral("[Outras]\r\ngString=")));
    // Removed between requests, so that a file left by an earlier one can't satisfy the last check
    // of this test.
    QFile::remove(root.local(retorno));

    gString = QStringLiteral("CaixaPista|@|Alterar|@|15/06/2024|@|2|@|3|@|1|@|9|@|1|@|4|@|");
    {
        movimento_afericao t;
        ScreenDriver d(&t);
        // The request finds the record and opens it for alteration, with no button clicked. 10
        // litres at 5,899 then give the 58.99 checked below.
        EXPECT_EQ(t.modo(), movimento_afericao::Alterando);
        d.replace(QStringLiteral("txtQuantidade"), QStringLiteral("10")).enter();
        d.click(QStringLiteral("cmd_ok"));
        EXPECT_FALSE(t.isVisible()) << "the end of an alteration closes";
    }
    EXPECT_EQ(caixa().size(), 1);
    EXPECT_TRUE(caixa().first().startsWith(u"58.99|"));
    QFile::remove(root.local(retorno));

    gString = QStringLiteral("CaixaPista|@|Excluir|@|15/06/2024|@|2|@|3|@|1|@|9|@|1|@|4|@|");
    // Queued before the screen exists, because a deletion request asks its question while the
    // screen opens, with no click to wait for.
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
    {
        movimento_afericao t;
        ScreenDriver d(&t);
        EXPECT_FALSE(t.isVisible());
    }
    EXPECT_EQ(afericoes(), 0);
    EXPECT_TRUE(caixa().isEmpty());
    EXPECT_TRUE(QFile::exists(root.local(retorno)));
}

// Shared by the child that types and the parent that counts, so both work from the same number of
// days.
constexpr int kDiasPorCaixa = 4;   // each day: a calibration and a transfer of every nozzle

// One till's calibrations, typed on the screen: its own period of each day, on the database the
// parent test names.
TEST(AfericaoConcorrente, CaixaFilho)
{
    // The test runner also starts this test in an ordinary run, where there is no till number, and
    // it must then do nothing. A child process gets its number from the parent.
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    // This test has no BombasTest fixture, so the environment object connects to the parent's
    // database and fixes the clock. The folder and its file are then set as the other tests' setup
    // does.
    kvt::test::AmbienteCaixaFilho caixaFilho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(caixaFilho.conectado()) << caixaFilho.erro.toStdString();
    caixaFilho.entraNoCaixa(caixa);
    caixaFilho.root.write(QStringLiteral("C:\\Varneto.Net\\Kvt\\leia-me.txt"), QByteArray());
    gDiretorioAplicativo = QStringLiteral("\\Varneto.Net\\Kvt\\");
    // The screen opened anew for each day's calibrations.
    for (int dia = 1; dia <= kDiasPorCaixa; ++dia) {
        movimento_afericao t;
        ScreenDriver d(&t);
        {
            d.click(QStringLiteral("cmd_novo"));
            ASSERT_EQ(d.focusedName(), QStringLiteral("txtData"));
            d.replace(QStringLiteral("txtData"), QDate(2024, 6, dia).toString(QStringLiteral("ddMMyyyy")));
            // The till's number is its period, so two tills never type the same key. What they do
            // contend for is the numbering of the day's cash entries and the stock of the tanks.
            d.choose(QStringLiteral("cbo_periodo"), QString::number(caixa)).choose(QStringLiteral("cboIlha"), QStringLiteral("1"));
            for (const char* bomba : {"1 - GASOLINA COMUM", "2 - GASOLINA COMUM", "3 - OLEO DIESEL"})
                for (bool transferencia : {false, true}) {
                    // The box keeps its state from the record before, so it is clicked just when
                    // it differs from what is wanted.
                    if (d.get<QCheckBox>(QStringLiteral("chk_transferencia"))->isChecked() != transferencia)
                        d.click(QStringLiteral("chk_transferencia"));
                    d.choose(QStringLiteral("cbo_bomba"), QString::fromLatin1(bomba));
                    d.replace(QStringLiteral("txtQuantidade"), QStringLiteral("10")).enter();
                    d.click(QStringLiteral("cmd_ok"));
                }
            d.click(QStringLiteral("cmd_cancelar")).click(QStringLiteral("cmd_sair"));
        }
    }
}

TEST_F(MovimentoAfericao, TwoTillsPostingCalibrationsAtOnceLoseNothing)
{
    // The children need a name they can open on their own: the database on a PostgreSQL server,
    // the file otherwise.
    const QString banco = kvt::test::onPostgres() ? db.settings().database : db.settings().file;
    kvt::test::rodaCaixasFilhos(QStringLiteral("AfericaoConcorrente.CaixaFilho"), banco);
    // Two tills, four days and six records a day, from three nozzles with a calibration and a
    // transfer each: 48.
    const int registros = 2 * kDiasPorCaixa * 6;
    EXPECT_EQ(afericoes(), registros);
    // Every record with an entry of its own, under a number no other entry of the day has.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Origem = 4")).toInt(), registros);
    // If two tills had taken the same number on one day, the pair would count once and the result
    // would fall below 48.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Data, [Numero do Movimento] FROM "
                                                "MovimentoCaixaPista) n"))
                  .toInt(),
              registros);
    // Ties the records to their entries through the stored number. A record that named no entry
    // would be missing from the join and bring the count below 48.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Afericao a JOIN MovimentoCaixaPista m ON "
                                                "m.Empresa = a.Empresa AND m.Data = a.Data AND "
                                                "m.[Numero do Movimento] = a.[Numero do Movimento do Caixa Credito]"))
                  .toInt(),
              registros);
    // Only the transfers leave the tanks: 10 litres per nozzle, day and till.
    EXPECT_EQ(estoque("G "), litros("10000") - litros("10") * 2 * 2 * kDiasPorCaixa);
    // Petrol has two nozzles, so it loses 10 × 2 × 2 × 4 = 160 litres and stands at 9840. Diesel
    // has one, loses 80 and stands at 9920. An update lost between the tills would leave more than
    // that.
    EXPECT_EQ(estoque("D "), litros("10000") - litros("10") * 2 * kDiasPorCaixa);
}

}  // namespace
