// The company cash book played as the office clerk plays it: manual entries typed, altered and
// deleted, automatic and closing entries shown only, the day's totals, the moves, the balance
// recalculation, the automatic posting other screens call, two tills posting at once and a
// program killed in the middle of a posting.

#include "caixa_fixture.h"

#include "../devices/child_process.h"
#include "cash/movimento_caixa.h"
#include "records/cMovimentoFinanceiro.h"
#include "support/caixas_filhos.h"
#include "support/screen_driver.h"

#include "support/duas_estacoes.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using kvt::cash::movimento_caixa;
using kvt::test::CaixaTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// The tests drive the real screen by widget name and then compare the stored rows as text. In a
// row from caixa() the fields start with date, number, amount, debit account, credit account,
// history code and entry type, so "14/06|2|150.5|111010001||1|1|1|0" is a manual entry with a
// debit side only. Type 1 is manual and type 2 automatic.
class MovimentoCaixa : public CaixaTest {
protected:
    void SetUp() override
    {
        CaixaTest::SetUp();
        planoDeContas();
    }
    // A new entry typed from Novo on, as the clerk walks it with Enter; the Ok is left to the test.
    static void digita(ScreenDriver& d, const char* data, const char* debito, const char* valor, const char* historico,
                       const char* credito = nullptr)
    {
        // A null account or history leaves that field untouched, which is how the tests reach the
        // refusals. The focus checks along the way fail if the order in which Enter walks the
        // fields changes.
        d.click(QStringLiteral("cmd_novo"));
        EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
        d.replace(QStringLiteral("msk_data"), QString::fromLatin1(data)).enter();
        if (credito) d.type(QStringLiteral("txtContaReduzidaCredito"), QString::fromLatin1(credito)).enter();
        if (debito) d.type(QStringLiteral("txtContaReduzidaDebito"), QString::fromLatin1(debito)).enter();
        // The amount is focused by name, so the walk does not depend on which of the two accounts
        // were typed.
        d.focus(QStringLiteral("txt_valor")).typeHere(QString::fromLatin1(valor)).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("dtcbo_historico"));
        if (historico) d.choose(QStringLiteral("dtcbo_historico"), QString::fromLatin1(historico));
        // The two texts go to whichever fields Enter reaches after the history, and one more Enter
        // must land on the Ok button.
        d.enter().typeHere(QStringLiteral("SANGRIA")).enter().typeHere(QStringLiteral("D-1")).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    }
    static QString texto(const ScreenDriver& d, const char* nome) { return d.get<QLineEdit>(QString::fromLatin1(nome))->text(); }
    static QString rotulo(const ScreenDriver& d, const char* nome) { return d.get<QLabel>(QString::fromLatin1(nome))->text(); }
    static bool ativo(const ScreenDriver& d, const char* nome) { return d.get<QPushButton>(QString::fromLatin1(nome))->isEnabled(); }
};

