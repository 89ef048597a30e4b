// The single settlement of fuelling notes played as the office clerk plays it: a customer chosen,
// a line of the grid picked, the date and amount typed, Ok; the settled line altered and reversed;
// a program killed inside the settlement; two clerks settling the same line; another workstation
// changing the line the settlement moves.

#include "receber_fixture.h"

#include "../devices/child_process.h"
#include "receivables/baixa_nota_abastecimento.h"
#include "receivables/lancamentos_receber.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "support/caixas_filhos.h"
#include "support/portao_filhos.h"
#include "support/screen_driver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <csignal>

namespace {

using kvt::receivables::baixa_nota_abastecimento;
using kvt::test::ReceberTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// The fuelling dates of the seeded lines. The first is also the limit tested below: a settlement
// on 09/06 is refused and one on 10/06 goes through.
const QDate k10(2024, 6, 10);
const QDate k12(2024, 6, 12);

// Seeds three open lines for customer 1 and one for customer 2. In customer 1's grid, row 0 is the
// plain line of 120.02, row 1 the flagged one of 177.00 and row 2 the one of company 2, and the
// tests pick them by these positions.
class BaixaNota : public ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        grava(nota(1, 1, k10, 1, 1, "20.345", "120.02"));
        grava(nota(1, 1, k12, 1, 4, "30", "177.00", 1));
        grava(nota(2, 1, k12, 2, 1, "10", "58.99"));
        grava(nota(1, 2, k12, 3, 1, "5", "29.50"));
    }
    // The customer typed and the grid row picked with Enter, as the clerk does.
    static void escolhe(ScreenDriver& d, const char* cliente, int linha)
    {
        // Enter on the customer fills the grid and moves the focus there. The row has to be made
        // current before Return, which acts on the current row.
        d.type(QStringLiteral("txt_cliente"), QString::fromLatin1(cliente)).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("MSFlexGrid"));
        d.get<QTableWidget>(QStringLiteral("MSFlexGrid"))->setCurrentCell(linha, 0);
        d.key(QStringLiteral("MSFlexGrid"), Qt::Key_Return);
    }
    static QString rotulo(const ScreenDriver& d, const char* nome) { return d.get<QLabel>(QString::fromLatin1(nome))->text(); }
    // Counts the empty row at the end too, so three open lines give 4.
    static int linhasGrade(const ScreenDriver& d) { return d.get<QTableWidget>(QStringLiteral("MSFlexGrid"))->rowCount(); }
};

