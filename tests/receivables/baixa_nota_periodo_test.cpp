// The settlement of a customer's notes per period as the office clerk runs it, and as the
// companion program's request runs it: every company's lines under one trade bill, each with its
// own entry, and their reversal; a program killed inside the run.

#include "receber_fixture.h"

#include "../devices/child_process.h"
#include "receivables/baixa_duplicata_receber.h"
#include "receivables/baixa_nota_abastecimento_periodo.h"
#include "records/cBaixaDuplicataReceber.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cDuplicataReceber.h"
#include "support/caixas_filhos.h"
#include "support/portao_filhos.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <csignal>

namespace {

using kvt::receivables::baixa_nota_abastecimento_periodo;
using kvt::test::ReceberTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// The five notes are chosen to test the selection. Three of customer 1, dated 3, 5 and 7 June,
// fall in the range 1 to 10 June and give 58.99 + 118.00 + 29.50 = 206.49, one is too late and one
// is customer 2's. The tests below repeat these sums as literal text, so changing an amount or a
// date here means changing them as well.
class BaixaPeriodo : public ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        grava(nota(1, 1, QDate(2024, 6, 3), 1, 1, "10", "58.99"));
        grava(nota(2, 1, QDate(2024, 6, 5), 2, 4, "20", "118.00"));
        // The extra last argument flags this line. Its 29.50 still counts in the bill, but its
        // settlement gets no ledger entry, so bill and ledger differ by that amount.
        grava(nota(1, 1, QDate(2024, 6, 7), 3, 1, "5", "29.50", 1));
        grava(nota(1, 1, QDate(2024, 6, 12), 4, 1, "7", "41.30"));   // outside the range
        grava(nota(1, 2, QDate(2024, 6, 5), 5, 1, "3", "17.70"));    // another customer
    }
    // Fills the form in the order the clerk does, with Enter after each date. The focus check at
    // the end proves that the three dates were accepted and that the form is ready for either
    // button. The dates are typed as bare digits, day first.
    static void periodo(ScreenDriver& d, const char* inicial, const char* final, const char* baixa)
    {
        d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA"));
        d.replace(QStringLiteral("msk_data_inicial"), QString::fromLatin1(inicial)).enter();
        d.replace(QStringLiteral("msk_data_final"), QString::fromLatin1(final)).enter();
        d.replace(QStringLiteral("msk_data_baixa"), QString::fromLatin1(baixa)).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_baixa"));
    }
};