TEST_F(MovimentoCaixa, ATypedEntryTakesTheNumberTheInsertGivesAndShowsTheDaysTotals)
{
    movimento_caixa tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Movimento do Caixa"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    EXPECT_FALSE(ativo(d, "cmd_alterar")) << "no entry yet";
    // The number shown on Novo is only a proposal. Cancelling uses none up, as the posting from
    // the other workstation further down still gets 1.
    d.click(QStringLiteral("cmd_novo"));
    EXPECT_EQ(texto(d, "txt_numero_movimento"), QStringLiteral("1"));
    EXPECT_EQ(texto(d, "msk_data"), QStringLiteral("15/06/2024")) << "the default date offered";
    d.click(QStringLiteral("cmd_cancelar"));
    digita(d, "14062024", "10", "150.5", "RECEBIMENTO");
    EXPECT_EQ(texto(d, "txt_valor"), QStringLiteral("150,50"));
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("dtcboContaDebito"))->currentText(), QStringLiteral("CAIXA GERAL"));
    // Another workstation posts meanwhile: the proposed number is not the stored one.
    ASSERT_EQ(lanca(QDate(2024, 6, 14), "40", "", "111010001", 2, 7), 1);
    linhasDasEntradasAutomaticas();
    d.click(QStringLiteral("cmd_ok"));
    // The other posting took number 1 while the typed entry was open, so the typed one is stored
    // as 2 and the screen must show 2 after the Ok. The day's totals then include both rows,
    // 150.50 on the debit side and 40 on the credit side.
    EXPECT_EQ(caixa(), (QStringList{QStringLiteral("14/06|1|40||111010001|7|2|1|0"), QStringLiteral("14/06|2|150.5|111010001||1|1|1|0")}));
    EXPECT_EQ(texto(d, "txt_numero_movimento"), QStringLiteral("2"));
    EXPECT_EQ(rotulo(d, "lblTotalDebito"), QStringLiteral("150,50"));
    EXPECT_EQ(rotulo(d, "lblTotalCredito"), QStringLiteral("40,00"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    EXPECT_TRUE(ativo(d, "cmd_alterar"));
    EXPECT_EQ(auditoria(QStringLiteral("movimento_caixa")), QStringList{}) << "the screen writes no audit rows";
}

TEST_F(MovimentoCaixa, AnEntryNeedsAnAmountAHistoryAndOneAccountAtLeast)
{
    struct Caso {
        const char* debito;
        const char* credito;
        const char* valor;
        const char* historico;
        const char* mensagem;   // "" when stored
    };
    // Each refused case lacks one thing and has the rest, so its message can come from that check
    // alone. A typed zero counts as no amount. The accepted case has to stay last, because every
    // refusal also expects an empty cash book.
    const Caso casos[] = {
        {"10", nullptr, "", "RECEBIMENTO", "Informe o valor."},
        {"10", nullptr, "0", "RECEBIMENTO", "Informe o valor."},
        {"10", nullptr, "12", nullptr, "Selecione um histórico."},
        {nullptr, nullptr, "12", "PAGAMENTO", "Selecione uma conta."},
        {nullptr, "20", "12", "PAGAMENTO", ""},
    };
    movimento_caixa tela;
    ScreenDriver d(&tela);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        digita(d, "15062024", c.debito, c.valor, c.historico, c.credito);
        if (!*c.valor) EXPECT_EQ(texto(d, "txt_valor"), QStringLiteral("0,00")) << "an empty amount shows 0";
        // The expected message is registered before the click, since it is shown while the click
        // is being handled.
        if (*c.mensagem) ui.expectMessage(QString::fromUtf8(c.mensagem));
        d.click(QStringLiteral("cmd_ok"));
        if (*c.mensagem) {
            EXPECT_EQ(ui.messages().back().title, QStringLiteral("Atenção!"));
            EXPECT_EQ(caixa(), QStringList{});
            // A refused entry stays open for editing; cancelling it lets the next round start from
            // Novo again.
            d.click(QStringLiteral("cmd_cancelar"));
        }
    }
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("15/06|1|12||311010001|2|1|1|0")}) << "one side is enough";
}

