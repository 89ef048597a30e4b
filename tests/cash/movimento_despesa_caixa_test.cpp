// The cash-expense screen played as the cashier plays it: expenses typed and posted to the
// forecourt ledger and the settled payables in one transaction, the shared numbering checked again
// at Ok, changes and deletions, the account checks, the hidden re-posting run twice, the
// island-cash calls and a save cut inside its transaction.

#include "falta_caixa_fixture.h"

#include "../devices/child_process.h"
#include "cash/movimento_despesa_caixa.h"
#include "cash/movimento_falta_caixa.h"
#include "platform/clock.h"
#include "records/cContasPagar.h"
#include "records/cMovimentoDespesaCaixa.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/caixas_filhos.h"
#include "support/duas_estacoes.h"
#include "support/entre_turnos.h"
#include "support/livros.h"
#include "support/portao_filhos.h"
#include "support/livros.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

using kvt::cash::movimento_despesa_caixa;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// An expense typed from Novo on with Enter; the focus is left in the complement.
void digita(ScreenDriver& d, const char* fornecedor, const char* valor, const char* conta, const char* complemento,
            bool primeira = true)
{
    // Starts a new expense and walks the boxes with Enter. The focus checks along the way show
    // that each value lands in the box it is meant for. The number the screen proposes is left
    // alone, and nothing is saved here: the caller presses F11 or Ok.
    d.click(QStringLiteral("cmd_novo"));
    // A following expense passes false, because the screen keeps date, shift, kind and island
    // after a save and puts the focus straight on the supplier. The helper then has no header to
    // type.
    if (primeira) {
        EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_movimento"));
        EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_movimento"))->text(), QStringLiteral("15/06/2024"))
            << "the working date offered";
        // The offered 15/06/2024 is replaced by 14/06/2024 so that the typing date and the
        // movement date differ. A stored row then starts "1|15/06|14/06", and a swap of the two
        // columns would show.
        d.replace(QStringLiteral("msk_data_movimento"), QStringLiteral("14062024")).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo"));
        d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("2")).enter();
        d.choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("1 Caixa de combustíveis")).enter();
        d.choose(QStringLiteral("cboIlha"), QStringLiteral("1")).enter();
    }
    EXPECT_EQ(d.focusedName(), QStringLiteral("dtcbo_fornecedor"));
    // Supplier, amount, account and complement go through fromLatin1, which turns each byte into
    // one character. The callers pass plain ASCII only; accented text in these arguments would
    // need fromUtf8.
    d.choose(QStringLiteral("dtcbo_fornecedor"), QString::fromLatin1(fornecedor)).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor"));
    // Enter after the amount leads to the document box, so an expense typed through this helper
    // carries the document "NF 10". The ledger and settlement rows expected below repeat it.
    d.typeHere(QString::fromLatin1(valor)).enter().typeHere(QStringLiteral("NF 10"));
    // A null account leaves the box as it stands. A given one is chosen after the supplier,
    // because the supplier's last expense can fill the account in and would otherwise win.
    if (conta) d.choose(QStringLiteral("cbo_conta"), QString::fromLatin1(conta));
    // Replaces instead of typing, since the box may already hold the complement proposed from the
    // supplier's last expense, and typed text would be mixed with it.
    d.replace(QStringLiteral("txt_complemento"), QString::fromLatin1(complemento));
}

// Fixture for the expense tests. A test drives the screen, then compares three tables: the
// expenses through despesas(), the forecourt ledger through pista() and the settled payables
// through baixas(). One save has to show up consistently in all three, and a refused one in none.
class MovimentoDespesaCaixa : public kvt::test::FaltaCaixaTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first and the ini file is written after it, before a test builds
        // its screen, so these settings are already on disk when the screen opens.
        FaltaCaixaTest::SetUp();
        root.write(gArquivoIni, "[CUPOM FISCAL]\r\nTipo de Venda=CUPOM FISCAL\r\nECF Instalada=SIM\r\n"
                                "[LOCAL]\r\nDiretorio Aplicativo=\\Varneto.Net\\\r\n");
    }
    // "number|typed|date|period|island|kind|supplier|amount|document|account|complement|ledger account|ledger|ledger".
    QStringList despesas()
    {
        // The format string has one letter for each of the fourteen columns: d prints day and
        // month, $ a plain decimal with a point, s the value as text. A column added to the query
        // needs its letter at the same place. Ordering by Registro makes value(0) the lowest
        // number.
        return linhas(QStringLiteral("SELECT Registro, [Data da Digitacao], [Data do Movimento], Periodo, [Numero da Ilha],"
                                     " [Tipo do Movimento], [Codigo do Fornecedor], Valor, [Numero do Documento], [Codigo da Conta],"
                                     " Complemento, [Conta Contabil], [Numero do Movimento do Caixa],"
                                     " [Numero do Movimento do Caixa Pista] FROM Movimento_Despesa_Caixa WHERE Empresa = 1"
                                     " ORDER BY Registro"),
                      "sddssss$ssssss");
    }
    // Stores an expense through its record class, without the screen, so it gets neither a ledger
    // entry nor a settlement. The re-posting tests need such rows to start from.
    void despesa(int registro, const QDate& data, int valor, int caixa = 0)
    {
        cMovimentoDespesaCaixa m;
        m.Empresa = 1;
        m.Registro = registro;
        m.DataDigitacao = data;
        m.DataMovimento = data;
        m.Periodo = 1;
        m.NumeroIlha = 1;
        m.TipoMovimento = 1;
        m.CodigoFornecedor = 61;
        m.Valor = kvt::Currency(valor);
        m.CodigoConta = 8;
        m.Complemento = QStringLiteral("PAO");
        // Both ledger columns get the same number, as they do after a save from the screen. The
        // default 0 marks an expense that has no entry yet.
        m.NumeroMovimentoCaixa = m.NumeroMovimentoCaixaPista = caixa;
        // A failed ASSERT leaves only this helper, not the test that called it. It also requires
        // the function to return void.
        ASSERT_TRUE(m.Incluir());
    }
};