TEST_F(BaixaPeriodo, EveryCompanysLinesGoUnderOneBillAndComeBackExactly)
{
    // The whole table is kept as text before the run, so the reversal can be held to giving back
    // every open line exactly, not just the right number of lines.
    const QStringList antes = linhas(QStringLiteral("Movimento_Nota_Abastecimento"));
    baixa_nota_abastecimento_periodo tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Baixa de Notas de Abastecimento p/ Período"));
    // The settlement date of 9 June lies before the period's last day, 10 June. The screen refuses
    // it when the button is pressed, not when the field is left, so periodo() still ends on the
    // button.
    periodo(d, "01062024", "10062024", "09062024");
    ui.expectMessage(QStringLiteral("A data da baixa deve ser maior ou igual a 10/06/2024."));
    d.click(QStringLiteral("cmd_baixa"));
    d.replace(QStringLiteral("msk_data_baixa"), QStringLiteral("15062024"));
    // The dialogs are queued in the order they appear, before the click that raises them.
    // Answering No to the second question leaves an open bill in Duplicata_Receber; the next test
    // answers Yes and finds a paid one instead.
    ui.expectMessage(QStringLiteral("Este cliente tem R$ 206,49 de notas no peíodo informado."), ui::vbYes)
        .expectMessage(QStringLiteral("Deseja gerar Duplicata Baixada?"), ui::vbNo)
        .expectMessage(QStringLiteral("Baixa de notas de abastecimento concluida!"));
    d.click(QStringLiteral("cmd_baixa"));

    cDuplicataReceber dup;
    ASSERT_TRUE(dup.LocalizarCodigo(1, 1));
    EXPECT_EQ(dup.ValorVencimento.toPlainString(), QStringLiteral("206.49"));
    EXPECT_EQ(dup.DataPeriodoInicial, QDate(2024, 6, 1));
    EXPECT_EQ(dup.DataVencimento, QDate(2024, 6, 15));
    // Of the five notes, the three settled ones have left the open table. The note of the 12th and
    // the other customer's stay.
    EXPECT_EQ(conta(QStringLiteral("Movimento_Nota_Abastecimento")), 2);
    const auto rs = db->AbreRecordset(QStringLiteral(
        "SELECT Empresa, [Numero da Duplicata], [Valor Pago], [Numero do Movimento Financeiro] FROM Baixa_Nota_Abastecimento"
        " ORDER BY [Data do Abastecimento]"));
    ASSERT_EQ(rs.count(), 3);
    // Sorted by fuelling date, the rows are those of the 3rd, 5th and 7th, so row 1 is the note
    // written under company 2. It is billed under company 1's bill 1 all the same.
    EXPECT_EQ(rs.at(1, 0).toInt(), 2) << "company 2's line keeps its company";
    for (int r = 0; r < 3; ++r) EXPECT_EQ(rs.at(r, 1).toInt(), 1);
    EXPECT_EQ(rs.at(1, 2).toCurrency().toPlainString(), QStringLiteral("118"));
    EXPECT_EQ(rs.at(2, 3).toInt(), 0) << "the flagged line posts nothing";
    // Two entries stand for three settled lines: 58.99 + 118 = 176.99, which is the bill's 206.49
    // less the flagged 29.50. Both carry the settlement date of 15 June, not the fuelling date,
    // and the note's number as their document.
    EXPECT_EQ(caixa(), (QStringList{QStringLiteral("15/06|58.99|300123401|TM:1 P:2 TRANSPORTADORA RIO VERDE LTDA|111010001|112010001|5|2"),
                                    QStringLiteral("15/06|118|300123402|TM:1 P:2 TRANSPORTADORA RIO VERDE LTDA|111010001|112010001|5|2")}));

    ui.expectMessage(QStringLiteral("Este cliente tem R$ 206,49 de notas baixadas no peíodo informado."), ui::vbYes)
        .expectMessage(QStringLiteral("Extorno de notas de abastecimento concluido!"));
    // The form still holds the period and the customer, so the reversal picks the same three
    // lines. The second click further down finds none left and must say so instead of running
    // again.
    d.click(QStringLiteral("cmd_extornar"));
    EXPECT_EQ(linhas(QStringLiteral("Movimento_Nota_Abastecimento")), antes);
    EXPECT_TRUE(caixa().isEmpty());
    EXPECT_FALSE(dup.LocalizarCodigo(1, 1)) << "the bill goes with its lines";
    ui.expectMessage(QStringLiteral("Este cliente não tem notas de abastecimento baixadas neste período!"));
    d.click(QStringLiteral("cmd_extornar"));
}