TEST_F(MovimentoCaixa, OnlyManualEntriesAreAlteredOrDeleted)
{
    // The entries get numbers 1 to 3 in date order: manual, closing, automatic. The screen opens
    // on the last one, so stepping back meets the automatic entry first, then the closing one, and
    // ends on the manual one.
    lanca(QDate(2024, 6, 13), "10", "111010001", "311010001");
    lanca(QDate(2024, 6, 14), "20", "111010001", "", cMovimentoFinanceiro::Fechamento);
    lanca(QDate(2024, 6, 15), "30", "", "311010001", cMovimentoFinanceiro::Automatico, 7);
    linhasDasEntradasAutomaticas();
    movimento_caixa tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_tipo_movimento"))->currentText(), QStringLiteral("2 - Automático"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(ativo(d, "cmd_alterar"));
        EXPECT_FALSE(ativo(d, "cmd_excluir"));
        // The shortcuts for altering and deleting are tried as well as the buttons. Neither may
        // open the data frame, and no question is expected from F4. F8 then steps to the previous
        // entry.
        d.key(Qt::Key_F3).key(Qt::Key_F4);
        EXPECT_FALSE(d.get<QWidget>(QStringLiteral("frm_dados"))->isEnabled());
        d.key(Qt::Key_F8);
    }
    EXPECT_EQ(texto(d, "txt_numero_movimento"), QStringLiteral("1"));
    EXPECT_TRUE(ativo(d, "cmd_alterar"));
    // Altered: another amount and date; the entry keeps its number.
    d.key(Qt::Key_F3);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor"));
    // The date is changed along with the amount to show that number 1 stays with the entry when it
    // moves from 13/06 to 12/06. F11 confirms like the Ok button.
    d.replace(QStringLiteral("txt_valor"), QStringLiteral("11,25")).focus(QStringLiteral("msk_data"));
    d.replace(QStringLiteral("msk_data"), QStringLiteral("12062024")).key(Qt::Key_F11);
    EXPECT_EQ(caixa().first(), QStringLiteral("12/06|1|11.25|111010001|311010001|1|1|1|0"));
    EXPECT_EQ(texto(d, "msk_data"), QStringLiteral("12/06/2024"));
    // Deleted after the question, No first.
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbNo);
    d.key(Qt::Key_F4);
    // Answering No must leave the three rows in place; only the Yes below removes one.
    EXPECT_EQ(caixa().size(), 3);
    ui.expectMessage(QStringLiteral("Deseja Realmente Excluir Este Registro?"), ui::vbYes);
    d.click(QStringLiteral("cmd_excluir"));
    EXPECT_EQ(caixa().size(), 2);
    EXPECT_EQ(texto(d, "txt_numero_movimento"), QStringLiteral("3")) << "the company's last entry is shown";
}

TEST_F(MovimentoCaixa, TheMovesWalkTheCompanysEntriesInDateAndNumberOrder)
{
    // Numbers follow the order of insertion and the walk follows the date first, so the entries
    // are visited as 2, 1, 3. Walking by number alone would fail here.
    lanca(QDate(2024, 6, 14), "10", "111010001", "");
    lanca(QDate(2024, 6, 13), "20", "111010001", "");
    lanca(QDate(2024, 6, 14), "30", "111010001", "311010001");
    movimento_caixa tela;
    ScreenDriver d(&tela);
    auto mostrado = [&] { return texto(d, "msk_data") + u' ' + texto(d, "txt_numero_movimento"); };
    EXPECT_EQ(mostrado(), QStringLiteral("14/06/2024 3"));
    // Only the two entries of 14/06 count: 10 and 30 make the debit total, and the 30 alone has a
    // credit account.
    EXPECT_EQ(rotulo(d, "lblTotalDebito"), QStringLiteral("40,00")) << "every entry of the date with a debit account";
    EXPECT_EQ(rotulo(d, "lblTotalCredito"), QStringLiteral("30,00"));
    // The screen already stands on the last entry, so F9 gives the message and the focus is
    // expected on the button that goes back. F8 on the first entry likewise keeps that entry on
    // display. F7 and F10 jump to the two ends.
    ui.expectMessage(QStringLiteral("Fim de Arquivo."));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_anterior"));
    d.key(Qt::Key_F7);
    EXPECT_EQ(mostrado(), QStringLiteral("13/06/2024 2"));
    ui.expectMessage(QStringLiteral("Início de Arquivo."));
    d.key(Qt::Key_F8);
    EXPECT_EQ(mostrado(), QStringLiteral("13/06/2024 2"));
    d.key(Qt::Key_F9);
    EXPECT_EQ(mostrado(), QStringLiteral("14/06/2024 1"));
    d.key(Qt::Key_F10);
    EXPECT_EQ(mostrado(), QStringLiteral("14/06/2024 3"));
}

