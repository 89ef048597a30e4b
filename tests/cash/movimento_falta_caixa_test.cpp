// The shortage screen played as the cashier and the manager play it: a shortage, a surplus and
// staff vouchers typed and posted to the forecourt ledger and the settled payables in one
// transaction, changed and deleted, the island-cash program's calls, two workstations on the same
// shift and employee, and a save cut inside its transaction.

#include "falta_caixa_fixture.h"
#include "support/livros.h"

#include "../devices/child_process.h"
#include "cash/movimento_falta_caixa.h"
#include "platform/clock.h"
#include "records/cBaixaPagar.h"
#include "records/cParametro.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/caixas_filhos.h"
#include "support/duas_estacoes.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using kvt::cash::movimento_falta_caixa;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Fixture for the shortage screen. digita() fills a new entry, the test saves or cancels it, and
// faltas(), pista() and baixas() read back the entry, its ledger posting and its settlement.
// chamada() and resposta() stand for the island-cash program: the first leaves a call for the next
// screen to be built, the second reads the reply written when that screen closes.
class MovimentoFaltaCaixa : public kvt::test::FaltaCaixaTest {
protected:
    // A new entry typed from Novo on with Enter; the amount is left in its box with the focus.
    static void digita(ScreenDriver& d, const char* data, const char* periodo, const char* ilha, const char* tipo,
                       const char* funcionario, const char* valor, bool caixaPista = false)
    {
        // Begins a new entry and stops before the save, so a caller can press F11, click Ok or
        // hand the filled form to a harness. Being static, the helper can be called from lambdas
        // that capture nothing.
        d.click(QStringLiteral("cmd_novo"));
        EXPECT_EQ(d.focusedName(), QStringLiteral("txtData"));
        d.typeHere(QString::fromLatin1(data)).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo"));
        d.choose(QStringLiteral("cbo_periodo"), QString::fromLatin1(periodo));
        d.choose(QStringLiteral("cboIlha"), QString::fromLatin1(ilha));
        d.choose(QStringLiteral("cboTipoMovimento"), QString::fromUtf8(tipo));
        // Space ticks the box and Return passes it by unticked. Either way the focus must go on to
        // the employee, which the next check holds for both cases.
        d.focus(QStringLiteral("chkCaixaPista")).key(caixaPista ? Qt::Key_Space : Qt::Key_Return);
        EXPECT_EQ(d.focusedName(), QStringLiteral("txt_funcionario"));
        d.typeHere(QString::fromLatin1(funcionario)).enter();
        // With an empty employee code Enter is not expected to reach the amount, so the focus
        // check is left out. The refusal test relies on this to leave the employee blank.
        if (*funcionario) {
            EXPECT_EQ(d.focusedName(), QStringLiteral("txtValor"));
        }
        // The amount box is addressed by name and not through the focus, so it is filled even when
        // the employee was left empty. The focus stays there, and F11 can be pressed from inside
        // it.
        d.type(QStringLiteral("txtValor"), QString::fromLatin1(valor));
    }
    static QString rotulo(const ScreenDriver& d, const char* nome) { return d.get<QLabel>(QString::fromLatin1(nome))->text(); }
    void SetUp() override
    {
        FaltaCaixaTest::SetUp();
        root.write(gArquivoIni, "[CUPOM FISCAL]\r\nTipo de Venda=CUPOM FISCAL\r\nECF Instalada=SIM\r\n"
                                "[LOCAL]\r\nDiretorio Aplicativo=\\Varneto.Net\\\r\n");
    }
    // Adds the common head of a call; campos starts with the action and ends with the separator.
    // It must run before the screen is built, because the screen takes the call from gString as it
    // opens and empties it.
    void chamada(const QString& campos) { gString = QStringLiteral("CaixaPista|@|") + campos; }
    // Tests read an empty result as "no reply". They delete the file before each further call, so
    // an earlier reply is not mistaken for a new one.
    QByteArray resposta() { return root.read(QStringLiteral("C:\\Varneto.Net\\Retorno_VB6_Fim.INI")); }
};