TEST_F(BaixaNota, ASettledLineAndItsReversalLeaveTheNoteExactlyAsItWas)
{
    // Kept as text from before anything is settled, to be compared with the table after the
    // reversal.
    const QStringList antes = linhas(QStringLiteral("Movimento_Nota_Abastecimento"));
    baixa_nota_abastecimento tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Baixa de Notas de Abastecimento"));
    EXPECT_FALSE(tela.cmd_alterar->isEnabled()) << "nothing settled yet";
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_cliente"));

    escolhe(d, "1", 0);
    EXPECT_EQ(linhasGrade(d), 4) << "every company's lines and one empty row";
    // Mode 1 means a line is loaded for settling, 0 that none is, and 2, further down, that a
    // settled line is being altered.
    EXPECT_EQ(tela.modo(), 1);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    EXPECT_EQ(rotulo(d, "lbl_total"), QStringLiteral("120,02"));
    EXPECT_EQ(rotulo(d, "lbl_tipo_movimento"), QStringLiteral("1 - Caixa de combustíveis"));
    EXPECT_EQ(tela.msk_data_baixa->text(), QStringLiteral("15/06/2024"));
    // One day before the fuelling date, so Ok must refuse it. The amount, 125.00 against a total
    // of 120,02, is not what is refused.
    d.replace(QStringLiteral("msk_data_baixa"), QStringLiteral("09062024")).enter();
    d.replace(QStringLiteral("txt_valor_baixado"), QStringLiteral("125.00")).enter();
    ui.expectMessage(QStringLiteral("A data da baixa deve ser maior que 10/06/2024."));
    d.click(QStringLiteral("cmd_ok"));
    // The fuelling day itself is accepted. F11 does the work of Ok here.
    d.replace(QStringLiteral("msk_data_baixa"), QStringLiteral("10062024"));
    d.key(Qt::Key_F11);

    EXPECT_EQ(tela.modo(), 0);
    // Settling moves the line: of four open lines three remain, and the fourth is now found among
    // the settlements.
    EXPECT_EQ(conta(QStringLiteral("Movimento_Nota_Abastecimento")), 3);
    cBaixaNotaAbastecimento b;
    ASSERT_TRUE(b.LocalizarUltimaBaixa(1));
    // The amount typed is kept on the settlement, while the cash entry checked below carries the
    // note's 120.02. The 4.98 paid above the total does not appear in the entry.
    EXPECT_EQ(b.ValorPago.toPlainString(), QStringLiteral("125"));
    EXPECT_EQ(b.Quantidade.toPlainString(), QStringLiteral("20.345")) << "the note's own quantity";
    EXPECT_EQ(b.CodigoEcf, 3);
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("10/06|120.02|300123401|TM:1 P:2 TRANSPORTADORA RIO VERDE LTDA|"
                                                  "111010001|112010001|5|2")})
        << "the entry carries the note's total";
    EXPECT_EQ(gDataBaixa, k10) << "the next settlement is offered on this line's fuelling date";
    EXPECT_TRUE(tela.cmd_extornar->isEnabled());
    EXPECT_EQ(rotulo(d, "lbl_numero_nota"), QStringLiteral("300123401"));

    // Altered: date and amount only; the entry stays as it was posted. Alterar clicked with the
    // focus in the grid opens the whole edit, as F3 does.
    ASSERT_EQ(d.focusedName(), QStringLiteral("MSFlexGrid"));
    d.click(QStringLiteral("cmd_alterar"));
    EXPECT_EQ(tela.modo(), 2);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_baixa"));
    // While a settled line is being altered, the other commands are locked and the move buttons
    // hidden, so the edit has to be finished or cancelled first.
    for (const char* nome : {"cmd_alterar", "cmd_extornar", "cmd_pesquisa", "cmd_sair"})
        EXPECT_FALSE(d.control(QString::fromLatin1(nome))->isEnabled()) << nome;
    EXPECT_FALSE(d.control(QStringLiteral("frm_move"))->isVisible());
    EXPECT_TRUE(d.control(QStringLiteral("txt_valor_baixado"))->isEnabled());
    // Only the payment date follows this change, to 14/06; DataBaixa stays at 10/06. The amount is
    // typed with a comma here and with a point earlier, and both are read.
    d.replace(QStringLiteral("msk_data_baixa"), QStringLiteral("14062024")).enter();
    d.replace(QStringLiteral("txt_valor_baixado"), QStringLiteral("130,00"));
    d.click(QStringLiteral("cmd_ok"));
    ASSERT_TRUE(b.LocalizarUltimaBaixa(1));
    EXPECT_EQ(b.DataPagamento, QDate(2024, 6, 14));
    EXPECT_EQ(b.DataBaixa, k10);
    EXPECT_EQ(b.ValorPago.toPlainString(), QStringLiteral("130"));
    // Still the one entry from the settlement: altering neither posts a second nor removes the
    // first.
    EXPECT_EQ(caixa().size(), 1);

    // Reversed after the alteration: the note comes back whole and its entry goes.
    ui.expectMessage(QStringLiteral("Deseja realmente extornar esta baixa?"), ui::vbYes);
    d.click(QStringLiteral("cmd_extornar"));
    // Compares the whole table and not just its row count, so a column lost on the way to the
    // settlement and back would show.
    EXPECT_EQ(linhas(QStringLiteral("Movimento_Nota_Abastecimento")), antes);
    EXPECT_EQ(conta(QStringLiteral("Baixa_Nota_Abastecimento")), 0);
    EXPECT_TRUE(caixa().isEmpty());
    // The only settlement is gone, so there is nothing left to reverse, and the grid is back to
    // its three lines and the empty row.
    EXPECT_FALSE(tela.cmd_extornar->isEnabled());
    EXPECT_EQ(linhasGrade(d), 4);
    d.click(QStringLiteral("cmd_sair"));
}