TEST_F(MovimentoCaixa, AccountsAreTypedByTheirReducedCodeAndAMissingOneIsTold)
{
    // An entry whose account has left the chart is still shown.
    lanca(QDate(2024, 6, 15), "10", "999999999", "311010001");
    // Registered before the screen exists, because the constructor already loads the last entry
    // and reports its missing account.
    ui.expectMessage(QStringLiteral("Conta não cadastrada=999999999"));
    movimento_caixa tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro de Integridade"));
    // The side whose account is missing is left blank while the other side is still filled in:
    // account 311010001 shows as reduced code 20.
    EXPECT_EQ(texto(d, "txtContaReduzidaDebito"), QString());
    EXPECT_EQ(texto(d, "txtContaReduzidaCredito"), QStringLiteral("20"));

    d.click(QStringLiteral("cmd_novo")).enter();
    ui.expectMessage(QStringLiteral("Conta não cadastrada!"));
    // The code is looked up when Tab leaves the field. An unknown one gives the message and keeps
    // the focus there, so the clerk can type over it.
    d.type(QStringLiteral("txtContaReduzidaDebito"), QStringLiteral("77")).tab();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtContaReduzidaDebito"));
    d.replace(QStringLiteral("txtContaReduzidaDebito"), QStringLiteral("11")).tab();
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("dtcboContaDebito"))->currentText(), QStringLiteral("BANCO DO POVO"));
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("dtcboContaDebito"))->findText(QStringLiteral("ATIVO")), -1)
        << "only the accounts that take entries";
    ui.expectMessage(QStringLiteral("Histórico não cadastrado!"));
    // Code 5 is unknown and gives the message registered above; typing 2 over it then selects
    // PAGAMENTO.
    d.type(QStringLiteral("txtHistoricoPadrao"), QStringLiteral("5")).tab();
    d.replace(QStringLiteral("txtHistoricoPadrao"), QStringLiteral("2")).tab();
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("dtcbo_historico"))->currentText(), QStringLiteral("PAGAMENTO"));
    d.replace(QStringLiteral("txt_valor"), QStringLiteral("5")).key(Qt::Key_F11);
    // The entry with the missing account holds number 1, so this one is 2. Reduced code 11 was
    // stored as the full account 112010001.
    EXPECT_EQ(caixa().last(), QStringLiteral("15/06|2|5|112010001||2|1|1|0"));
}

TEST_F(MovimentoCaixa, CtrlROnNovoRecalculatesTheAccountBalances)
{
    lanca(QDate(2024, 6, 13), "100", "111010001", "311010001");
    lanca(QDate(2024, 6, 14), "25.5", "411010001", "111010001");
    // An amount of one ten-thousandth shows that the balances keep four decimal places and are not
    // rounded to cents.
    lanca(QDate(2024, 6, 14), "0.0001", "111010001", "");
    movimento_caixa tela;
    ScreenDriver d(&tela);
    ui.expectMessage(QStringLiteral("Deseja realmente recalcular o saldo das contas?"), ui::vbNo);
    d.key(QStringLiteral("cmd_novo"), Qt::Key_R, Qt::ControlModifier);
    // Answering No must write nothing, so the balance table is still empty.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Saldo_Conta")).toInt(), 0);
    // The second pass must give the same figures as the first, which shows that the balances are
    // replaced and not added to the old ones.
    for (int vez = 0; vez < 2; ++vez) {
        ui.expectMessage(QStringLiteral("Deseja realmente recalcular o saldo das contas?"), ui::vbYes)
            .expectMessage(QStringLiteral("Saldo das contas recalculado com sucesso!"));
        d.key(QStringLiteral("cmd_novo"), Qt::Key_R, Qt::ControlModifier);
        QStringList saldos;
        const auto rs = db->AbreRecordset(
            QStringLiteral("SELECT [Codigo da Conta], [Total Debito], [Total Credito], Saldo FROM Saldo_Conta ORDER BY 1"));
        for (int r = 0; r < rs.count(); ++r)
            saldos << rs.at(r, 0).toString() + u'|' + rs.at(r, 1).toCurrency().toPlainString() + u'|' +
                          rs.at(r, 2).toCurrency().toPlainString() + u'|' + rs.at(r, 3).toCurrency().toPlainString();
        // The balance is debit less credit. Account 111010001 has 100 + 0.0001 on the debit side
        // and 25.5 on the credit side, which leaves 74.5001; an account with credits only comes
        // out negative.
        EXPECT_EQ(saldos, (QStringList{QStringLiteral("111010001|100.0001|25.5|74.5001"), QStringLiteral("311010001|0|100|-100"),
                                       QStringLiteral("411010001|25.5|0|25.5")}));
    }
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Operação Concluída"));
}