TEST_F(MovimentoFaltaCaixa, AShortageOfAMillionIsPostedToTheLedgerAndSettledToTheCent)
{
    movimento_falta_caixa tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Movimentação da Falta de Caixa"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    digita(d, "14062024", "2", "1", "Falta de Caixa", "12", "1234567,89");
    // Ok by its key with the focus still in the amount.
    d.key(Qt::Key_F11);
    // The row reads date, shift, employee, kind, sequence, amount, island, voucher tick, ledger
    // number and settlement number. Here the last two are both 1, the first of their series.
    EXPECT_EQ(faltas(), QStringList{QStringLiteral("14/06|2|12|F|1|1234567.89|1|0|1|1")});
    // The key at the end joins FALCX, the kind F, employee 12 and sequence 1, which ties the entry
    // to its row. The two accounts stand in the order debit, credit: 411010002 against the cash
    // account 111010001.
    EXPECT_EQ(pista(), QStringList{QStringLiteral("14/06|1|1234567.89||31|ANA PAULA ()|411010002|111010001|2|3|2|1|"
                                                  "FALCX|@|F|@|12|@|1|@||0")});
    // The settlement is made out to supplier 50, the one for shortages, and not to the employee,
    // whose name appears only in the complement. Its last field, 3, is the origin.
    EXPECT_EQ(baixas(), QStringList{QStringLiteral("1|50|FALTAS DE CAIXA|14/06|1234567.89|1234567.89|FALTA CX.|4|"
                                                   "FALTA CX. ANA PAULA|0|3")});
    // After a new entry the next one starts at once.
    EXPECT_EQ(tela.estado(), movimento_falta_caixa::Estado::Incluindo);
    // Cancelling the entry that started by itself brings back the last stored one, which is what
    // the amount box and the total labels below are read from.
    d.click(QStringLiteral("cmd_cancelar"));
    EXPECT_EQ(texto(d, "txtValor"), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(rotulo(d, "lblTotalFalta"), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(rotulo(d, "lblTotalGeral"), QStringLiteral("1.234.567,89"));
}

TEST_F(MovimentoFaltaCaixa, ASurplusIsPostedPositiveAndSettledNegativeUnderTheShortageSupplier)
{
    movimento_falta_caixa tela;
    ScreenDriver d(&tela);
    digita(d, "14062024", "1", "2", "Sobra de Caixa", "13", "50");
    d.key(Qt::Key_F11);
    // The 50 typed is stored as -50 because the kind is a surplus, so shortages and surpluses of
    // an employee can be added up with their signs.
    EXPECT_EQ(faltas(), QStringList{QStringLiteral("14/06|1|13|S|1|-50|2|0|1|1")});
    // The ledger amount is positive, and the direction lies in the accounts: cash 111010001 now
    // comes first, where a shortage has it second.
    EXPECT_EQ(pista(), QStringList{QStringLiteral("14/06|1|50||32|BRUNO (SOBRA DE CAIXA)|111010001|311010002|2|3|1|2|"
                                                  "SOBCX|@|S|@|13|@|1|@||0")});
    // The settlement follows the sign of the stored row, -50, and uses the shortage supplier 50
    // and origin 3. A surplus has no supplier or origin of its own.
    EXPECT_EQ(baixas(), QStringList{QStringLiteral("1|50|FALTAS DE CAIXA|14/06|-50|-50|FALTA CX.|4|FALTA CX. BRUNO|0|3")});
    d.click(QStringLiteral("cmd_cancelar"));
    EXPECT_EQ(texto(d, "txtValor"), QStringLiteral("-50,00"));
    // A surplus typed negative stays as typed.
    digita(d, "14062024", "1", "2", "Sobra de Caixa", "13", "-7,5");
    d.key(Qt::Key_F11);
    // The typed "-7,5" is stored as -7.5: the sign is not turned a second time. It is the
    // employee's second surplus of the shift, so the sequence goes to 2.
    EXPECT_EQ(faltas().last(), QStringLiteral("14/06|1|13|S|2|-7.5|2|0|2|2"));
    d.click(QStringLiteral("cmd_cancelar"));
}

TEST_F(MovimentoFaltaCaixa, AVoucherOutOfTheIslandsCashIsPostedOnlyWhenTicked)
{
    movimento_falta_caixa tela;
    ScreenDriver d(&tela);
    digita(d, "14062024", "1", "1", "Vale", "12", "30");
    d.key(Qt::Key_F11);
    digita(d, "14062024", "1", "1", "Vale", "12", "20", true);
    d.key(Qt::Key_F11);
    d.click(QStringLiteral("cmd_cancelar"));
    // The unticked voucher of 30 has ledger number 0 and settlement 1. The ticked one of 20 has
    // ledger number 1 and settlement 2. The tick decides about the posting only, not about the
    // settlement.
    EXPECT_EQ(faltas(), (QStringList{QStringLiteral("14/06|1|12|V|1|30|1|0|0|1"), QStringLiteral("14/06|1|12|V|2|20|1|1|1|2")}));
    EXPECT_EQ(pista().size(), 1);
    EXPECT_TRUE(pista().value(0).contains(QStringLiteral("|VALEF|@|V|@|12|@|2|@||")));
    // Both vouchers are settled under supplier 51 with origin 4, whether or not the money came out
    // of the island's cash.
    EXPECT_EQ(baixas(), (QStringList{QStringLiteral("1|51|VALES DE FUNCIONARIOS|14/06|30|30|VALE FUNC.|2|VALE ANA PAULA|0|4"),
                                     QStringLiteral("2|51|VALES DE FUNCIONARIOS|14/06|20|20|VALE FUNC.|2|VALE ANA PAULA|0|4")}));
    // The composition's voucher line counts those paid out of the island's cash.
    cMovimentoFaltaCaixa f;
    // Only the ticked 20 is counted, although 50 was given out. The second call passes shift "0"
    // and island 0 and still finds the same 20, so zeros do not narrow the search.
    EXPECT_EQ(f.TotalizaVale(1, QDate(2024, 6, 14), QDate(2024, 6, 14), QStringLiteral("1"), 1), kvt::Currency(20));
    EXPECT_EQ(f.TotalizaVale(1, QDate(2024, 6, 14), QDate(2024, 6, 14), QStringLiteral("0"), 0), kvt::Currency(20));
    EXPECT_EQ(rotulo(d, "lblTotalVale"), QStringLiteral("50,00")) << "every voucher is deducted from pay";
}

TEST_F(MovimentoFaltaCaixa, TheChecksRefuseInOrderAndNothingIsWritten)
{
    struct Caso {
        const char* data;
        const char* funcionario;
        const char* mensagem;
        const char* titulo;
    };
    // "3106" is 31 June, a day that does not exist, and the second case has a good date but no
    // employee. Each case breaks one rule only, so the message shows which check refused.
    const Caso casos[] = {
        {"3106", "12", "Informe a data.", "Dados incompleto!"},
        {"14062024", "", "Selecione o funcionário.", "Dados incompleto!"},
    };
    movimento_falta_caixa tela;
    ScreenDriver d(&tela);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        digita(d, c.data, "1", "1", "Falta de Caixa", c.funcionario, "5");
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        d.key(Qt::Key_F11);
        EXPECT_EQ(ui.messages().back().title, QString::fromUtf8(c.titulo));
        // The refused entry is cancelled so that the next case starts from Novo with nothing left
        // over from this one.
        d.click(QStringLiteral("cmd_cancelar"));
    }
    // An inactive employee and an unknown one keep the focus on the code.
    d.click(QStringLiteral("cmd_novo"));
    ui.expectMessage(QStringLiteral("O funcionário CARLOS está inativo."));
    d.type(QStringLiteral("txt_funcionario"), QStringLiteral("14")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_funcionario"));
    ui.expectMessage(QStringLiteral("Funcionário não cadastrado."));
    // The refused 14 is still in the box, so 99 has to replace it. Typed after it, the two codes
    // would run together.
    d.replace(QStringLiteral("txt_funcionario"), QStringLiteral("99")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_funcionario"));
    // The unknown code is cleared before Cancelar is clicked, so that leaving the box does not
    // raise the question of employee 99 again.
    d.replace(QStringLiteral("txt_funcionario"), QString());
    d.click(QStringLiteral("cmd_cancelar"));
    // A missing integration refuses the save before anything is written.
    db->ExecutaSQL(QStringLiteral("DELETE FROM Integracao_Caixa WHERE Nome = 'FALTA DE CAIXA'"));
    digita(d, "14062024", "1", "1", "Falta de Caixa", "12", "5");
    // Two messages are expected in this order: the missing integration by name, then the refusal
    // of the whole entry. The expense screen saves without a posting in the same case; this one
    // does not save at all.
    ui.expectMessage(QStringLiteral("Não existe a integração=FALTA DE CAIXA."))
        .expectMessage(QStringLiteral("Não foi possível incluir este registro e integrar com o Caixa!"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().front().title.isEmpty(), false);
    d.click(QStringLiteral("cmd_cancelar"));
    EXPECT_EQ(faltas(), QStringList{});
    EXPECT_EQ(pista(), QStringList{});
    EXPECT_EQ(baixas(), QStringList{});
}

TEST_F(MovimentoFaltaCaixa, AChangeReplacesTheLedgerEntryKeepingItsStampsAndADeletionRemovesAllThree)
{
    movimento_falta_caixa tela;
    ScreenDriver d(&tela);
    digita(d, "14062024", "2", "1", "Falta de Caixa", "12", "10");
    d.key(Qt::Key_F11);
    d.click(QStringLiteral("cmd_cancelar"));
    // One hour passes on the test clock, so the typing time, 10:00, and the change time, 11:00,
    // can be told apart in the ledger row.
    kvt::clock::advance(3600 * 1000);
    d.click(QStringLiteral("cmd_alterar"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtValor"));
    d.replace(QStringLiteral("txtValor"), QStringLiteral("12,5")).key(Qt::Key_F11);
    // The entry taken back frees its number, which the new one takes again.
    EXPECT_EQ(faltas(), QStringList{QStringLiteral("14/06|2|12|F|1|12.5|1|0|1|1")});
    EXPECT_EQ(pista().size(), 1);
    EXPECT_TRUE(pista().value(0).startsWith(QStringLiteral("14/06|1|12.5|"))) << pista().value(0).toStdString();
    // A change deletes the ledger entry and writes a new one. The typing date and hour must be
    // carried over from the old entry, and only the change stamps take the present time.
    const auto rs = db->AbreRecordset(QStringLiteral("SELECT [Data da Digitacao], [Hora da Digitacao], [Data da Alteracao], "
                                                     "[Hora da Alteracao] FROM MovimentoCaixaPista"));
    EXPECT_EQ(rs.at(0, 0).toDate(), QDate(2024, 6, 15));
    EXPECT_EQ(rs.at(0, 1).toTime(), QTime(10, 0));
    EXPECT_EQ(rs.at(0, 2).toDate(), QDate(2024, 6, 15));
    EXPECT_EQ(rs.at(0, 3).toTime(), QTime(11, 0));
    EXPECT_EQ(baixas().value(0), QStringLiteral("1|50|FALTAS DE CAIXA|14/06|12.5|12.5|FALTA CX.|4|FALTA CX. ANA PAULA|0|3"));
    // The change audited in two rows: the entry as it was, its amount a plain number, and as typed.
    const QStringList trilha = auditoria(QStringLiteral("movimento_falta_caixa"));
    // Only the two rows of the change are compared and other audit rows are filtered out. The old
    // amount is written as 10, the new one as the screen formats it, 12,50.
    EXPECT_EQ(trilha.filter(QRegularExpression(QStringLiteral("^10\\|(De|Para):"))),
              (QStringList{QStringLiteral("10|De: Data:14/06/2024 Per:2 Ilha:1 Vlr:10"),
                           QStringLiteral("10|Para: Data:14/06/2024 Per:2 Ilha:1 Vlr:12,50")}));
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
    // The queued Yes answers the question F4 asks. The three empty tables below show that the
    // deletion took the ledger entry and the settlement along.
    d.key(Qt::Key_F4);
    EXPECT_EQ(faltas(), QStringList{});
    EXPECT_EQ(pista(), QStringList{});
    EXPECT_EQ(baixas(), QStringList{});
}

// Second paths over one stored shortage, each ending in the books' reconciliation: a change of
// kind into a voucher paid elsewhere, and a change made on a screen loaded before another
// workstation changed the row.
TEST_F(MovimentoFaltaCaixa, AShortageTurnedIntoAVoucherPaidElsewhereTakesItsEntryBack)
{
    movimento_falta_caixa tela;
    ScreenDriver d(&tela);
    digita(d, "14062024", "2", "1", "Falta de Caixa", "12", "10");
    d.key(Qt::Key_F11);
    d.click(QStringLiteral("cmd_cancelar"));
    // Makes sure that an entry exists before the change. Otherwise the empty ledger at the end
    // could also mean that nothing had ever been posted.
    ASSERT_EQ(pista().size(), 1);
    d.click(QStringLiteral("cmd_alterar"));
    // The kind becomes a voucher while the tick stays off, a combination that posts nothing. The
    // change must still withdraw the shortage's old entry, though it has no new one to write.
    d.choose(QStringLiteral("cboTipoMovimento"), QStringLiteral("Vale"));
    d.key(Qt::Key_F11);
    // The ledger number drops to 0 and the settlement number stays 1, so the row no longer points
    // to the withdrawn entry while its settlement goes on.
    EXPECT_EQ(faltas(), QStringList{QStringLiteral("14/06|2|12|V|1|10|1|0|0|1")});
    EXPECT_EQ(pista(), QStringList{}) << "a voucher not paid from the island posts nothing";
}

TEST_F(MovimentoFaltaCaixa, AStaleScreenWithdrawsTheEntryTheStoredRowNames)
{
    movimento_falta_caixa outra;
    ScreenDriver o(&outra);
    digita(o, "14062024", "2", "1", "Falta de Caixa", "13", "10");
    o.key(Qt::Key_F11);
    o.click(QStringLiteral("cmd_cancelar"));
    // The second shortage keeps its own ledger entry for that day. With it in place the first one
    // gets a different number when it is saved again, whereas a lone entry would get its old
    // number back. The test depends on that difference.
    digita(o, "14062024", "2", "1", "Falta de Caixa", "12", "5");
    o.key(Qt::Key_F11);
    o.click(QStringLiteral("cmd_cancelar"));
    // A second screen shows the row, then the first one saves it again unchanged: only its entry
    // gets a new number.
    movimento_falta_caixa velha;
    ScreenDriver v(&velha);
    ASSERT_EQ(texto(v, "txtValor"), QStringLiteral("10,00"));
    o.click(QStringLiteral("cmd_ultimo"));
    ASSERT_EQ(texto(o, "txtValor"), QStringLiteral("10,00"));
    // Reads the ledger number straight from the stored row of employee 13. The screens cannot be
    // asked, since one of them is meant to be out of date.
    const auto entrada = [this] {
        return db->ExecutaEscalar(QStringLiteral("SELECT [Numero do Movimento do Caixa] FROM Movimento_Falta_Caixa"
                                                 " WHERE [Codigo do Funcionario] = 13")).toInt();
    };
    const int antes = entrada();
    outra.activateWindow();
    // Two windows are open and keys go to the active one. The test waits up to a second for the
    // change of window, so that the typing does not reach the other screen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra, 1000));
    o.click(QStringLiteral("cmd_alterar"));
    // The same 10 is typed again. The shortage keeps its contents and only its ledger entry is
    // replaced, which leaves the second screen with an outdated number and nothing else outdated.
    o.replace(QStringLiteral("txtValor"), QStringLiteral("10")).key(Qt::Key_F11);
    ASSERT_NE(entrada(), antes);
    // The stale screen's change takes back the entry the row now names, not the one it loaded.
    velha.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&velha, 1000));
    v.click(QStringLiteral("cmd_alterar"));
    v.replace(QStringLiteral("txtValor"), QStringLiteral("15")).key(Qt::Key_F11);
    // Being back in the browsing state means the change was accepted. A new ledger number alone
    // does not count as a change by another workstation.
    EXPECT_EQ(velha.estado(), movimento_falta_caixa::Estado::Navegando);
    const QStringList caixa = pista();
    // Two entries must remain: 15 for employee 13 and 5 for employee 12. Had the screen withdrawn
    // the number it loaded, the entry of 10 would still be there as a third.
    ASSERT_EQ(caixa.size(), 2) << caixa.join(u'\n').toStdString();
    EXPECT_TRUE(caixa.filter(QStringLiteral("|15|")).size() == 1) << caixa.join(u'\n').toStdString();
}

// Two workstations at one shortage of 10,00: while this one shows it (a change typed, or a
// deletion asked), the other changes its amount or deletes it. This one's change or deletion is
// refused in the system's words, and the shortage, its entry and its settlement stay as the other
// left them.
TEST_F(MovimentoFaltaCaixa, AShortageChangedOrDeletedAtAnotherStationIsNeverWrittenBackFromTheScreen)
{
    auto outra = db.another();
    ASSERT_TRUE(outra);
    // Uses the same scenario as the expense screen, with this table and these box names. The
    // amount is the value changed on both sides, and the remark is the second box the scenario may
    // use.
    kvt::test::ConfereDuasTelas(DuasTelasDoCaixa<movimento_falta_caixa>(
                                    "Movimento_Falta_Caixa", [this] { return faltas(); },
                                    [](ScreenDriver& d) {
                                        digita(d, "14062024", "2", "1", "Falta de Caixa", "12", "10");
                                        d.key(Qt::Key_F11);
                                        // A saved shortage starts the next entry at once, so the
                                        // new entry is cancelled to leave the stored one on screen
                                        // for the scenario.
                                        d.click(QStringLiteral("cmd_cancelar"));
                                    },
                                    "txtValor", "txt_observacao"),
                                *outra, ui);
}

// The date box after Novo then Cancelar, and after Alterar, a click in the date and Cancelar,
// shows the entry's whole date; the next change keeps the entry, its ledger row and its
// settlement on that date.
TEST_F(MovimentoFaltaCaixa, TheDateShownAfterCancelarIsWholeAndTheNextChangeKeepsIt)
{
    movimento_falta_caixa tela;
    ScreenDriver d(&tela);
    digita(d, "14062024", "1", "2", "Sobra de Caixa", "13", "50");
    d.key(Qt::Key_F11);
    d.click(QStringLiteral("cmd_cancelar"));
    const QStringList antes = faltas();
    ASSERT_EQ(antes.size(), 1);
    // Runs the same steps from two states, a new entry and a change, since Cancelar has to restore
    // the date box in both.
    for (const char* passo : {"novo", "alterar"}) {
        SCOPED_TRACE(passo);
        d.click(QStringLiteral("cmd_") + QString::fromLatin1(passo));
        // Puts the focus in the date box so that its display while editing is in play when
        // Cancelar is clicked. The stored date must then be shown again with its full year.
        d.focus(QStringLiteral("txtData"));
        d.click(QStringLiteral("cmd_cancelar"));
        EXPECT_EQ(texto(d, "txtData"), QStringLiteral("14/06/2024"));
    }
    d.click(QStringLiteral("cmd_alterar"));
    d.replace(QStringLiteral("txtValor"), QStringLiteral("60")).key(Qt::Key_F11);
    // The 60 typed over the stored -50 becomes -60, so the surplus sign is applied on a change as
    // well as on a new entry.
    EXPECT_EQ(faltas(), QStringList{QStringLiteral("14/06|1|13|S|1|-60|2|0|1|1")});
    EXPECT_TRUE(pista().value(0).startsWith(QStringLiteral("14/06|"))) << pista().value(0).toStdString();
    EXPECT_TRUE(baixas().value(0).contains(QStringLiteral("|14/06|"))) << baixas().value(0).toStdString();
    // The helpers print only day and month, so a date saved with the wrong year would look right
    // in them. The column itself is read to check 14/06/2024 in full.
    const auto anos = db->AbreRecordset(QStringLiteral("SELECT Data FROM MovimentoCaixaPista"));
    ASSERT_EQ(anos.count(), 1);
    EXPECT_EQ(anos.at(0, 0).toDate(), QDate(2024, 6, 14));
}

TEST_F(MovimentoFaltaCaixa, ALevelFiveUserCannotDelete)
{
    movimento_falta_caixa tela;
    {
        ScreenDriver d(&tela);
        digita(d, "14062024", "2", "1", "Falta de Caixa", "12", "10");
        d.key(Qt::Key_F11);
        d.click(QStringLiteral("cmd_cancelar"));
        // The access level is lowered only after the entry is saved, with the screen already open.
        // Deletion is then tried both by F4 and by the button, and the entry has to survive both.
        gNivelAcessoUsuario = 5;
        d.key(Qt::Key_F4);
        d.click(QStringLiteral("cmd_excluir"));
    }
    EXPECT_EQ(faltas().size(), 1);
}

TEST_F(MovimentoFaltaCaixa, TheIslandCashCallsIncludeAlterAndAnswerWhenTheScreenCloses)
{
    // After the date come shift 3, a 5, island 2, kind F, then 7, 9 and 12. The employee is not
    // taken from the call: the test types 13. The 5, the 9 and the 7 turn up again in the tail of
    // the ledger entry.
    chamada(QStringLiteral("Incluir|@|14/06/2024|@|3|@|5|@|2|@|F|@|7|@|9|@|12|@|"));
    {
        movimento_falta_caixa tela;
        ScreenDriver d(&tela);
        EXPECT_EQ(tela.estado(), movimento_falta_caixa::Estado::Incluindo);
        // The screen empties gString once it has taken the call. A call left there would be taken
        // up again by the next screen opened.
        EXPECT_TRUE(gString.isEmpty());
        EXPECT_EQ(texto(d, "txtData"), QStringLiteral("14/06/2024"));
        EXPECT_FALSE(d.control(QStringLiteral("cbo_periodo"))->isEnabled()) << "the call fixes the shift";
        EXPECT_EQ(d.focusedName(), QStringLiteral("txt_funcionario"));
        d.typeHere(QStringLiteral("13")).enter().typeHere(QStringLiteral("8")).key(Qt::Key_F11);
        d.click(QStringLiteral("cmd_cancelar"));   // the next new entry: cancelling it closes the screen
        EXPECT_FALSE(tela.isVisible());
    }
    EXPECT_EQ(faltas(), QStringList{QStringLiteral("14/06|3|13|F|1|8|2|0|1|1")});
    EXPECT_TRUE(pista().value(0).endsWith(QStringLiteral("|5|9|3|2|FALCX|@|F|@|13|@|1|@||7"))) << pista().value(0).toStdString();
    EXPECT_TRUE(resposta().startsWith("[Outras]\r\ngString=")) << resposta().toStdString();

    // Deletes the first reply, so the check after the change can only be met by a file the second
    // screen wrote.
    QFile::remove(root.local(QStringLiteral("C:\\Varneto.Net\\Retorno_VB6_Fim.INI")));
    // Sequence 0 stands for the first.
    chamada(QStringLiteral("Alterar|@|14/06/2024|@|3|@|5|@|2|@|F|@|7|@|13|@|0|@|9|@|12|@|"));
    {
        movimento_falta_caixa tela;
        ScreenDriver d(&tela);
        EXPECT_EQ(tela.estado(), movimento_falta_caixa::Estado::Alterando);
        // Employee 13 with sequence 0 must find the stored row whose sequence is 1. The 8,00 in
        // the amount box shows that this row was loaded.
        EXPECT_EQ(texto(d, "txtValor"), QStringLiteral("8,00"));
        d.replace(QStringLiteral("txtValor"), QStringLiteral("9")).key(Qt::Key_F11);
        EXPECT_FALSE(tela.isVisible()) << "a change by a call closes the screen";
    }
    EXPECT_EQ(faltas(), QStringList{QStringLiteral("14/06|3|13|F|1|9|2|0|1|1")});
    EXPECT_FALSE(resposta().isEmpty());
}

TEST_F(MovimentoFaltaCaixa, AMalformedCallWritesNothingAndClosesWithTheReply)
{
    // Each call has one bad field: the date 31/02, shift 7, kind X, and the word "um" where the
    // sequence number belongs. The rest of each call is well formed, so the bad field alone causes
    // the refusal.
    const char* chamadas[] = {
        "Incluir|@|31/02/2024|@|3|@|5|@|2|@|F|@|7|@|9|@|12|@|",
        "Incluir|@|14/06/2024|@|7|@|5|@|2|@|F|@|7|@|9|@|12|@|",
        "Incluir|@|14/06/2024|@|3|@|5|@|2|@|X|@|7|@|9|@|12|@|",
        "Alterar|@|14/06/2024|@|3|@|5|@|2|@|F|@|7|@|13|@|um|@|9|@|12|@|",
    };
    for (const char* c : chamadas) {
        SCOPED_TRACE(c);
        QFile::remove(root.local(QStringLiteral("C:\\Varneto.Net\\Retorno_VB6_Fim.INI")));
        chamada(QString::fromLatin1(c));
        movimento_falta_caixa tela;
        ScreenDriver d(&tela);
        // The screen is already closed although no key was pressed. The reply must exist even so,
        // since the calling program gets no other sign that its call has ended.
        EXPECT_FALSE(tela.isVisible());
        EXPECT_FALSE(resposta().isEmpty());
    }
    EXPECT_EQ(faltas(), QStringList{});
}

// A change or deletion naming an entry the table does not hold touches no other entry: told, and
// the screen closes with the reply.
TEST_F(MovimentoFaltaCaixa, ACallNamingAMissingEntryChangesNothingAndReplies)
{
    chamada(QStringLiteral("Incluir|@|14/06/2024|@|3|@|5|@|2|@|F|@|7|@|9|@|12|@|"));
    {
        movimento_falta_caixa tela;
        ScreenDriver d(&tela);
        d.typeHere(QStringLiteral("13")).enter().typeHere(QStringLiteral("8")).key(Qt::Key_F11);
        d.click(QStringLiteral("cmd_cancelar"));
    }
    const QStringList antes = faltas();
    const QStringList caixaAntes = pista();
    ASSERT_EQ(antes.size(), 1);
    // The first call names employee 14, who has no entry, with sequence 0. The second names
    // employee 13 with sequence 2, while only sequence 1 exists. Neither may slide over to the one
    // stored row.
    for (const char* c : {"Alterar|@|14/06/2024|@|3|@|5|@|2|@|F|@|7|@|14|@|0|@|9|@|12|@|",
                          "Excluir|@|14/06/2024|@|3|@|5|@|2|@|F|@|7|@|13|@|2|@|9|@|12|@|"}) {
        SCOPED_TRACE(c);
        QFile::remove(root.local(QStringLiteral("C:\\Varneto.Net\\Retorno_VB6_Fim.INI")));
        chamada(QString::fromLatin1(c));
        ui.expectMessage(QStringLiteral("Registro não encontrado!"));
        movimento_falta_caixa tela;
        ScreenDriver d(&tela);
        EXPECT_FALSE(tela.isVisible());
        EXPECT_FALSE(resposta().isEmpty());
        EXPECT_EQ(faltas(), antes);
        EXPECT_EQ(pista(), caixaAntes);
    }
}

TEST_F(MovimentoFaltaCaixa, TheMonthTotalsRunFromThe26thToThe25th)
{
    // Stores a row through the record class, which allows dates and signs to be set directly. No
    // screen posts it, so the helper at the end supplies the missing entry.
    auto lanca = [](const QDate& data, const char* tipo, int valor) {
        cMovimentoFaltaCaixa f;
        f.Empresa = 1;
        f.Data = data;
        f.Periodo = QStringLiteral("1");
        f.CodigoFuncionario = 12;
        f.TipoMovimento = QString::fromLatin1(tipo);
        f.Valor = kvt::Currency(valor);
        f.NumeroIlha = 1;
        ASSERT_TRUE(f.Incluir());
        kvt::test::LancaOrigensSemLancamento(*gConexao);
    };
    // The shortages are powers of ten, so a total shows which days it took in. Days 26/05 and
    // 25/06 give 10 + 100 = 110; the 1 of 25/05 or the 1000 of 26/06 would show at once if
    // counted.
    lanca(QDate(2024, 5, 25), "F", 1);
    lanca(QDate(2024, 5, 26), "F", 10);
    lanca(QDate(2024, 6, 25), "F", 100);
    lanca(QDate(2024, 6, 26), "F", 1000);
    lanca(QDate(2024, 6, 1), "V", 7);
    lanca(QDate(2024, 6, 1), "S", -3);
    movimento_falta_caixa tela;
    ScreenDriver d(&tela);
    // The totals belong to the month of the entry on screen. The first entry, of 25/05, still lies
    // in the month before, so the test moves on one entry to 26/05.
    d.click(QStringLiteral("cmd_primeiro")).click(QStringLiteral("cmd_proximo"));   // 26/05
    EXPECT_EQ(texto(d, "txtData"), QStringLiteral("26/05/2024"));
    EXPECT_EQ(rotulo(d, "lblTotalFalta"), QStringLiteral("110,00"));
    EXPECT_EQ(rotulo(d, "lblTotalVale"), QStringLiteral("7,00"));
    // The general total is 110 + 7 = 117: shortages and vouchers. The surplus of -3 in the same
    // month is not taken off.
    EXPECT_EQ(rotulo(d, "lblTotalGeral"), QStringLiteral("117,00"));
}

// --- Two workstations on the same shift and employee -------------------------------------------

constexpr int kFaltasPorCaixa = 4;

TEST(MovimentoFaltaCaixaConcorrente, CaixaFilho)
{
    const int caixa = kvt::test::caixaFilho();
    // Without a till number this test skips itself. The parent test below starts it once for each
    // of the two tills, both against the same database.
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    movimento_falta_caixa tela;
    ScreenDriver d(&tela);
    for (int i = 1; i <= kFaltasPorCaixa; ++i) {
        // Till 1 enters 101 to 104 and till 2 enters 201 to 204. With all eight amounts different,
        // a row joined to the other till's settlement or ledger entry would be noticed by its
        // amount.
        kvt::test::digitaFaltaDoTurno(d, QString::number(caixa * 100 + i));
        d.key(Qt::Key_F11);
        // The next entry has started, so this one was saved. The loop stops at the first failure,
        // because the counts in the parent would be wrong from then on.
        ASSERT_EQ(tela.estado(), movimento_falta_caixa::Estado::Incluindo);
        d.click(QStringLiteral("cmd_cancelar"));
    }
    d.click(QStringLiteral("cmd_sair"));
}

TEST_F(MovimentoFaltaCaixa, TwoWorkstationsOnOneShiftAndEmployeeLoseNoEntry)
{
    const QString banco = kvt::test::onPostgres() ? db.settings().database : db.settings().file;
    kvt::test::rodaCaixasFilhos(QStringLiteral("MovimentoFaltaCaixaConcorrente.CaixaFilho"), banco);
    const int total = 2 * kFaltasPorCaixa;
    EXPECT_EQ(faltas().size(), total);
    // All eight entries share date, shift, employee and kind, so they draw on one sequence. With
    // eight rows, a highest sequence of 8 means that the tills did not both work from the same
    // last number.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT MAX(Ordem) FROM Movimento_Falta_Caixa")).toInt(), total);
    EXPECT_EQ(pista().size(), total);
    EXPECT_EQ(baixas().size(), total);
    // Joins each shortage to the settlement whose number it holds and compares the amounts as
    // well. Eight matches mean that neither till's row names a settlement of the other.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Falta_Caixa f JOIN Baixa_Pagar b ON "
                                                "b.Empresa = f.Empresa AND b.Registro = f.[Numero do Registro da Baixa] "
                                                "AND b.Valor = f.Valor"))
                  .toInt(),
              total);
    // Each ledger key carries its own row's sequence.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Falta_Caixa f JOIN MovimentoCaixaPista p ON "
                                                "p.Empresa = f.Empresa AND p.Data = f.Data AND p.[Numero do Movimento] = "
                                                "f.[Numero do Movimento do Caixa] AND p.Valor = f.Valor"))
                  .toInt(),
              total);
    cMovimentoFaltaCaixa f;
    kvt::Currency soma;
    // Adds up what both tills typed: 410 for the first and 810 for the second, 1220 together. The
    // total for shift 2 and island 1 has to equal it, so no amount was lost or counted twice.
    for (int c = 1; c <= 2; ++c)
        for (int i = 1; i <= kFaltasPorCaixa; ++i) soma += kvt::Currency(c * 100 + i);
    EXPECT_EQ(f.TotalizaFalta(1, QDate(2024, 6, 14), QDate(2024, 6, 14), QStringLiteral("2"), 1), soma);
}