TEST_F(MovimentoDespesaCaixa, AnExpenseOfAMillionIsPostedAndSettledUnderItsOwnNumber)
{
    movimento_despesa_caixa tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Movimento de Despesas do Caixa"));
    digita(d, "COMPANHIA DE ENERGIA", "1234567,89", "ENERGIA ELETRICA", "ENERGIA");
    d.key(Qt::Key_F11);
    // The typed "1234567,89" reaches the table as 1234567.89. The row then reads shift 2, island
    // 1, kind 1, supplier 60, account 7, the supplier's ledger account, and ledger entry 1 in both
    // of the last columns.
    EXPECT_EQ(despesas(), QStringList{QStringLiteral("1|15/06|14/06|2|1|1|60|1234567.89|NF 10|7|ENERGIA|211010005|1|1")});
    // A supplier with a 9-character ledger account is debited on it.
    EXPECT_EQ(pista(), QStringList{QStringLiteral("14/06|1|1234567.89|NF 10|34|ENERGIA TM:1 P:2|211010005|111010001|2|3|2|1|"
                                                  "DESPC|@|1|@||0")});
    // The settlement takes the expense's own number, here 1. Its last field is the origin: 2 for
    // an expense, where a shortage writes 3 and a voucher 4.
    EXPECT_EQ(baixas(), QStringList{QStringLiteral("1|60|COMPANHIA DE ENERGIA|14/06|1234567.89|1234567.89|NF 10|7|ENERGIA|1|2")});
    // After a save the screen goes back to browsing and shows the stored expense, with the amount
    // reformatted. As it is the only expense, the total is the same figure.
    EXPECT_EQ(texto(d, "txt_valor"), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("lbl_total"))->text(), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    // The next expense keeps the date, shift, kind and island; the supplier's last expense is
    // proposed. Another supplier's account needs two answers.
    ui.expectMessage(QStringLiteral("A conta correta para este fornecedor é.: \"LANCHES\"."), ui::vbNo)
        .expectMessage(QStringLiteral("Tem certeza que este lançamento é da conta.: \"MATERIAL\"."), ui::vbYes);
    // The two answers are queued before typing because the questions come up while the expense is
    // being entered or saved. No to "LANCHES" keeps the account that was chosen, and Yes to
    // "MATERIAL" confirms it, so account 9 is stored.
    digita(d, "PADARIA", "12", "MATERIAL", "CAFE", false);
    EXPECT_EQ(texto(d, "msk_data_movimento"), QStringLiteral("14/06/2024"));
    d.key(Qt::Key_F11);
    // value(1) gives an empty string when the second row is missing, so the test fails with a
    // readable comparison where at(1) would run past the end of the list.
    EXPECT_EQ(despesas().value(1), QStringLiteral("2|15/06|14/06|2|1|1|61|12|NF 10|9|CAFE|2110|2|2"));
    // Not a 9-character account: the integration's debit account.
    EXPECT_TRUE(pista().value(1).contains(QStringLiteral("|CAFE TM:1 P:2|411010003|111010001|"))) << pista().value(1).toStdString();
}