// A customer with a unit discount has notes with sub-cent totals: the total shown settles them, an
// amount below it is still refused, and a refused amount keeps its text selected.
TEST_F(BaixaNota, ANoteWithSubCentDigitsIsSettledAtTheTotalShown)
{
    // The stored total has four decimals, 58.9949, and is shown as 58,99. Compared unrounded, the
    // shown amount would fall short by 0.0049 and the note could not be settled at the price the
    // clerk sees.
    grava(nota(1, 2, k10, 7, 1, "10", "58.9949"));
    baixa_nota_abastecimento tela;
    ScreenDriver d(&tela);
    escolhe(d, "2", 0);
    EXPECT_EQ(rotulo(d, "lbl_total"), QStringLiteral("58,99"));
    d.replace(QStringLiteral("msk_data_baixa"), QStringLiteral("10062024"));
    // One cent under the shown total, the nearest amount that must still be refused.
    d.replace(QStringLiteral("txt_valor_baixado"), QStringLiteral("58,98"));
    ui.expectMessage(QStringLiteral("O valor baixado não pode ser menor que 58,99."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor_baixado"));
    EXPECT_EQ(tela.txt_valor_baixado->selectedText(), QStringLiteral("58,98"));
    // Typed without clearing the field first: the refused text is still selected, so the new
    // amount replaces it.
    d.typeHere("58,99");
    d.key(Qt::Key_F11);
    EXPECT_EQ(tela.modo(), 0);
    cBaixaNotaAbastecimento b;
    ASSERT_TRUE(b.LocalizarUltimaBaixa(1));
    // The amount typed is stored, without the note's extra digits.
    EXPECT_EQ(b.ValorPago.toPlainString(), QStringLiteral("58.99"));
}

TEST_F(BaixaNota, AFlaggedLineIsSettledWithoutAnEntryAndAnotherCompanysLineIsNot)
{
    baixa_nota_abastecimento tela;
    ScreenDriver d(&tela);
    escolhe(d, "1", 2);   // company 2's line
    EXPECT_EQ(tela.modo(), 0) << "listed but not loaded";
    // With no line loaded, Ok must write nothing, even though a grid row is current.
    d.click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(conta(QStringLiteral("Baixa_Nota_Abastecimento")), 0);
    d.click(QStringLiteral("cmd_cancelar"));

    tela.MSFlexGrid->setCurrentCell(1, 0);
    // Space picks the current row just as Return does.
    d.key(QStringLiteral("MSFlexGrid"), Qt::Key_Space);
    ASSERT_EQ(tela.modo(), 1);
    EXPECT_EQ(rotulo(d, "lbl_total"), QStringLiteral("177,00"));
    // The total is also the lower limit for a flagged line: 170 is refused and 177 passes.
    d.replace(QStringLiteral("txt_valor_baixado"), QStringLiteral("170"));
    ui.expectMessage(QStringLiteral("O valor baixado não pode ser menor que 177,00."));
    d.click(QStringLiteral("cmd_ok"));
    d.replace(QStringLiteral("txt_valor_baixado"), QStringLiteral("177"));
    d.click(QStringLiteral("cmd_ok"));
    cBaixaNotaAbastecimento b;
    ASSERT_TRUE(b.LocalizarUltimaBaixa(1));
    // A movement number of 0 stands for no cash entry, which the empty cash list confirms.
    EXPECT_EQ(b.NumeroMovimentoFinanceiro, 0);
    EXPECT_EQ(b.Situacao, 1);
    EXPECT_TRUE(caixa().isEmpty());
}

TEST_F(BaixaNota, TwoClerksSettlingTheSameLineOneWinsTheOtherIsTold)
{
    baixa_nota_abastecimento primeiro;
    ScreenDriver a(&primeiro);
    // Both screens load the same line before either settles, so the second goes on to work from a
    // line that no longer exists.
    escolhe(a, "2", 0);
    baixa_nota_abastecimento segundo;
    ScreenDriver b(&segundo);
    escolhe(b, "2", 0);
    ASSERT_EQ(primeiro.modo(), 1);
    ASSERT_EQ(segundo.modo(), 1);
    // Settled with the date and amount the screen proposes. The message announced next belongs to
    // the second screen only.
    a.click(QStringLiteral("cmd_ok"));
    ui.expectMessage(QStringLiteral("Esta nota de abastecimento já foi baixada em outra estação."));
    b.click(QStringLiteral("cmd_ok"));
    // One settlement and one entry, so the refused screen left nothing behind, and it drops back
    // to mode 0 instead of keeping the stale line loaded.
    EXPECT_EQ(conta(QStringLiteral("Baixa_Nota_Abastecimento")), 1);
    EXPECT_EQ(caixa().size(), 1);
    EXPECT_EQ(segundo.modo(), 0);
}

// Killed once the open line is deleted and before the settled line is written: the note is still
// open, nothing was settled or posted.
TEST_F(BaixaNota, AProgramKilledInsideTheSettlementLeavesTheNoteOpen)
{
    const QStringList antes = linhas(QStringLiteral("Movimento_Nota_Abastecimento"));
    const auto fim = kvt::test::inChild([&] {
        // A connection of the child's own, so that the kill ends its session in the middle of the
        // transaction while the parent's stays usable for the checks.
        auto con = db.another();
        gConexao = con.get();
        baixa_nota_abastecimento tela;
        tela.setUpdatesEnabled(false);
        ScreenDriver d(&tela);
        escolhe(d, "2", 0);
        // Set after the line is chosen, so the lookups that fill the grid and load the line do not
        // use up the count.
        kvt::test::gComandosAteMorte = 3;
        kvt::db::cConexao::setStatementProbe(kvt::test::morreNaTransacao);
        d.click(QStringLiteral("cmd_ok"));
        kvt::db::cConexao::setStatementProbe(nullptr);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    // Has to hold for the rest to mean anything: an open note would also be the result of a
    // settlement that never began.
    EXPECT_TRUE(fim.killed);
    EXPECT_EQ(linhas(QStringLiteral("Movimento_Nota_Abastecimento")), antes);
    EXPECT_EQ(conta(QStringLiteral("Baixa_Nota_Abastecimento")), 0);
    EXPECT_TRUE(caixa().isEmpty());
}

// Customer 2's open line, as stored.
cMovimentoNotaAbastecimento linhaDoCliente2()
{
    cMovimentoNotaAbastecimento nota;
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT * FROM Movimento_Nota_Abastecimento WHERE [Codigo do Cliente] = 2"));
    EXPECT_EQ(rs.count(), 1);
    // Loads only when exactly one line was found. The function returns a value, so a fatal ASSERT
    // cannot be used, and without the test a failed count would go on to load from no row.
    if (rs.count() == 1) nota.carregar(rs);
    return nota;
}

// The settling workstation, held just after its transaction's first statement (the line read
// under lock) until the other workstation's change waits for it.
void baixaSegurada()
{
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(1);
    // Read before the probe is set; otherwise this SELECT would be the first statement held, with
    // no transaction open and no lock taken.
    const auto chave = kvt::receivables::ChaveDe(linhaDoCliente2());
    cBaixaNotaAbastecimento baixa;
    kvt::receivables::Avisos avisos;
    kvt::db::cConexao::setStatementProbe(kvt::test::seguraNoPrimeiroComando);
    // Calls the settlement directly, without a screen. The 58.99 paid is above the line's 29.50,
    // so the lower limit on the amount does not get in the way.
    const auto r = kvt::receivables::BaixaNota(chave, k12, *kvt::Currency::parse(QStringLiteral("58.99")),
                                               QStringLiteral("CLIENTE 2"), baixa, avisos);
    kvt::db::cConexao::setStatementProbe(nullptr);
    // Shows that the hold took place, so the other station's change really met a settlement in
    // progress.
    EXPECT_TRUE(kvt::test::seguradoNoPrimeiroComando());
    EXPECT_EQ(r, kvt::receivables::Resultado::Feito);
}

TEST_F(BaixaNota, AChangeMeetingTheSettlementWaitsForItAndTheSettledLineIsTheStoredOne)
{
    const auto outra = db.another();
    // Must exist before the fork, since its place is read from the environment and handed to the
    // child a few lines below.
    kvt::test::PortaoFilhos portao;
    auto p = kvt::test::forkTill(baixaSegurada, {{QStringLiteral("KVT_CAIXA_FILHO"), QStringLiteral("1")},
                                                 {QStringLiteral("KVT_BANCO_FILHO"),
                                                  kvt::test::onPostgres() ? db.settings().database : db.settings().file},
                                                 {QStringLiteral("KVT_PORTAO_FILHOS"), qEnvironmentVariable("KVT_PORTAO_FILHOS")}});
    // Starts at -1 so that an update that never ran cannot pass for one that found no rows, which
    // gives 0.
    int mudou = -1;
    kvt::test::rodaEnquantoSegurado([&] {
        // Aims at the line the child has read under lock, so it waits for the settlement to
        // commit, and by then the line has left the table.
        mudou = outra->ExecutaSQL(QStringLiteral("UPDATE Movimento_Nota_Abastecimento SET Quantidade = 99 WHERE [Codigo do Cliente] = 2"));
    });
    // Waits up to two minutes for the child. Its failed checks come back as a non-zero exit code,
    // with its output printed to show which one failed.
    ASSERT_TRUE(p->waitForFinished(120000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    // The settlement first: the change finds nothing left, and the settled line is the one stored.
    EXPECT_EQ(mudou, 0);
    EXPECT_EQ(conta(QStringLiteral("Movimento_Nota_Abastecimento")), 3);
    // 5 is the quantity seeded; 99 would mean the change had slipped in between the locked read
    // and the move.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT Quantidade FROM Baixa_Nota_Abastecimento WHERE [Codigo do Cliente] = 2"))
                  .toCurrency()
                  .toPlainString(),
              QStringLiteral("5"));
    EXPECT_EQ(caixa().size(), 1) << "the settlement's one entry";
}

}  // namespace