// --- A save cut inside its transaction ------------------------------------------------------------

TEST_F(MovimentoFaltaCaixa, ASettlementRefusedRollsTheWholeSaveBack)
{
    movimento_falta_caixa tela;
    ScreenDriver d(&tela);
    // Makes the database refuse writes to Baixa_Pagar until retira() is called. The save then
    // fails at its settlement, and what it wrote before has to be rolled back.
    kvt::test::RecusaDoBanco recusa(db.con(), QStringLiteral("Baixa_Pagar"));
    digita(d, "14062024", "2", "1", "Falta de Caixa", "12", "10");
    ui.expectMessage(QStringLiteral("Não foi possível incluir registro de baixa à pagar!"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Integridade!"));
    EXPECT_EQ(tela.estado(), movimento_falta_caixa::Estado::Incluindo) << "what was typed stays";
    EXPECT_EQ(faltas(), QStringList{});
    EXPECT_EQ(pista(), QStringList{});
    recusa.retira();
    // The second attempt uses the Ok button where the first used F11. Nothing is typed again, so
    // the entry saved is the one that was refused.
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(faltas().size(), 1);
    d.click(QStringLiteral("cmd_cancelar"));
}

TEST_F(MovimentoFaltaCaixa, ASaveKilledAtEachStatementLeavesNothingOrTheWholeEntry)
{
    // Leaves the form filled and unsaved, since the harness starts the save itself and cuts it at
    // one statement after another.
    const auto preenche = [](ScreenDriver& d) { digita(d, "14062024", "2", "1", "Falta de Caixa", "12", "10"); };
    // Returns the number of stored shortages after requiring the same number in the ledger and
    // among the settlements, so a partly written entry fails wherever the cut fell.
    const auto gravados = [&] {
        const int n = faltas().size();
        EXPECT_EQ(pista().size(), n);
        EXPECT_EQ(baixas().size(), n);
        return n;
    };
    const int mortes = GravacoesMortas<movimento_falta_caixa>(preenche, gravados);
    EXPECT_GT(mortes, 3);
}

TEST_F(MovimentoFaltaCaixa, AChangeOrADeletionKilledAtEachStatementLeavesTheEntryAsItWas)
{
    {
        movimento_falta_caixa tela;
        ScreenDriver d(&tela);
        digita(d, "14062024", "2", "1", "Falta de Caixa", "12", "10");
        d.key(Qt::Key_F11);
        d.click(QStringLiteral("cmd_cancelar"));
    }
    // The 5 is the place of the amount in a row of faltas(), counted from zero. The lambda opens
    // the change and types 25 but leaves the save to the harness.
    AlteracaoEExclusaoMortas<movimento_falta_caixa>([this] { return faltas(); }, 5, [](ScreenDriver& d) {
        d.click(QStringLiteral("cmd_alterar"));
        d.replace(QStringLiteral("txtValor"), QStringLiteral("25"));
    });
}

// --- The hidden supplier rewrite ------------------------------------------------------------------

TEST_F(MovimentoFaltaCaixa, CtrlPOnNovoGivesTheFirstHalfOf2008sSettlementsTheirKindsSupplierOnce)
{
    // The voucher supplier of the options is not registered: its settlements get the name ".".
    cConfiguracao c;
    ASSERT_TRUE(c.LocalizarCodigo(1));
    // The options are one string read by position, so the blanks belong to it and its width must
    // be kept. The results below show 50 used for shortages and surpluses and 77 for vouchers.
    c.OpcoesSistema = QStringLiteral("000000000  50  77   ");
    ASSERT_TRUE(c.Alterar(1));
    struct Caso {
        QDate data;
        const char* tipo;
        int baixa;   // 0: its settlement is missing
    };
    // The dates stand on both sides of the two limits: 31/12/2007 and 01/07/2008 lie outside,
    // 01/01/2008 and 30/06/2008 inside. Each of the three kinds occurs at least once within the
    // period.
    const Caso casos[] = {
        {QDate(2007, 12, 31), "F", 1}, {QDate(2008, 1, 1), "F", 2},   {QDate(2008, 3, 20), "V", 3},
        {QDate(2008, 5, 2), "S", 4},   {QDate(2008, 6, 30), "F", 0},  {QDate(2008, 7, 1), "V", 6},
    };
    int ordem = 0;
    for (const Caso& k : casos) {
        cMovimentoFaltaCaixa f;
        f.Empresa = 1;
        f.Data = k.data;
        f.Periodo = QStringLiteral("1");
        f.CodigoFuncionario = 12;
        f.TipoMovimento = QString::fromLatin1(k.tipo);
        f.Valor = kvt::Currency(10);
        f.NumeroIlha = 1;
        // The case with 0 gets settlement number 5, which is never stored. Its row therefore
        // points to a settlement that cannot be found, and that brings up the message expected
        // during the run.
        f.NumeroRegistroBaixa = k.baixa ? k.baixa : 5;
        ASSERT_TRUE(f.Incluir());
        kvt::test::LancaOrigensSemLancamento(*gConexao);
        if (!k.baixa) continue;
        cBaixaPagar b;
        b.Empresa = 1;
        b.Registro = k.baixa;
        // Each settlement starts with supplier 1 and the name ".,.", which the rewrite itself
        // would not produce. A row that still shows them afterwards was left untouched.
        b.CodigoFornecedor = 1;
        b.NomeFornecedor = QStringLiteral(".,.");
        b.DataEmissao = k.data;
        b.Valor = b.ValorPagamento = f.Valor;
        // The comparison counts as 0 or 1, which gives origin 3 for a shortage or surplus and 4
        // for a voucher, the same origins the screen writes.
        b.Origem = 3 + (QLatin1String(k.tipo) == QLatin1String("V"));
        ASSERT_TRUE(b.Incluir());
        ++ordem;
    }
    ASSERT_EQ(ordem, 5);
    // Settlements 1 and 6 lie outside the half-year and keep their old supplier. Numbers 2 and 4
    // go to supplier 50 and number 3 to 77. Number 5 is absent because it was never stored.
    const QStringList esperadas{
        QStringLiteral("1|1|.,."), QStringLiteral("2|50|FALTAS DE CAIXA"), QStringLiteral("3|77|."),
        QStringLiteral("4|50|FALTAS DE CAIXA"), QStringLiteral("6|1|.,."),
    };
    movimento_falta_caixa tela;
    ScreenDriver d(&tela);
    // The second pass expects the same three messages and the same rows. Settlements already
    // rewritten must come out unchanged, and the missing one is reported again.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        // The missing settlement is reported between the opening and closing messages: the run
        // goes on past it and still finishes.
        ui.expectMessage(QStringLiteral("PROCESSAMENTO"))
            .expectMessage(QStringLiteral("Não foi possível localizar registro de baixa!"))
            .expectMessage(QStringLiteral("Processamento Concluído!"));
        d.key(QStringLiteral("cmd_novo"), Qt::Key_P, Qt::ControlModifier);
        QStringList baixasAgora;
        // Keeps only number, supplier and supplier name, the three fields this test is about, so
        // the comparison does not depend on amounts or dates.
        for (const QString& b : baixas()) baixasAgora << b.section(u'|', 0, 2);
        EXPECT_EQ(baixasAgora, esperadas);
        EXPECT_EQ(tela.estado(), movimento_falta_caixa::Estado::Navegando);
    }
}

}  // namespace