TEST_F(MovimentoCaixa, AnAutomaticPostingTakesTheIntegrationsAccountsOrIsRefusedWithoutOne)
{
    gUsuario = 7;
    const cMovimentoFinanceiro::Entrada e{1, QDate(2024, 6, 15), kvt::Currency(300), QString(), QStringLiteral(" TURNO 1 "), gUsuario};
    // The caller passes no accounts or history: the integration found by name supplies them, and
    // the row is stored as automatic. An unknown name is refused with number 0, a message and a
    // title, and adds no row, so callers must check the number.
    const auto feito = cMovimentoFinanceiro::LancaIntegracao(QStringLiteral("COMPOSICAO CAIXA-DINHEIRO"), e);
    EXPECT_EQ(feito.numero, 1);
    EXPECT_TRUE(feito.mensagem.isEmpty());
    const auto sem = cMovimentoFinanceiro::LancaIntegracao(QStringLiteral("COMPOSICAO CAIXA-MOEDA"), e);
    EXPECT_EQ(sem.numero, 0);
    EXPECT_EQ(sem.mensagem, QStringLiteral("Não existe a integração=COMPOSICAO CAIXA-MOEDA."));
    EXPECT_EQ(sem.titulo, QStringLiteral("Registro Inexistente"));
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("15/06|1|300|111010001|311010001|7|2|1|7")});
    linhasDasEntradasAutomaticas();
    cMovimentoFinanceiro m;
    // The last argument picks the side to search. The account was posted as a credit, so the same
    // search on the debit side finds nothing.
    ASSERT_TRUE(m.LocalizarConta(1, QDate(2024, 6, 15), QStringLiteral("311010001"), QStringLiteral("C")));
    // The complement was passed with a space at each end and comes back trimmed.
    EXPECT_EQ(m.Complemento, QStringLiteral("TURNO 1"));
    EXPECT_FALSE(m.LocalizarConta(1, QDate(2024, 6, 15), QStringLiteral("311010001"), QStringLiteral("D")));
}

// --- Two tills posting to one cash book at once ----------------------------------------------------

constexpr int kLancamentosPorCaixa = 8;

// Each till types manual entries on the screen and posts automatic ones (a composition's cash,
// whose lines the test writes afterwards), one transaction each, alternately.
TEST(MovimentoCaixaConcorrente, CaixaFilho)
{
    // The value is positive only in a process started by the parent test; in an ordinary run this
    // test skips itself.
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    // The child sets up its own connection and a fixed clock, so both tills post on 15/06/2024
    // whenever the test runs.
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    movimento_caixa tela;
    ScreenDriver d(&tela);
    for (int i = 1; i <= kLancamentosPorCaixa; ++i) {
        d.click(QStringLiteral("cmd_novo"));
        d.replace(QStringLiteral("msk_data"), QStringLiteral("15062024"));
        d.type(QStringLiteral("txtContaReduzidaDebito"), QStringLiteral("10")).tab();
        d.replace(QStringLiteral("txt_valor"), QString::number(caixa * 100 + i));
        d.type(QStringLiteral("txtHistoricoPadrao"), QStringLiteral("1")).tab();
        d.click(QStringLiteral("cmd_ok"));
        // Being back in navigation shows that the Ok was accepted. Any other state stops the till
        // here, before later entries are typed over an open one.
        ASSERT_EQ(tela.estado(), movimento_caixa::Estado::Navegando);
        // The automatic posting runs inside a transaction opened by the caller. A refusal shows as
        // number 0 and a failed commit as a false result, so both are checked.
        kvt::db::Transacao t(*gConexao);
        const auto l = cMovimentoFinanceiro::LancaIntegracao(
            QStringLiteral("COMPOSICAO CAIXA-DINHEIRO"), {1, QDate(2024, 6, 15), kvt::Currency(caixa * 1000 + i), {}, {}, gUsuario});
        ASSERT_GT(l.numero, 0);
        ASSERT_TRUE(t.Confirma());
    }
    d.click(QStringLiteral("cmd_sair"));
}