TEST_F(MovimentoDespesaCaixa, ANumberTakenMeanwhileIsRefusedAtOkAndNothingIsWritten)
{
    movimento_despesa_caixa tela;
    ScreenDriver d(&tela);
    digita(d, "COMPANHIA DE ENERGIA", "10", "ENERGIA ELETRICA", "LUZ");
    // The number shown is an offer and reserves nothing. Another workstation can take it at any
    // time until the save, which is why the save has to check it again.
    EXPECT_EQ(texto(d, "txt_registro"), QStringLiteral("1"));
    // Another workstation's payable takes the proposed number.
    cContasPagar p;
    p.Empresa = 1;
    p.Registro = 1;
    p.CodigoFornecedor = 60;
    p.DataEmissao = QDate(2024, 6, 10);
    p.Valor = kvt::Currency(99);
    ASSERT_TRUE(p.Incluir());
    // The payable was stored by its record class alone, so the posting its own screen would have
    // made is supplied here. The forecourt ledger stays empty, as the check further down confirms.
    kvt::test::LancaOrigensSemLancamento(*gConexao);
    ui.expectMessage(QStringLiteral("Já existe registro de contas à pagar cadastrado com este número.\n\nMude o número informado."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Duplicidade de Registro!"));
    // The three empty tables show that the refusal comes with nothing left behind: no expense
    // without a settlement and no ledger entry without an expense.
    EXPECT_EQ(despesas(), QStringList{});
    EXPECT_EQ(pista(), QStringList{});
    EXPECT_EQ(baixas(), QStringList{});
    // Leaving the number field tells it at once.
    ui.expectMessage(QStringLiteral("Já existe registro de contas à pagar cadastrado com este número."));
    // Tabbing out of the number runs the same check early, with a shorter message, and the focus
    // comes back to the number so that it can be corrected.
    d.focus(QStringLiteral("txt_registro")).tab();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_registro"));
    // Only the number is changed to 2 before F11. The save succeeds with everything else as first
    // typed, so the earlier refusal did not clear the form.
    d.replace(QStringLiteral("txt_registro"), QStringLiteral("2")).key(Qt::Key_F11);
    EXPECT_EQ(despesas().size(), 1);
}

TEST_F(MovimentoDespesaCaixa, AMissingIntegrationStillSavesTheExpenseWithoutALedgerEntry)
{
    // The row is deleted before the screen is built, so the integration is missing for the whole
    // life of the screen.
    db->ExecutaSQL(QStringLiteral("DELETE FROM Integracao_Caixa WHERE Nome = 'DESPESA CAIXA'"));
    movimento_despesa_caixa tela;
    ScreenDriver d(&tela);
    digita(d, "COMPANHIA DE ENERGIA", "10", "ENERGIA ELETRICA", "LUZ");
    ui.expectMessage(QStringLiteral("Não existe a integração=DESPESA CAIXA."))
        .expectMessage(QStringLiteral("Não foi possível integrar com o Caixa!"));
    d.key(Qt::Key_F11);
    // The ledger numbers stay 0|0 because nothing was posted, yet the ledger account is still
    // filled: it comes from the supplier and not from the integration. The shortage screen, in
    // contrast, refuses its save when its integration is missing.
    EXPECT_EQ(despesas(), QStringList{QStringLiteral("1|15/06|14/06|2|1|1|60|10|NF 10|7|LUZ|211010005|0|0")});
    EXPECT_EQ(pista(), QStringList{});
    EXPECT_EQ(baixas().size(), 1);
}

TEST_F(MovimentoDespesaCaixa, AChangeReplacesTheEntryAndTheSettlementAndADeletionRemovesAllThree)
{
    movimento_despesa_caixa tela;
    ScreenDriver d(&tela);
    digita(d, "COMPANHIA DE ENERGIA", "10", "ENERGIA ELETRICA", "LUZ");
    d.key(Qt::Key_F11);
    // The test clock moves one hour, 3600 * 1000 ms, from 10:00 to 11:00. Without the gap the
    // typing time and the change time would be equal and could not be told apart.
    kvt::clock::advance(3600 * 1000);
    d.click(QStringLiteral("cmd_alterar"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("dtcbo_fornecedor"));
    d.replace(QStringLiteral("txt_valor"), QStringLiteral("25,5"));
    // Moving to the complement makes the amount box lose the focus before F11, so the save is
    // tried after the amount has been left, not from inside its box.
    d.focus(QStringLiteral("txt_complemento")).key(Qt::Key_F11);
    // The ledger number is 1 again. The old entry is withdrawn before the new one is numbered, so
    // a lone entry of that day gets its own number back.
    EXPECT_EQ(despesas(), QStringList{QStringLiteral("1|15/06|14/06|2|1|1|60|25.5|NF 10|7|LUZ|211010005|1|1")});
    EXPECT_EQ(pista().size(), 1);
    EXPECT_TRUE(pista().value(0).startsWith(QStringLiteral("14/06|1|25.5|")));
    const auto rs = db->AbreRecordset(QStringLiteral("SELECT [Hora da Digitacao], [Hora da Alteracao] FROM MovimentoCaixaPista"));
    EXPECT_EQ(rs.at(0, 0).toTime(), QTime(10, 0)) << "the replaced entry's typing time";
    EXPECT_EQ(rs.at(0, 1).toTime(), QTime(11, 0));
    EXPECT_EQ(baixas(), QStringList{QStringLiteral("1|60|COMPANHIA DE ENERGIA|14/06|25.5|25.5|NF 10|7|LUZ|1|2")});
    // The change audited in two rows: the expense as it was, its amount a plain number, and as saved.
    const QStringList trilha = auditoria(QStringLiteral("movimento_despesa_caixa"));
    // The filter keeps only the "De" and "Para" rows and drops whatever else the screen audited,
    // such as the first save. The old amount appears as 10 and the new one as 25,50.
    EXPECT_EQ(trilha.filter(QRegularExpression(QStringLiteral("^10\\|(De|Para):"))),
              (QStringList{QStringLiteral("10|De: Dt:14/06/2024 Per:2 N.Reg:1 Vlr:10 Cod.Forn:60"),
                           QStringLiteral("10|Para: Dt:14/06/2024 Per:2 N.Reg:1 Vlr:25,50 Cod.Forn:60")}));
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
    // F4 asks first, and the queued Yes lets it go on. Expense, ledger entry and settlement must
    // all disappear, since either of the last two left alone would name an expense that no longer
    // exists.
    d.key(Qt::Key_F4);
    EXPECT_EQ(despesas(), QStringList{});
    EXPECT_EQ(pista(), QStringList{});
    EXPECT_EQ(baixas(), QStringList{});
}

// Two workstations at one expense of 10,00: while this one shows it (a change typed, or a deletion
// asked), the other changes its amount or deletes it. This one's change or deletion is refused in
// the system's words, the stored expense shown, and the expense, its entry and its settlement stay
// as the other left them.
TEST_F(MovimentoDespesaCaixa, AnExpenseChangedOrDeletedAtAnotherStationIsNeverWrittenBackFromTheScreen)
{
    // Opens a second connection to the same database to play the other workstation. It is checked
    // before it is dereferenced below and has to live until the scenario has finished.
    auto outra = db.another();
    ASSERT_TRUE(outra);
    // The shared scenario is given the table name, a reader for its rows, a step that stores one
    // expense of 10, and the names of the amount and complement boxes it may type in.
    kvt::test::ConfereDuasTelas(DuasTelasDoCaixa<movimento_despesa_caixa>(
                                    "Movimento_Despesa_Caixa", [this] { return despesas(); },
                                    [](ScreenDriver& d) {
                                        digita(d, "COMPANHIA DE ENERGIA", "10", "ENERGIA ELETRICA", "LUZ");
                                        d.key(Qt::Key_F11);
                                    },
                                    "txt_valor", "txt_complemento"),
                                *outra, ui);
}

TEST_F(MovimentoDespesaCaixa, TheFourthShiftAsksForAKindOtherThanOilAndSundries)
{
    movimento_despesa_caixa tela;
    ScreenDriver d(&tela);
    digita(d, "COMPANHIA DE ENERGIA", "10", "ENERGIA ELETRICA", "LUZ");
    // The helper enters shift 2, so the fourth shift is chosen afterwards, on a form that is
    // otherwise complete. The shift is then the only thing left to question.
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("4"));
    ui.expectMessage(QStringLiteral("Tipo de movimento não aceito para este período.\n\nDeseja cadastrar mesmo assim?"), ui::vbNo);
    // Answering No stops the save and puts the focus on the shift. The empty table in the next
    // check shows that the question is asked before anything is written.
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo"));
    EXPECT_EQ(despesas(), QStringList{});
    // Kind 2 goes with the fourth shift, so no answer is queued for the second Ok and the expense
    // is saved without a question.
    d.choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("2 Caixa de óleo/diversos"));
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(despesas().size(), 1);
}

TEST_F(MovimentoDespesaCaixa, TheHiddenRePostingRunTwiceLeavesOneEntryPerExpense)
{
    // The first expense is dated 30/09/2004, the last day before posting begins, so the run must
    // pass it over. The other two are well inside the period and must be posted.
    despesa(1, QDate(2004, 9, 30), 5);
    despesa(2, QDate(2024, 6, 10), 7);
    despesa(3, QDate(2024, 6, 11), 9);
    movimento_despesa_caixa tela;
    ScreenDriver d(&tela);
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        ui.expectMessage(QStringLiteral("PROCESSAMENTO")).expectMessage(QStringLiteral("Processamento Concluído!"));
        // The re-posting has no button of its own: it starts with Ctrl+P while Novo has the focus.
        // The two messages queued above open and close the run.
        d.key(QStringLiteral("cmd_novo"), Qt::Key_P, Qt::ControlModifier);
        // Ledger numbers start again at 1 on each date, so both entries are number 1. The key
        // after DESPC carries the expense number, 2 and 3, and ties each entry to its expense.
        EXPECT_EQ(pista(), (QStringList{QStringLiteral("10/06|1|7||34|PAO TM:1 P:1|411010003|111010001|2|3|1|1|DESPC|@|2|@||0"),
                                        QStringLiteral("11/06|1|9||34|PAO TM:1 P:1|411010003|111010001|2|3|1|1|DESPC|@|3|@||0")}));
        EXPECT_EQ(despesas().value(0).endsWith(QStringLiteral("|0|0")), true) << "before 01/10/2004 nothing is posted";
        EXPECT_TRUE(despesas().value(1).endsWith(QStringLiteral("|1|1")));
        // A minute passes between the runs. If the second run stamped its entries with the current
        // time, the query below would find a time other than that of the first run.
        kvt::clock::advance(60 * 1000);
    }
    const auto rs = db->AbreRecordset(QStringLiteral("SELECT DISTINCT [Hora da Digitacao] FROM MovimentoCaixaPista"));
    EXPECT_EQ(rs.count(), 1) << "the second run keeps the first run's stamps";
}