TEST_F(BaixaPeriodo, TheCompanionsRequestSettlesTheNotesConferredOnOneDayUnderAPaidBill)
{
    // Conferred on the 6th: the lines of the 5th (both companies); the bill spans their fuelling dates.
    gString = QStringLiteral("ConfereNotaAbastecimento|@|Baixar|@|1|@|06/06/2024|@|15/06/2024|@|");
    ui.expectMessage(QStringLiteral("Este cliente tem R$ 118,00 de notas no peíodo informado."), ui::vbYes)
        .expectMessage(QStringLiteral("Deseja gerar Duplicata Baixada?"), ui::vbYes)
        .expectMessage(QStringLiteral("Baixa de notas de abastecimento concluida!"));
    // The screen takes its work from gString and runs it without a click, which is why the request
    // and the three expected dialogs have to be in place before it is created. Customer 2's note
    // is also of the 5th, yet the total is 118,00: the request is limited to one customer.
    baixa_nota_abastecimento_periodo tela;
    ScreenDriver d(&tela);
    EXPECT_TRUE(tela.chkNotaConferida->isChecked());
    cBaixaDuplicataReceber paga;
    ASSERT_TRUE(paga.LocalizarCodigo(1, 1));
    EXPECT_EQ(paga.ValorPago.toPlainString(), QStringLiteral("118"));
    // Both ends of the bill's period are the 5th, the fuelling date of its only line, although the
    // request named the 6th.
    EXPECT_EQ(paga.DataPeriodoInicial, QDate(2024, 6, 5));
    EXPECT_EQ(paga.DataPeriodoFinal, QDate(2024, 6, 5));
    EXPECT_EQ(conta(QStringLiteral("Baixa_Nota_Abastecimento")), 1);
    d.key(Qt::Key_F6);
    QDirIterator arquivos(root.path(), {QStringLiteral("Retorno_VB6_Fim.INI")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_TRUE(arquivos.hasNext()) << "the companion program is told the screen closed";

    // The bill paid note by note has no payment of its own: the settlements' re-run posts nothing
    // for it, however often it runs.
    const QStringList livro = caixa();
    // One settled line gives one ledger entry. This list is the reference for the loop, where a
    // second entry of 118 would mean that the paid bill had been posted again on top of its note.
    ASSERT_EQ(livro.size(), 1);
    kvt::receivables::baixa_duplicata_receber baixas;
    ScreenDriver b(&baixas);
    // The first screen is still alive, so the second one is made the active window and the events
    // are processed before keys are sent to it.
    baixas.activateWindow();
    ScreenDriver::settle();
    for (int vez = 0; vez < 2; ++vez) {
        ui.expectMessage(QStringLiteral("PROCESSAMENTO")).expectMessage(QStringLiteral("Processamento Concluído!"));
        ASSERT_TRUE(baixas.cmd_alterar->isEnabled());
        b.focus(QStringLiteral("cmd_alterar"));
        b.key(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(caixa(), livro);
    }
}

// A reversal takes its trade bill with it (part of a bill reduces it), so the notes settled again
// are billed once; a bill paid through its own settlement refuses the reversal. Each run repeated
// changes nothing.
TEST_F(BaixaPeriodo, AReversalTakesItsBillSoSettlingAgainBillsOnce)
{
    // Lists the open bills as "number|amount" in number order, so that one comparison catches a
    // wrong amount, a leftover bill and a duplicate alike.
    const auto duplicatas = [&] {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT [Numero do Documento], [Valor do Vencimento] FROM Duplicata_Receber ORDER BY [Numero do Documento]"));
        for (int r = 0; r < rs.count(); ++r) out << rs.at(r, 0).toString() + u'|' + rs.at(r, 1).toCurrency().toPlainString();
        return out;
    };
    baixa_nota_abastecimento_periodo tela;
    ScreenDriver d(&tela);
    // Settles a period and leaves an open bill. The expected total is part of the dialog's text,
    // so each call also checks which lines the screen selected.
    const auto baixa = [&](const char* inicial, const char* final, const char* total) {
        periodo(d, inicial, final, "15062024");
        ui.expectMessage(QStringLiteral("Este cliente tem R$ ") + QString::fromLatin1(total) +
                             QStringLiteral(" de notas no peíodo informado."),
                         ui::vbYes)
            .expectMessage(QStringLiteral("Deseja gerar Duplicata Baixada?"), ui::vbNo)
            .expectMessage(QStringLiteral("Baixa de notas de abastecimento concluida!"));
        d.click(QStringLiteral("cmd_baixa"));
    };
    const auto extorno = [&](const char* inicial, const char* final, const char* total) {
        periodo(d, inicial, final, "15062024");
        ui.expectMessage(QStringLiteral("Este cliente tem R$ ") + QString::fromLatin1(total) +
                             QStringLiteral(" de notas baixadas no peíodo informado."),
                         ui::vbYes)
            .expectMessage(QStringLiteral("Extorno de notas de abastecimento concluido!"));
        d.click(QStringLiteral("cmd_extornar"));
    };
    baixa("01062024", "10062024", "206,49");
    ASSERT_EQ(duplicatas(), QStringList{QStringLiteral("1|206.49")});
    // Settled again: nothing is left to bill.
    ui.expectMessage(QStringLiteral("Este cliente não tem notas de abastecimento neste período!"));
    // The same form is sent again without retyping. A single message is queued, so neither the
    // confirmation nor the question about the bill may come up.
    d.click(QStringLiteral("cmd_baixa"));
    EXPECT_EQ(duplicatas(), QStringList{QStringLiteral("1|206.49")});

    // The 3rd taken back: the bill keeps the other two lines; settled again under a bill of its own.
    extorno("01062024", "04062024", "58,99");
    // The bill shrinks by the line taken back: 206.49 - 58.99 = 147.50. It keeps its number, so
    // settling that line again needs a new bill, number 2.
    EXPECT_EQ(duplicatas(), QStringList{QStringLiteral("1|147.5")});
    baixa("01062024", "04062024", "58,99");
    EXPECT_EQ(duplicatas(), (QStringList{QStringLiteral("1|147.5"), QStringLiteral("2|58.99")}));
    // All taken back: both bills go; settled again: one bill of the whole, once.
    extorno("01062024", "10062024", "206,49");
    // The range now covers lines of both bills, 147.50 + 58.99 = 206.49, and one reversal empties
    // them both. With no bill left, the next settlement starts again at number 1.
    EXPECT_EQ(duplicatas(), QStringList{});
    EXPECT_TRUE(caixa().isEmpty());
    baixa("01062024", "10062024", "206,49");
    EXPECT_EQ(duplicatas(), QStringList{QStringLiteral("1|206.49")});
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT SUM([Valor Pago]) FROM Baixa_Nota_Abastecimento WHERE [Numero da Duplicata] = 1"))
                  .toCurrency()
                  .toPlainString(),
              QStringLiteral("206.49"));

    // The bill paid at the cash desk meanwhile: the reversal is refused and nothing moves.
    db->ExecutaSQL(QStringLiteral("DELETE FROM Duplicata_Receber"));
    // Builds by hand the state after a payment: the open bill is gone and a paid record stands in
    // its place. Its entry number 9 matches the ledger row inserted below and marks a payment of
    // the bill itself, unlike the bill paid note by note in the test above.
    cBaixaDuplicataReceber paga;
    paga.Empresa = 1;
    paga.NumeroDocumento = 1;
    paga.CodigoCliente = 1;
    paga.DataEmissao = paga.DataPagamento = QDate(2024, 6, 15);
    paga.ValorVencimento = paga.ValorPago = *kvt::Currency::parse(QStringLiteral("206.49"));
    paga.NumeroMovimentoBaixa = 9;
    ASSERT_TRUE(paga.Incluir());
    // Its payment's entry.
    ASSERT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO Movimento_Caixa (Empresa, Data, [Numero do Movimento], Valor,"
                                            " [Numero do Documento], [Codigo do Tipo de Movimento], [Fluxo de Caixa])"
                                            " VALUES (1, ?, 9, 206.49, '1', 2, 1)"),
                             {QDate(2024, 6, 15)}),
              1);
    const QStringList baixadas = linhas(QStringLiteral("Baixa_Nota_Abastecimento"));
    periodo(d, "01062024", "10062024", "15062024");
    ui.expectMessage(QStringLiteral("Este cliente tem R$ 206,49 de notas baixadas no peíodo informado."), ui::vbYes)
        .expectMessage(QStringLiteral("A duplicata 1 destas notas já foi paga. Extorne o pagamento da duplicata antes. Nada foi extornado."));
    // The total is still shown and confirmed first; the refusal comes after the Yes. The settled
    // lines and the ledger are then compared to prove that nothing was reversed before the paid
    // bill was noticed.
    d.click(QStringLiteral("cmd_extornar"));
    EXPECT_EQ(linhas(QStringLiteral("Baixa_Nota_Abastecimento")), baixadas);
    EXPECT_EQ(caixa().size(), 3) << "the lines' two and the payment's";
}