TEST_F(MovimentoCaixa, TwoTillsPostingAtOnceLoseNoEntry)
{
    // The children have to open the same database as this test, which is known by its name on
    // PostgreSQL and by its file otherwise.
    const QString banco = kvt::test::onPostgres() ? db.settings().database : db.settings().file;
    // The child test is chosen by its full name as text, so renaming its suite or the test means
    // changing this string too.
    kvt::test::rodaCaixasFilhos(QStringLiteral("MovimentoCaixaConcorrente.CaixaFilho"), banco);
    linhasDasEntradasAutomaticas();
    // Two tills, two kinds of entry, eight of each: 32 rows.
    const int total = 2 * 2 * kLancamentosPorCaixa;
    EXPECT_EQ(caixa().size(), total);
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(DISTINCT [Numero do Movimento]) FROM Movimento_Caixa")).toInt(), total);
    // With 32 rows, 32 distinct numbers and 32 as the highest, the numbers run from 1 to 32 with
    // no gap and no repeat.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT MAX([Numero do Movimento]) FROM Movimento_Caixa")).toInt(), total);
    kvt::Currency soma;
    for (int caixa = 1; caixa <= 2; ++caixa)
        for (int i = 1; i <= kLancamentosPorCaixa; ++i) soma += kvt::Currency(caixa * 100 + i) + kvt::Currency(caixa * 1000 + i);
    cMovimentoFinanceiro m;
    // Both kinds of entry debit the cash account, so the debit total covers every amount posted:
    // 8872 from the first till and 17672 from the second, 26544 together.
    EXPECT_EQ(m.TotalizaValor(1, QDate(2024, 6, 15), QDate(2024, 6, 15), QStringLiteral("D")), soma);
}

// --- A program killed in the middle of a posting -------------------------------------------------------

using kvt::test::gComandosAteMorte;
using kvt::test::morreNaTransacao;
using kvt::test::semPintura;