// Another workstation changes one expense (9 to 70) and deletes another with its entry while the
// re-posting runs, after its walk read them: the changed one is posted and kept as stored, the
// deleted one is passed over without a word.
TEST_F(MovimentoDespesaCaixa, TheRePostingPostsEachExpenseAsStoredAtItsTurn)
{
    despesa(2, QDate(2024, 6, 10), 7);
    despesa(3, QDate(2024, 6, 11), 9);
    despesa(4, QDate(2024, 6, 12), 11);
    movimento_despesa_caixa tela;
    ScreenDriver d(&tela);
    // A first undisturbed run gives each expense its ledger entry. The second run then has entries
    // to replace, and the other workstation has one to delete.
    kvt::test::RepostaOculta(ui, d);
    ASSERT_EQ(pista().size(), 3);
    auto outra = db.another();
    // The statements run on the other connection during the re-posting. The ledger entry is
    // deleted before its expense because the subquery reads the number from that expense. The date
    // is bound as well, since ledger numbers repeat from day to day.
    ASSERT_TRUE(kvt::test::RepostaOcultaComOutraEstacao(
        ui, d, *outra,
        {{QStringLiteral("UPDATE Movimento_Despesa_Caixa SET Valor = 70 WHERE Empresa = 1 AND Registro = 3")},
         {QStringLiteral("DELETE FROM MovimentoCaixaPista WHERE Empresa = 1 AND Data = ? AND [Numero do Movimento] ="
                         " (SELECT [Numero do Movimento do Caixa Pista] FROM Movimento_Despesa_Caixa"
                         " WHERE Empresa = 1 AND Registro = 4)"),
          {QDate(2024, 6, 12)}},
         {QStringLiteral("DELETE FROM Movimento_Despesa_Caixa WHERE Empresa = 1 AND Registro = 4")}}));
    const QStringList p = pista();
    ASSERT_EQ(p.size(), 2) << p.join(u'\n').toStdString();
    // Fields 0 and 2 of a ledger row are date and amount. The entry of 11/06 must show 70, the
    // amount stored when its turn came, and not the 9 read at the start.
    EXPECT_EQ(p.value(1).section(u'|', 0, 0) + u'|' + p.value(1).section(u'|', 2, 2), QStringLiteral("11/06|70"));
    EXPECT_EQ(despesas().size(), 2);
    // Field 7, counted from zero, is the amount. Posting also writes the ledger number back into
    // the expense, and that write must not bring the old 9 back.
    EXPECT_EQ(despesas().value(1).section(u'|', 7, 7), QStringLiteral("70")) << "the change made meanwhile is kept";
}