// --- A note written on a till while the office settles the period ----------------------------------

struct NotaDoCaixa : kvt::test::ReceberTest {
    using ReceberTest::nota;
};

// The office, inside its settlement, is held until the till has written its note or waits for it.
bool gEscritorioSegurado = false;
// Called by the connection for its statements while installed as the probe. Statements outside a
// transaction pass, the first one inside is held, and the flag, raised before the wait, lets the
// later ones through.
void seguraEscritorio(bool emTransacao)
{
    if (gEscritorioSegurado || !emTransacao) return;
    gEscritorioSegurado = true;
    kvt::test::seguraAteOutroCaixa();
}

// Workstation 1, the office, settles the customer's period; workstation 2, a till, writes a note of
// the same customer in the period meanwhile.
TEST(NotaPeriodoFilho, Caixa)
{
    // In an ordinary run of the test program there is no child number, so the test skips itself.
    // The parent test below starts it once for each workstation.
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    if (caixa == 2) {
        // The till's note is dated 8 June and so falls within the period. Its 23.60 is what
        // separates the two accepted outcomes: 206.49 without it, 230.09 with it.
        cMovimentoNotaAbastecimento n = NotaDoCaixa::nota(1, 1, QDate(2024, 6, 8), 9, 1, "4", "23.60");
        kvt::test::rodaEnquantoSegurado([&] { EXPECT_TRUE(n.Incluir()); });
        return;
    }
    baixa_nota_abastecimento_periodo tela;
    ScreenDriver d(&tela);
    d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA"));
    d.replace(QStringLiteral("msk_data_inicial"), QStringLiteral("01062024"));
    d.replace(QStringLiteral("msk_data_final"), QStringLiteral("10062024"));
    d.replace(QStringLiteral("msk_data_baixa"), QStringLiteral("15062024"));
    filho.ui.expectMessage(QStringLiteral("Este cliente tem R$ 206,49 de notas no peíodo informado."), ui::vbYes)
        .expectMessage(QStringLiteral("Deseja gerar Duplicata Baixada?"), ui::vbNo)
        .expectMessage(QStringLiteral("Baixa de notas de abastecimento concluida!"));
    // The probe is installed only around the click, so the statements that filled the form cannot
    // use up the single hold. The check after it makes sure the office really was held, as without
    // that the two programs would not have met.
    kvt::db::cConexao::setStatementProbe(seguraEscritorio);
    d.click(QStringLiteral("cmd_baixa"));
    kvt::db::cConexao::setStatementProbe(nullptr);
    EXPECT_TRUE(gEscritorioSegurado);
}