// A recalculation killed after each statement of its transaction leaves the balances as they were
// or wholly new; an entry's Ok killed the same way leaves no entry or the whole one.
TEST_F(MovimentoCaixa, AProgramKilledInTheMiddleLeavesNothingHalfWritten)
{
    lanca(QDate(2024, 6, 13), "100", "111010001", "311010001");
    lanca(QDate(2024, 6, 14), "25.5", "411010001", "111010001");
    ASSERT_TRUE(cMovimentoFinanceiro().RecalculaSaldo(1));
    // Posted after the first recalculation, so that old and new balances differ. The cash account
    // stands at 74.5 before the recalculation under test and at 79 after it.
    lanca(QDate(2024, 6, 14), "4.5", "111010001", "");
    // The row count is read with the balance so that a state in which some accounts were removed
    // and not yet written again would show too.
    auto saldos = [&] {
        return db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Saldo_Conta")).toString() + u'/' +
               db->ExecutaEscalar(QStringLiteral("SELECT SUM(Saldo) FROM Saldo_Conta WHERE [Codigo da Conta] = '111010001'"))
                   .toCurrency()
                   .toPlainString();
    };
    const QString antes = saldos();
    int mortes = 0;
    // Each round lets the child live one statement longer, until a child finishes by itself and
    // ends the loop. The 50 is only an upper limit.
    for (int comando = 1; comando < 50; ++comando) {
        SCOPED_TRACE("killed after statement " + std::to_string(comando));
        const auto fim = kvt::test::inChild([&] {
            // The child works on a connection of its own, so its death leaves the parent's
            // connection usable for reading what was left behind.
            auto con = db.another();
            gConexao = con.get();
            movimento_caixa tela;
            semPintura(tela);
            ScreenDriver d(&tela);
            ui.expectMessage(QStringLiteral("Deseja realmente recalcular o saldo das contas?"), ui::vbYes)
                .expectMessage(QStringLiteral("Saldo das contas recalculado com sucesso!"));
            gComandosAteMorte = comando;
            // The probe goes in only after the screen is built and comes out right after the key,
            // so the statements that load the screen are not counted.
            kvt::db::cConexao::setStatementProbe(morreNaTransacao);
            d.key(QStringLiteral("cmd_novo"), Qt::Key_R, Qt::ControlModifier);
            kvt::db::cConexao::setStatementProbe(nullptr);
            // A failed check inside the child does not reach the parent's test result by itself,
            // so it is handed over as the exit code.
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        const QString agora = saldos();
        if (!fim.killed) {
            EXPECT_EQ(fim.code, 0);
            EXPECT_EQ(agora, QStringLiteral("3/79"));
            break;
        }
        ++mortes;
        // A death before the commit must leave 3/74.5 and one after it 3/79; anything else would
        // be a half-written recalculation.
        EXPECT_TRUE(agora == antes || agora == QStringLiteral("3/79")) << agora.toStdString();
    }
    // Guards against a probe that never fires, in which case the first child would finish normally
    // and nothing would have been tested.
    EXPECT_GT(mortes, 3);

    for (int comando = 1; comando < 50; ++comando) {
        SCOPED_TRACE("Ok killed after statement " + std::to_string(comando));
        // Counted anew each round, because a child killed after its commit leaves its entry in the
        // table for the rounds that follow.
        const int antesOk = caixa().size();
        const auto fim = kvt::test::inChild([&] {
            auto con = db.another();
            gConexao = con.get();
            movimento_caixa tela;
            semPintura(tela);
            ScreenDriver d(&tela);
            // The entry is typed before the probe is installed, so the deaths fall within the work
            // of the Ok.
            digita(d, "15062024", "10", "9", "RECEBIMENTO");
            gComandosAteMorte = comando;
            kvt::db::cConexao::setStatementProbe(morreNaTransacao);
            d.click(QStringLiteral("cmd_ok"));
            kvt::db::cConexao::setStatementProbe(nullptr);
            return ::testing::Test::HasFailure() ? 1 : 0;
        });
        const QStringList agora = caixa();
        // Either no row was added or one complete row was, with date, amount, debit account,
        // history and type all in place. Looking at the last row is enough, as no other date in
        // the table is later than 15/06.
        EXPECT_TRUE(agora.size() == antesOk || (agora.size() == antesOk + 1 && agora.last().startsWith(u"15/06|") &&
                                                agora.last().contains(QStringLiteral("|9|111010001||1|1|1|"))))
            << agora.join(u' ').toStdString();
        if (!fim.killed) {
            EXPECT_EQ(fim.code, 0);
            break;
        }
    }
}

// A manual entry another workstation changed or deleted while this screen showed it is never
// written back from the screen.
TEST_F(MovimentoCaixa, AnEntryChangedOrDeletedAtAnotherStationIsNeverWrittenBackFromTheScreen)
{
    // This second connection plays the other workstation; its statements reach the table without
    // the open screen taking part.
    auto outra = db.another();
    ASSERT_TRUE(outra);
    // Three different amounts tell whose write is in the table: 10 as first stored, 11,25 typed on
    // the screen and 12 written by the other station. The delete question is answered Yes, so a
    // refused deletion cannot be put down to the clerk's answer.
    kvt::test::ConfereDuasEstacoes(
        {.grava = [this] { lanca(QDate(2024, 6, 13), "10", "111010001", "311010001"); },
         .tela = [] { return std::make_unique<movimento_caixa>(); },
         .caixaAlterada = QStringLiteral("txt_valor"),
         .textoAlterado = QStringLiteral("11,25"),
         .perguntasExclusao = {{QStringLiteral("Deseja Realmente Excluir Este Registro?"), kvt::ui::vbYes}},
         .limpa = {QStringLiteral("DELETE FROM Movimento_Caixa")},
         .alteraLa = {QStringLiteral("UPDATE Movimento_Caixa SET Valor = 12")},
         .excluiLa = {QStringLiteral("DELETE FROM Movimento_Caixa")},
         .linhas = [this] { return caixa(); }},
        *outra, ui);
}

}  // namespace