TEST_F(MovimentoDespesaCaixa, ASettlementRefusedRollsTheWholeSaveBack)
{
    movimento_despesa_caixa tela;
    ScreenDriver d(&tela);
    // While this object is in force the database refuses writes to Baixa_Pagar. The settlement
    // then fails inside the transaction, and the expense and its ledger entry have to be undone
    // with it.
    kvt::test::RecusaDoBanco recusa(db.con(), QStringLiteral("Baixa_Pagar"));
    digita(d, "COMPANHIA DE ENERGIA", "10", "ENERGIA ELETRICA", "LUZ");
    ui.expectMessage(QStringLiteral("Não foi possível incluir o registro de baixa!"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Integridade!"));
    EXPECT_EQ(despesas(), QStringList{});
    EXPECT_EQ(pista(), QStringList{});
    // The screen is still in its new-entry state after the failure, so the cashier can save again
    // without retyping. The second F11 below does just that once the refusal is lifted.
    EXPECT_EQ(tela.estado(), movimento_despesa_caixa::Estado::Incluindo);
    recusa.retira();
    d.key(Qt::Key_F11);
    EXPECT_EQ(despesas().size(), 1);
}

TEST_F(MovimentoDespesaCaixa, TheIslandCashCallsPresetTheShiftAndAMalformedOneWritesNothing)
{
    const QString retorno = QStringLiteral("C:\\Varneto.Net\\Retorno_VB6_Fim.INI");
    // The call has to be in gString before the screen is built, because it is taken up as the
    // screen opens. After the date come shift 3, a 5, island 2, kind 3 and a 7; the 5 and the 7
    // turn up again at the end of the ledger entry.
    gString = QStringLiteral("CaixaPista|@|Incluir|@|13/06/2024|@|3|@|5|@|2|@|3|@|7|@|");
    {
        movimento_despesa_caixa tela;
        ScreenDriver d(&tela);
        EXPECT_EQ(tela.estado(), movimento_despesa_caixa::Estado::Incluindo);
        EXPECT_EQ(texto(d, "msk_data_movimento"), QStringLiteral("13/06/2024"));
        EXPECT_FALSE(d.control(QStringLiteral("cbo_periodo"))->isEnabled());
        EXPECT_EQ(d.focusedName(), QStringLiteral("dtcbo_fornecedor"));
        d.choose(QStringLiteral("dtcbo_fornecedor"), QStringLiteral("COMPANHIA DE ENERGIA")).enter();
        // Only the amount is typed and the document is passed over. The row expected below
        // therefore has an empty document and an empty complement around account 7.
        d.typeHere(QStringLiteral("10"));
        d.choose(QStringLiteral("cbo_conta"), QStringLiteral("ENERGIA ELETRICA"));
        d.key(Qt::Key_F11);
        EXPECT_EQ(tela.estado(), movimento_despesa_caixa::Estado::Incluindo) << "the next expense starts at once";
        // Cancelling the entry that started by itself ends the call: the screen closes and the
        // reply file is written.
        d.click(QStringLiteral("cmd_cancelar"));
        EXPECT_FALSE(tela.isVisible());
    }
    EXPECT_EQ(despesas(), QStringList{QStringLiteral("1|15/06|13/06|3|2|3|60|10||7||211010005|1|1")});
    EXPECT_TRUE(pista().value(0).endsWith(QStringLiteral("|5|3|3|2|DESPC|@|1|@||7"))) << pista().value(0).toStdString();
    EXPECT_FALSE(root.read(retorno).isEmpty());
    // The reply is removed so that the next check for one cannot be met by the file left from this
    // call.
    QFile::remove(root.local(retorno));
    // A change carries one more field than an inclusion: the number of the expense, here 1. Saving
    // it closes the screen at once, with no further entry started.
    gString = QStringLiteral("CaixaPista|@|Alterar|@|13/06/2024|@|3|@|5|@|2|@|3|@|7|@|1|@|");
    {
        movimento_despesa_caixa tela;
        ScreenDriver d(&tela);
        EXPECT_EQ(tela.estado(), movimento_despesa_caixa::Estado::Alterando);
        d.replace(QStringLiteral("txt_valor"), QStringLiteral("11")).key(Qt::Key_F11);
        EXPECT_FALSE(tela.isVisible());
    }
    EXPECT_TRUE(despesas().value(0).contains(QStringLiteral("|60|11|")));
    EXPECT_FALSE(root.read(retorno).isEmpty());
    // The first call asks for kind 4, and the second has X where the expense number belongs. Both
    // must close the screen without a key being pressed and still leave a reply.
    for (const char* c : {"CaixaPista|@|Incluir|@|13/06/2024|@|3|@|5|@|2|@|4|@|7|@|",
                          "CaixaPista|@|Excluir|@|13/06/2024|@|3|@|5|@|2|@|3|@|7|@|X|@|"}) {
        SCOPED_TRACE(c);
        QFile::remove(root.local(retorno));
        gString = QString::fromLatin1(c);
        movimento_despesa_caixa tela;
        ScreenDriver d(&tela);
        EXPECT_FALSE(tela.isVisible());
        EXPECT_FALSE(root.read(retorno).isEmpty());
    }
    EXPECT_EQ(despesas().size(), 1);
    // A change or deletion naming an expense the table does not hold: told, nothing touched.
    const QStringList antes = despesas();
    const QStringList caixaAntes = pista();
    // Both calls name expense 2 while the table holds only number 1. Comparing all rows before and
    // after shows that the screen did not fall back to the expense that exists.
    for (const char* c : {"CaixaPista|@|Alterar|@|13/06/2024|@|3|@|5|@|2|@|3|@|7|@|2|@|",
                          "CaixaPista|@|Excluir|@|13/06/2024|@|3|@|5|@|2|@|3|@|7|@|2|@|"}) {
        SCOPED_TRACE(c);
        QFile::remove(root.local(retorno));
        gString = QString::fromLatin1(c);
        ui.expectMessage(QStringLiteral("Registro não encontrado!"));
        movimento_despesa_caixa tela;
        ScreenDriver d(&tela);
        EXPECT_FALSE(tela.isVisible());
        EXPECT_FALSE(root.read(retorno).isEmpty());
        EXPECT_EQ(despesas(), antes);
        EXPECT_EQ(pista(), caixaAntes);
    }
}

TEST_F(MovimentoDespesaCaixa, ASaveKilledAtEachStatementLeavesNothingOrTheWholeExpense)
{
    // Fills the form but does not save. The harness has to start the save itself to be able to cut
    // it at a chosen statement.
    const auto preenche = [](ScreenDriver& d) { digita(d, "COMPANHIA DE ENERGIA", "10", "ENERGIA ELETRICA", "LUZ"); };
    // Counts the expenses and requires as many ledger entries and settlements. A save cut halfway
    // that left one table ahead of the others would fail here, whichever statement it was cut at.
    const auto gravados = [&] {
        const int n = despesas().size();
        EXPECT_EQ(pista().size(), n);
        EXPECT_EQ(baixas().size(), n);
        return n;
    };
    const int mortes = GravacoesMortas<movimento_despesa_caixa>(preenche, gravados);
    // More than three cuts must have taken place. Without this check a harness that never reached
    // the inside of the save would let the test pass empty.
    EXPECT_GT(mortes, 3);
}

TEST_F(MovimentoDespesaCaixa, AChangeOrADeletionKilledAtEachStatementLeavesTheExpenseAsItWas)
{
    {
        // The expense is stored and the screen closed first, so each cut change or deletion starts
        // from a finished row and not from an open form.
        movimento_despesa_caixa tela;
        ScreenDriver d(&tela);
        digita(d, "COMPANHIA DE ENERGIA", "10", "ENERGIA ELETRICA", "LUZ");
        d.key(Qt::Key_F11);
        d.click(QStringLiteral("cmd_sair"));
    }
    // The 7 is the amount's place in a row of despesas(), counted from zero. The last argument
    // types a change to 25 and stops short of saving, which is left to the harness.
    AlteracaoEExclusaoMortas<movimento_despesa_caixa>([this] { return despesas(); }, 7, [](ScreenDriver& d) {
        d.click(QStringLiteral("cmd_alterar"));
        d.replace(QStringLiteral("txt_valor"), QStringLiteral("25"));
    });
}

// --- A payable saved while an expense takes the same number ---------------------------------------

// Till 1 saves expense number 1 and is held inside its save, the expense written, while till 2
// saves a payable asking for number 1.
TEST(DespesaContaPagarFilho, Caixa)
{
    const int caixa = kvt::test::caixaFilho();
    // In an ordinary run there is no till number and the test skips itself. It does its work only
    // when the parent test further down starts it as a child process.
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    if (caixa == 2) {
        // The body runs while till 1 is held in the middle of its save, so the payable asks for
        // number 1 when the expense has been written but not yet committed.
        kvt::test::rodaEnquantoSegurado([] {
            cContasPagar p;
            p.Empresa = 1;
            p.Registro = 1;
            p.CodigoFornecedor = 60;
            p.DataEmissao = p.DataVencimento = QDate(2024, 6, 20);
            p.Valor = kvt::Currency(99);
            EXPECT_TRUE(p.Incluir());
            // Incluir changes the number in the record itself. The payable asked for 1 and reads 2
            // afterwards, so the caller learns the number from the object and not from what it
            // set.
            EXPECT_EQ(p.Registro, 2) << "the expense holds number 1";
        });
        return;
    }
    movimento_despesa_caixa tela;
    ScreenDriver d(&tela);
    digita(d, "COMPANHIA DE ENERGIA", "10", "ENERGIA ELETRICA", "LUZ");
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_registro"))->text(), QStringLiteral("1"));
    // F11 starts the save, which is held once Movement_Despesa_Caixa has been written. Till 2 acts
    // during that pause, and the save then has to finish normally.
    kvt::test::gravaSegurado("Movimento_Despesa_Caixa", [&] { d.key(Qt::Key_F11); });
    EXPECT_EQ(tela.estado(), movimento_despesa_caixa::Estado::Navegando);
}

TEST_F(MovimentoDespesaCaixa, APayableSavedWhileAnExpenseTakesItsNumberGetsTheNextOne)
{
    // The gate that lets the two tills wait for each other is made before the children start and
    // stays in scope until they have ended.
    kvt::test::PortaoFilhos portao;
    kvt::test::rodaCaixasFilhos(QStringLiteral("DespesaContaPagarFilho.Caixa"),
                                kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    // Till 2's payable stands for the payables screen, which posts it.
    kvt::test::LancaOrigensSemLancamento(*gConexao);
    EXPECT_EQ(despesas().size(), 1);
    EXPECT_EQ(baixas().value(0).section(u'|', 0, 0), QStringLiteral("1"));
    // Expense and payable draw on one numbering: the expense's settlement has number 1, so the
    // payable of 99 must be stored as 2.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Registro, Valor FROM Contas_Pagar WHERE Empresa = 1"), "s$"),
              QStringList{QStringLiteral("2|99")});
}

// --- A shortage and an expense of one shift and island at once ------------------------------------

// Till 1 saves a shortage of 14/06 shift 2 island 1 and is held inside its save, its row written;
// till 2 saves an expense of the same shift and island under the number it was offered, the
// shortage's settlement number.
TEST(FaltaDespesaFilho, Caixa)
{
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    if (caixa == 2) {
        movimento_despesa_caixa tela;
        ScreenDriver d(&tela);
        digita(d, "COMPANHIA DE ENERGIA", "10", "ENERGIA ELETRICA", "LUZ");
        EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_registro"))->text(), QStringLiteral("1"));
        // The message is queued before the key because it appears while F11 is still being
        // handled. The number in conflict belongs to a settlement this time, so the wording
        // differs from the one for an open payable.
        filho.ui.expectMessage(QStringLiteral("Já existe registro baixado cadastrado com este número.\n\nMude o número informado."));
        kvt::test::rodaEnquantoSegurado([&] { d.key(Qt::Key_F11); });
        EXPECT_EQ(tela.estado(), movimento_despesa_caixa::Estado::Incluindo) << "what was typed stays";
        // The second F11 comes after the held part is over and changes only the number. Reaching
        // the browsing state shows that the expense was saved under 2.
        d.replace(QStringLiteral("txt_registro"), QStringLiteral("2")).key(Qt::Key_F11);
        EXPECT_EQ(tela.estado(), movimento_despesa_caixa::Estado::Navegando);
        return;
    }
    kvt::cash::movimento_falta_caixa tela;
    ScreenDriver d(&tela);
    kvt::test::digitaFaltaDoTurno(d, QStringLiteral("7"));
    kvt::test::gravaSegurado("Movimento_Falta_Caixa", [&] { d.key(Qt::Key_F11); });
    EXPECT_EQ(tela.estado(), kvt::cash::movimento_falta_caixa::Estado::Incluindo) << "the next entry started";
}

TEST_F(MovimentoDespesaCaixa, AnExpenseSavedWhileAShortageOfItsShiftPostsIsRefusedItsNumberAndTakesTheNext)
{
    kvt::test::PortaoFilhos portao;
    kvt::test::rodaCaixasFilhos(QStringLiteral("FaltaDespesaFilho.Caixa"),
                                kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    EXPECT_EQ(faltas(), QStringList{QStringLiteral("14/06|2|12|F|1|7|1|0|1|1")});
    // The expense has number 2 and ledger entry 2, since the shortage of the same day already took
    // 1 in both series.
    EXPECT_EQ(despesas(), QStringList{QStringLiteral("2|15/06|14/06|2|1|1|60|10|NF 10|7|LUZ|211010005|2|2")});
    QStringList numeros;
    // Pairs each settlement's number with its origin: 1 with 3 for the shortage, 2 with 2 for the
    // expense. A settlement overwritten by the other till would break the pairs.
    for (const QString& b : baixas()) numeros << b.section(u'|', 0, 0) + u'|' + b.section(u'|', 10, 10);
    EXPECT_EQ(numeros, (QStringList{QStringLiteral("1|3"), QStringLiteral("2|2")})) << "the shortage's, then the expense's";
    QStringList lancamentos;
    // Takes date, number and amount from the front of each ledger row and shift and island from
    // fields 10 and 11. Both entries must lie in shift 2 of island 1, with different numbers.
    for (const QString& l : pista()) lancamentos << l.section(u'|', 0, 2) + u'|' + l.section(u'|', 10, 11);
    EXPECT_EQ(lancamentos, (QStringList{QStringLiteral("14/06|1|7|2|1"), QStringLiteral("14/06|2|10|2|1")}));
}

}  // namespace