TEST_F(BaixaPeriodo, ANoteWrittenWhileThePeriodIsSettledIsBilledOrLeftOpen)
{
    // The gate has to exist before the children start, since they meet through it. They receive
    // the database's name on PostgreSQL and its file otherwise.
    kvt::test::PortaoFilhos portao;
    kvt::test::rodaCaixasFilhos(QStringLiteral("NotaPeriodoFilho.Caixa"),
                                kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    cDuplicataReceber dup;
    ASSERT_TRUE(dup.LocalizarCodigo(1, 1));
    const kvt::Currency baixado =
        db->ExecutaEscalar(QStringLiteral("SELECT SUM([Valor Pago]) FROM Baixa_Nota_Abastecimento WHERE [Numero da Duplicata] = 1"))
            .toCurrency();
    EXPECT_EQ(dup.ValorVencimento.toPlainString(), baixado.toPlainString()) << "the bill is what it settled";
    // The till's note has the number 300000000 + 123400 + 9 = 300123409. If it is still among the
    // open notes, the bill must not contain it; if it is gone from there, the bill must.
    const bool aberta = db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento WHERE [Numero da Nota] = ?"),
                                           {300000000 + 1234 * 100 + 9})
                            .toInt() == 1;
    EXPECT_EQ(baixado.toPlainString(), aberta ? QStringLiteral("206.49") : QStringLiteral("230.09"));
}

// Killed with the bill and the first line written: nothing of the run is left.
TEST_F(BaixaPeriodo, AProgramKilledInsideTheRunLeavesNothingOfIt)
{
    const QStringList antes = linhas(QStringLiteral("Movimento_Nota_Abastecimento"));
    const auto fim = kvt::test::inChild([&] {
        // The child works on a connection of its own, which con keeps open for the whole run. The
        // global is pointed at it before the screen is created, so the screen's statements go
        // there.
        auto con = db.another();
        gConexao = con.get();
        baixa_nota_abastecimento_periodo tela;
        tela.setUpdatesEnabled(false);
        ScreenDriver d(&tela);
        periodo(d, "01062024", "10062024", "15062024");
        ui.expectMessage(QStringLiteral("Deseja realmente baixá-las?"), ui::vbYes)
            .expectMessage(QStringLiteral("Deseja gerar Duplicata Baixada?"), ui::vbNo);
        // The countdown is set before the probe is installed, and the probe ends the process
        // inside the transaction when it runs out. Adding or removing statements in the settlement
        // moves the point at which it dies.
        kvt::test::gComandosAteMorte = 12;
        kvt::db::cConexao::setStatementProbe(kvt::test::morreNaTransacao);
        d.click(QStringLiteral("cmd_baixa"));
        kvt::db::cConexao::setStatementProbe(nullptr);
        // Reached only if the child survives the click. The parent then sees that it was not
        // killed and fails, instead of passing on tables that no run had touched.
        return 1;
    });
    EXPECT_TRUE(fim.killed);
    EXPECT_EQ(linhas(QStringLiteral("Movimento_Nota_Abastecimento")), antes);
    EXPECT_EQ(conta(QStringLiteral("Baixa_Nota_Abastecimento")), 0);
    EXPECT_EQ(conta(QStringLiteral("Duplicata_Receber")), 0);
    EXPECT_TRUE(caixa().isEmpty());
}

}  // namespace
