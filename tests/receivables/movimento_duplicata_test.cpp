// The trade bill as the office clerk enters it: saved with its cash-book entry and every company's
// notes of the period settled under it, deleted with both brought back; numbers taken under the
// bills' guard; the bank slip asked of KvtNet; a program killed inside a save; two stations saving
// at once.

#include "support/livros.h"
#include "receber_fixture.h"

#include "../devices/child_process.h"
#include "receivables/baixa_nota_abastecimento_periodo.h"
#include "receivables/movimento_duplicata_receber.h"
#include "records/cBaixaDuplicataReceber.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cDuplicataReceber.h"
#include "records/cPortadorFinanceiro.h"
#include "support/caixas_filhos.h"
#include "support/golden.h"
#include "support/portao_filhos.h"
#include "support/screen_driver.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

using kvt::receivables::baixa_nota_abastecimento_periodo;
using kvt::receivables::movimento_duplicata_receber;
using kvt::test::ReceberTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// The trade bill is tested over five fuel notes of two companies and two customers, three of which
// belong to the bill typed by novaDuplicata(). The two left out differ in one point each, so a
// filter that is too wide shows at once in the total or in the count of settled notes.
class Duplicata : public ReceberTest {
protected:
    // Notes 1, 2 and 3 make up the bill: 58.99 + 118.00 + 29.50 = 206.49. Note 2 belongs to
    // company 2 and counts too. Note 4 falls after 10/06 and note 5 is another customer's.
    void SetUp() override
    {
        ReceberTest::SetUp();
        grava(nota(1, 1, QDate(2024, 6, 3), 1, 1, "10", "58.99"));
        grava(nota(2, 1, QDate(2024, 6, 5), 2, 4, "20", "118.00"));
        grava(nota(1, 1, QDate(2024, 6, 10), 3, 1, "5", "29.50"));
        grava(nota(1, 1, QDate(2024, 6, 12), 4, 1, "7", "41.30"));   // outside the period
        grava(nota(1, 2, QDate(2024, 6, 5), 5, 1, "3", "17.70"));    // another customer
        // The bank is chosen by name on the screen, but what the bill stores as its Portador is
        // this Referencia, 237.
        cPortadorFinanceiro p;
        p.Codigo = 4;
        p.Nome = QStringLiteral("BANCO DO VALE");
        p.Empresa = 1;
        p.InstituicaoFinanceira = true;
        p.Referencia = QStringLiteral("237");
        ASSERT_TRUE(p.Incluir());
    }
    // A new bill of customer 1 for 01/06 to 10/06, typed and confirmed with F11 from the bank cost;
    // `antesDoOk` runs between the amount's proposal and the confirmation.
    static void novaDuplicata(ScreenDriver& d, const std::function<void()>& antesDoOk = {})
    {
        // The screen must be browsing with Novo enabled. When the helper returns the bill has been
        // confirmed, so a caller expecting a refusal has to queue the message beforehand.
        d.click(QStringLiteral("cmd_novo"));
        EXPECT_EQ(d.focusedName(), QStringLiteral("dtcboCliente"));
        d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA"));
        d.replace(QStringLiteral("msk_data_emissao"), QStringLiteral("15062024"));
        d.replace(QStringLiteral("msk_data_periodo_inicial"), QStringLiteral("01062024"));
        d.replace(QStringLiteral("msk_data_periodo_final"), QStringLiteral("10062024"));
        d.replace(QStringLiteral("msk_data_vencimento"), QStringLiteral("30062024"));
        // Entering the amount box makes the screen propose the total, so customer and period have
        // to be filled in first.
        d.focus(QStringLiteral("txt_valor_vencimento"));
        EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_valor_vencimento"))->text(), QStringLiteral("206,49"))
            << "every company's open notes of the period";
        d.choose(QStringLiteral("cboPortadorFinanceiro"), QStringLiteral("BANCO DO VALE"));
        d.replace(QStringLiteral("txt_valor_custo"), QStringLiteral("2.5"));
        // At this point the proposal has been made and the amount box left. Whatever the function
        // writes is news to the screen.
        if (antesDoOk) antesDoOk();
        d.key(Qt::Key_F11);
    }
    // Gives company, last two digits of the note number, and Situacao. "2/2/-1" is company 2's
    // note 2 settled by a bill, and "1/6/0" one settled on its own. The table name is joined into
    // the statement because an identifier cannot be bound as a parameter.
    QStringList situacoes(const QString& tabela)
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral("SELECT Empresa, [Numero da Nota], Situacao FROM ") + tabela +
                                          QStringLiteral(" ORDER BY [Numero da Nota]"));
        for (int r = 0; r < rs.count(); ++r)
            out << rs.at(r, 0).toString() + u'/' + QString::number(rs.at(r, 1).toInt() % 100) + u'/' + rs.at(r, 2).toString();
        return out;
    }
};

TEST_F(Duplicata, ASavedBillSettlesEveryCompanysNotesAndItsDeletionBringsBackOnlyItsOwn)
{
    // A line settled on its own in the period stays settled whatever happens to the bill.
    cMovimentoNotaAbastecimento avulsa = nota(1, 1, QDate(2024, 6, 4), 6, 1, "1", "5.90");
    // Note 6 is stored just as a settlement and never as an open note. Its date lies inside the
    // period, yet its 5.90 must stay out of the 206.49 and out of what the deletion brings back.
    cBaixaNotaAbastecimento b;
    b.CopiaNota(avulsa);
    b.DataPagamento = b.DataBaixa = QDate(2024, 6, 4);
    b.ValorPago = avulsa.ValorTotal;
    ASSERT_TRUE(b.Incluir());
    // Gives the settlement written by hand its cash-book entry. It has to run before the two
    // snapshots below, which are the state that deleting the bill must restore.
    kvt::test::LancaOrigensSemLancamento(*gConexao);
    const QStringList antes = linhas(QStringLiteral("Movimento_Nota_Abastecimento"));
    const QStringList livro = caixa();   // the line's own settlement

    movimento_duplicata_receber tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Movimento das Duplicatas à Receber"));
    novaDuplicata(d);
    cDuplicataReceber dup;
    ASSERT_TRUE(dup.LocalizarCodigo(1, 1));
    EXPECT_EQ(dup.ValorVencimento.toPlainString(), QStringLiteral("206.49"));
    EXPECT_EQ(dup.ValorCustoBancario.toPlainString(), QStringLiteral("2.5"));
    // The bill's own number is kept as text, here the first one for the bank, and is a different
    // thing from the document number the record is found by.
    EXPECT_EQ(dup.NumeroDuplicata, QStringLiteral("1"));
    EXPECT_EQ(dup.Portador, QStringLiteral("237"));
    EXPECT_GT(dup.NumeroMovimento, 0);
    // The entry reads date, amount, document, customer, debit account, credit account, standard
    // entry code and movement type. It is added to the earlier entry of note 6, which stays.
    EXPECT_EQ(caixa(), livro + QStringList{QStringLiteral("15/06|206.49|1|TRANSPORTADORA RIO VERDE LTDA|111010001|112010001|5|2")});
    EXPECT_EQ(situacoes(QStringLiteral("Baixa_Nota_Abastecimento")),
              (QStringList{QStringLiteral("1/1/-1"), QStringLiteral("2/2/-1"), QStringLiteral("1/3/-1"), QStringLiteral("1/6/0")}))
        << "company 2's note keeps its company";
    // Notes 4 and 5 remain open, the one outside the period and the one of another customer.
    EXPECT_EQ(conta(QStringLiteral("Movimento_Nota_Abastecimento")), 2);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo")) << "the customer has no bank slips";

    // F4 acts on the bill just saved, which is still on show.
    ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes);
    d.key(Qt::Key_F4);
    EXPECT_EQ(conta(QStringLiteral("Duplicata_Receber")), 0);
    EXPECT_EQ(caixa(), livro);
    EXPECT_EQ(linhas(QStringLiteral("Movimento_Nota_Abastecimento")), antes)
        << "the notes come back as they were, their flag cleared so a settlement posts them";
    EXPECT_EQ(situacoes(QStringLiteral("Baixa_Nota_Abastecimento")), QStringList{QStringLiteral("1/6/0")});
    EXPECT_FALSE(tela.cmd_alterar->isEnabled());
}

// The amount of a bill with settled notes is fixed by those notes, while its due date is free.
// Both changes are tried on the same open entry, the refused one first.
TEST_F(Duplicata, AChangeReplacesTheEntryAndMovesNoNotes)
{
    movimento_duplicata_receber tela;
    ScreenDriver d(&tela);
    novaDuplicata(d);
    d.click(QStringLiteral("cmd_alterar"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor_vencimento"));
    // The bill stands for the notes it settled: another amount is refused.
    d.typeHere(QStringLiteral("1234567.89"));
    ui.expectMessage(QStringLiteral("O valor do vencimento deve ser o total das notas desta duplicata: 206,49."));
    // The refusal leaves the entry open, so the lines after the check correct the amount and go on
    // without pressing Alterar again.
    d.key(Qt::Key_F11);
    cDuplicataReceber dup;
    ASSERT_TRUE(dup.LocalizarCodigo(1, 1));
    EXPECT_EQ(dup.ValorVencimento.toPlainString(), QStringLiteral("206.49"));
    d.replace(QStringLiteral("txt_valor_vencimento"), QStringLiteral("206,49"));
    d.replace(QStringLiteral("msk_data_vencimento"), QStringLiteral("05072024"));
    d.key(Qt::Key_F11);
    ASSERT_TRUE(dup.LocalizarCodigo(1, 1));
    EXPECT_EQ(dup.DataVencimento, QDate(2024, 7, 5));
    // The book still holds one entry, with the same amount and issue date: the old one was
    // replaced, not joined by a second.
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("15/06|206.49|1|TRANSPORTADORA RIO VERDE LTDA|111010001|112010001|5|2")});
    EXPECT_EQ(conta(QStringLiteral("Baixa_Nota_Abastecimento")), 3);

    // Ctrl+P on Novo, twice: each bill's entry replaced, the book as after one run.
    for (int vez = 0; vez < 2; ++vez) {
        ui.expectMessage(QStringLiteral("PROCESSAMENTO")).expectMessage(QStringLiteral("Processamento Concluído!"));
        d.focus(QStringLiteral("cmd_novo")).key(Qt::Key_P, Qt::ControlModifier);
        // A run that posted without removing the earlier entry would give two after the first pass
        // and three after the second.
        EXPECT_EQ(caixa().size(), 1);
    }
}

// A till writes a note of the period while the clerk looks at the amount proposed: the bill
// settles it, so it bills it too, and its entry posts the whole.
TEST_F(Duplicata, ANoteWrittenAfterTheProposalIsBilledWithTheOthers)
{
    movimento_duplicata_receber tela;
    ScreenDriver d(&tela);
    // The new note is company 2's, dated 08/06 and so inside the period. The proposal of 206.49 is
    // out of date when F11 comes, and the save has to add up again: 206.49 + 23.60 = 230.09.
    novaDuplicata(d, [] { grava(nota(2, 1, QDate(2024, 6, 8), 7, 1, "4", "23.60")); });
    cDuplicataReceber dup;
    ASSERT_TRUE(dup.LocalizarCodigo(1, 1));
    EXPECT_EQ(dup.ValorVencimento.toPlainString(), QStringLiteral("230.09"));
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("15/06|230.09|1|TRANSPORTADORA RIO VERDE LTDA|111010001|112010001|5|2")});
    // The three notes of the fixture and the one written late. Had the bill kept the proposed
    // amount, it would settle four notes and charge for three.
    EXPECT_EQ(conta(QStringLiteral("Baixa_Nota_Abastecimento")), 4);
    kvt::test::ConfereLivros(db.con());
}

// The period reversal, run in another company, over the notes an office bill settled: the bill
// and its entry are lowered by the lines taken back, and go with the last; every line back is
// open with its flag cleared, so a later settlement posts it.
TEST_F(Duplicata, APeriodReversalLowersTheOfficeBillAndItsEntryAndFreesTheNotes)
{
    {
        movimento_duplicata_receber tela;
        ScreenDriver d(&tela);
        novaDuplicata(d);
    }
    // The bill belongs to company 1 and the reversal is run from company 2. The earlier screen was
    // closed with its block, so this change of company cannot reach it.
    gEmpresa = 2;
    baixa_nota_abastecimento_periodo tela;
    ScreenDriver d(&tela);
    // Runs the reversal from 01/06 to the date given. The total is written as the question shows
    // it, so the test also fixes what the user is told before agreeing.
    const auto extorno = [&](const char* final, const char* total) {
        d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA"));
        d.replace(QStringLiteral("msk_data_inicial"), QStringLiteral("01062024"));
        d.replace(QStringLiteral("msk_data_final"), QString::fromLatin1(final));
        d.replace(QStringLiteral("msk_data_baixa"), QStringLiteral("15062024"));
        ui.expectMessage(QStringLiteral("Este cliente tem R$ ") + QString::fromLatin1(total) +
                             QStringLiteral(" de notas baixadas no peíodo informado."),
                         ui::vbYes)
            .expectMessage(QStringLiteral("Extorno de notas de abastecimento concluido!"));
        d.click(QStringLiteral("cmd_extornar"));
    };
    // Up to 04/06 there is only note 1, of 58.99. The bill drops from 206.49 to 147.50 and stays,
    // because notes 2 and 3 are still settled under it.
    extorno("04062024", "58,99");
    cDuplicataReceber dup;
    ASSERT_TRUE(dup.LocalizarCodigo(1, 1)) << "the bill stays in the company that holds it";
    EXPECT_EQ(dup.ValorVencimento.toPlainString(), QStringLiteral("147.5"));
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("15/06|147.5|1|TRANSPORTADORA RIO VERDE LTDA|111010001|112010001|5|2")});
    // Note 1 is open again beside 4 and 5, which were never settled. All have Situacao 0.
    EXPECT_EQ(situacoes(QStringLiteral("Movimento_Nota_Abastecimento")),
              (QStringList{QStringLiteral("1/1/0"), QStringLiteral("1/4/0"), QStringLiteral("1/5/0")}));
    kvt::test::ConfereLivros(db.con());

    // The wider period now finds just what is left, 118.00 + 29.50 = 147.50. With its last note
    // gone, the bill is deleted along with its entry.
    extorno("10062024", "147,50");
    EXPECT_EQ(conta(QStringLiteral("Duplicata_Receber")), 0);
    EXPECT_TRUE(caixa().isEmpty());
    EXPECT_EQ(conta(QStringLiteral("Baixa_Nota_Abastecimento")), 0);
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Nota_Abastecimento WHERE Situacao <> 0")).toInt(), 0);
}

// A document number must be free among both open and settled bills, and bank numbers are kept as
// text yet must be compared by value. The bills are stored out of order, 9 before 3, so that the
// order of insertion cannot pass for the right answer.
TEST_F(Duplicata, DocumentNumbersPassOpenAndSettledBillsAndBankNumbersCountAsNumbers)
{
    for (auto [numero, banco] : {std::pair{9, "9"}, std::pair{3, "1"}}) {
        cDuplicataReceber o;
        o.Empresa = 1;
        o.NumeroDocumento = numero;
        o.CodigoCliente = 2;
        o.DataEmissao = o.DataVencimento = QDate(2024, 6, 1);
        o.NumeroDuplicata = QString::fromLatin1(banco);
        o.Portador = QStringLiteral("237");
        o.ValorVencimento = kvt::Currency(100);
        ASSERT_TRUE(o.Incluir());
    }
    kvt::test::LancaOrigensSemLancamento(*gConexao);
    // Both bills are customer 2's, and printing the slip needs this flag.
    db->ExecutaSQL(QStringLiteral("UPDATE Cliente SET [Emite Boleto] = 1 WHERE Codigo = 2"));
    movimento_duplicata_receber tela;
    ScreenDriver d(&tela);
    // The screen opens on the highest document number, not on the bill stored last, which is 3.
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_numero_documento"))->text(), QStringLiteral("9"));
    // Bill 3 gets its bank number on its first slip: "10" after "9", as numbers.
    d.focus(QStringLiteral("cmd_primeiro"));
    d.key(Qt::Key_F7);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_numero_documento"))->text(), QStringLiteral("3"));
    root.write(QStringLiteral("C:\\Varneto.Net\\KvtNet\\leia.txt"), QByteArray());
    gNomeEmpresa = QStringLiteral("POSTO CENTRAL");
    gCidadeEmpresa = QStringLiteral("RIO VERDE");
    d.click(QStringLiteral("cmd_imprimir"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_numero_duplicata"))->text(), QStringLiteral("10"));
    // The request handed to KvtNet is a file, compared whole with a stored copy. The company name
    // and city set above are there for it.
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("requisicao_boleto_duplicata.ini"),
                                         root.read(QStringLiteral("C:\\Varneto.Net\\KvtNet\\KvtNetTemporario.ini"))));

    // A settled 11 is passed too, for document and bank numbers alike.
    cBaixaDuplicataReceber s;
    // This bill exists just in the table of settled ones. A search among the open bills alone
    // would propose 10, one above 9, instead of 12.
    s.Empresa = 1;
    s.NumeroDocumento = 11;
    s.CodigoCliente = 2;
    s.NumeroDuplicata = QStringLiteral("11");
    s.Portador = QStringLiteral("237");
    s.DataEmissao = s.DataVencimento = s.DataPagamento = QDate(2024, 6, 1);
    ASSERT_TRUE(s.Incluir());
    kvt::test::LancaOrigensSemLancamento(*gConexao);
    d.click(QStringLiteral("cmd_novo"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_numero_documento"))->text(), QStringLiteral("12"));
    ui.expectMessage(QStringLiteral("Existe duplicata baixada com este número de documento.\n\nMude o número do documento informado."));
    // The clash with the settled bill is told as soon as the box is left, without waiting for F11,
    // and the focus goes back to the number.
    d.replace(QStringLiteral("txt_numero_documento"), QStringLiteral("11")).tab();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_numero_documento"));
    ui.expectMessage(QStringLiteral("Informe o número do documento."));
    // 4294967297 is 2^32 + 1, which would become 1 if cut down to 32 bits. It must be taken as no
    // number at all rather than as document 1.
    d.replace(QStringLiteral("txt_numero_documento"), QStringLiteral("4294967297")).key(Qt::Key_F11);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_numero_documento"));
    d.key(Qt::Key_F12);
    // Compared as text "9" would come after "11"; as numbers the highest is 11, which belongs to
    // the settled bill.
    EXPECT_EQ(cDuplicataReceber().BuscaUltimoNumeroDuplicata(1, QStringLiteral("237")), 11);
    EXPECT_EQ(cDuplicataReceber().BuscaMenorDataVencimento(1), QDate(2024, 6, 1));
    EXPECT_EQ(cDuplicataReceber().BuscaMaiorDataVencimento(0), QDate(2024, 6, 1));
}

// Killed at each statement of the save in turn: nothing of it is left, until a run that ends.
TEST_F(Duplicata, ASaveCutAtAnyStatementLeavesAllAsBefore)
{
    const QStringList antes = linhas(QStringLiteral("Movimento_Nota_Abastecimento"));
    // Each pass lets the save run one statement further before the process is killed, until one
    // pass gets through. The upper limit only stops the loop if the save were never to finish.
    for (int n = 1; n < 60; ++n) {
        const auto fim = kvt::test::inChild([&] {
            // The child opens a connection of its own, as one inherited from the parent cannot be
            // used by two processes. The global must point to it before the screen is built.
            auto con = db.another();
            gConexao = con.get();
            movimento_duplicata_receber tela;
            tela.setUpdatesEnabled(false);
            ScreenDriver d(&tela);
            kvt::test::gComandosAteMorte = n;
            // The counter is set before the probe goes in, and the probe is removed after the save
            // so that nothing later in the child is counted.
            kvt::db::cConexao::setStatementProbe(kvt::test::morreNaTransacao);
            novaDuplicata(d);
            kvt::db::cConexao::setStatementProbe(nullptr);
            return 7;
        });
        // The child reached its end, so all the shorter cuts have been tried. Having needed more
        // than four shows that the save was really interrupted at several places. Only now may the
        // bill and its three settled notes be there.
        if (!fim.killed) {
            EXPECT_GT(n, 4);
            EXPECT_EQ(conta(QStringLiteral("Duplicata_Receber")), 1);
            EXPECT_EQ(conta(QStringLiteral("Baixa_Nota_Abastecimento")), 3);
            return;
        }
        // The notes are compared row by row, not just counted, so a note put back with a changed
        // field is caught. ASSERT stops at the first bad cut, since the next passes would start
        // from a damaged state.
        ASSERT_EQ(linhas(QStringLiteral("Movimento_Nota_Abastecimento")), antes) << "cut at statement " << n;
        ASSERT_EQ(conta(QStringLiteral("Duplicata_Receber")), 0);
        ASSERT_EQ(conta(QStringLiteral("Baixa_Nota_Abastecimento")), 0);
        ASSERT_TRUE(caixa().isEmpty());
    }
    FAIL() << "the save never ended";
}

// --- Two stations saving a bill at once -----------------------------------------------------------

// Held once, at the first statement inside its transaction, until the other station has gone.
bool gSegurado = false;
// The flag is raised before waiting, so later statements of the same save pass straight through.
// Statements outside a transaction are let by, which keeps the hold inside the save instead of in
// the loading of the screen.
void seguraNaGravacao(bool emTransacao)
{
    if (gSegurado || !emTransacao) return;
    gSegurado = true;
    kvt::test::seguraAteOutroCaixa();
}

// Both stations propose number 1; the one held inside its save finds it taken and takes 2.
TEST(DuplicataDoisFilhos, Estacao)
{
    // This body is run by the child processes that the two-station test starts. In an ordinary run
    // there is no station number and it skips itself.
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    movimento_duplicata_receber tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    // Checked on both stations before either saves. It is what makes them compete for the same
    // number.
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txt_numero_documento"))->text(), QStringLiteral("1"));
    d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA"));
    d.replace(QStringLiteral("msk_data_emissao"), QStringLiteral("15062024"));
    d.replace(QStringLiteral("msk_data_periodo_inicial"), QStringLiteral("01062024"));
    d.replace(QStringLiteral("msk_data_periodo_final"), QStringLiteral("10062024"));
    d.replace(QStringLiteral("msk_data_vencimento"), QStringLiteral("30062024"));
    d.replace(QStringLiteral("txt_valor_vencimento"), QStringLiteral("206,49"));
    // Station 2 makes its save while station 1 is held inside its own. It needs no probe and is
    // finished when the save returns.
    if (caixa == 2) {
        kvt::test::rodaEnquantoSegurado([&] { d.key(Qt::Key_F11); });
        return;
    }
    // Set at the last moment, so that it is the save that gets held.
    kvt::db::cConexao::setStatementProbe(seguraNaGravacao);
    d.key(Qt::Key_F11);
    kvt::db::cConexao::setStatementProbe(nullptr);
    // Without this check the test could pass with the two saves simply run one after the other.
    EXPECT_TRUE(gSegurado);
}

// The parent only starts the two stations and then reads what they left. Which of them got number
// 1 and which the notes is not asked; what counts is that numbers differ and no note is settled
// twice.
TEST_F(Duplicata, TwoStationsSavingAtOnceGetTwoNumbersAndTheNotesGoOnce)
{
    kvt::test::PortaoFilhos portao;
    // A child finds the test's database by its name on PostgreSQL and by its file on SQLite.
    kvt::test::rodaCaixasFilhos(QStringLiteral("DuplicataDoisFilhos.Estacao"),
                                kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    const auto rs = db->AbreRecordset(QStringLiteral("SELECT [Numero do Documento] FROM Duplicata_Receber ORDER BY 1"));
    ASSERT_EQ(rs.count(), 2);
    EXPECT_EQ(rs.at(0, 0).toInt(), 1);
    EXPECT_EQ(rs.at(1, 0).toInt(), 2);
    EXPECT_EQ(conta(QStringLiteral("Baixa_Nota_Abastecimento")), 3) << "each note settled by one bill";
    // One distinct bill number over the three settled notes means that they were not shared out
    // between the two bills.
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(DISTINCT [Numero da Duplicata]) FROM Baixa_Nota_Abastecimento")).toInt(), 1);
    // Both bills are posted, the one that found no notes left included.
    EXPECT_EQ(caixa().size(), 2);
}

}  // namespace

// --- Settlement ------------------------------------------------------------------------------------

namespace {

using kvt::receivables::Avisos;
using kvt::receivables::PagamentoDuplicata;

// Tests of the settlement start from one open bill: document 5 of customer 1, worth 100, due
// 30/06/2024 and already posted at its issue. The settlement functions are called directly here,
// and the screen tests build on the same data.
class BaixaDuplicata : public ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        // The accounts and the standard entry code 6 come from this record. They are the
        // 111010001, 112010001 and 6 seen in the expected settlement entries.
        cIntegracaoCaixa i;
        i.Empresa = 1;
        i.Nome = QStringLiteral("BAIXA DUPLICATAS A RECEBER");
        i.NumeroContaDebito = QStringLiteral("111010001");
        i.NumeroContaCredito = QStringLiteral("112010001");
        i.CodigoLancamentoPadrao = 6;
        ASSERT_TRUE(i.Incluir());
        cDuplicataReceber o;
        o.Empresa = 1;
        o.NumeroDocumento = 5;
        o.CodigoCliente = 1;
        o.DataEmissao = QDate(2024, 6, 10);
        o.DataVencimento = QDate(2024, 6, 30);
        o.NumeroDuplicata = QStringLiteral("7");
        o.ValorVencimento = kvt::Currency(100);
        // Ties the bill to the issue entry inserted below, which has the same number on the same
        // date. A reversal must bring this link back.
        o.NumeroMovimento = 3;
        ASSERT_TRUE(o.Incluir());
        // Its issue posting, entry 3 of the issue date, which no settlement path touches.
        ASSERT_EQ(db->ExecutaSQL(QStringLiteral("INSERT INTO Movimento_Caixa (Empresa, Data, [Numero do Movimento], Valor,"
                                                " [Numero do Documento], Complemento, [Codigo do Tipo de Movimento], [Fluxo de Caixa])"
                                                " VALUES (1, ?, 3, 100, '5', 'EMISSAO', 2, 1)"),
                                 {QDate(2024, 6, 10)}),
                  1);
    }
    // The settlements' entries: the cash book but the bill's issue posting, which must stay.
    QStringList caixa()
    {
        // The base version is named in full because this one hides it. Every reading of the book
        // thus also checks that the issue posting is still there, and takes it out so that the
        // tests list settlement entries alone.
        QStringList c = ReceberTest::caixa();
        EXPECT_TRUE(c.removeOne(QStringLiteral("10/06|100|5|EMISSAO||||2"))) << "the issue posting is gone";
        return c;
    }
    // Builds a payment dated 02/07, shift 2, from cash, cheques payable at once and post-dated
    // cheques. The interest, discount and remainder are those proposed for a bill of 100, so with
    // another bill the caller must correct them.
    static PagamentoDuplicata pagamento(const char* dinheiro, const char* vista = "0", const char* prazo = "0")
    {
        PagamentoDuplicata p;
        p.dataPagamento = QDate(2024, 7, 2);
        p.periodo = 2;
        // The parsed value is taken without a check, so the text passed in must be a valid amount
        // with a decimal point.
        p.dinheiro = *kvt::Currency::parse(QString::fromLatin1(dinheiro));
        p.chequeVista = *kvt::Currency::parse(QString::fromLatin1(vista));
        p.chequePrazo = *kvt::Currency::parse(QString::fromLatin1(prazo));
        p.nomeCliente = QStringLiteral("TRANSPORTADORA RIO VERDE LTDA");
        // The three amounts have to be filled in before this line, as the proposal depends on what
        // was paid. For 94 it gives a remainder of 6, for 120 interest of 20.
        const auto proposta = kvt::receivables::PropoeBaixa(kvt::Currency(100), p.pago());
        p.juros = proposta.juros;
        p.desconto = proposta.desconto;
        p.restante = proposta.restante;
        p.vencimentoRestante = QDate(2024, 7, 1);
        return p;
    }
};

// On a bill of 100 a shortfall of up to 5 is proposed as a discount and a larger one as a
// remainder, in full. An excess is interest. At most one of the three differs from zero.
TEST_F(BaixaDuplicata, TheProposalsOfAShortfallAndAnExcess)
{
    struct Caso {
        const char* pago;
        const char* juros;
        const char* desconto;
        const char* restante;
    };
    // The limit lies between 95, forgiven as a discount of 5, and 94.99, which leaves the whole
    // 5.01 owing and not just the cent beyond the limit.
    for (const Caso& c : {Caso{"96", "0", "4", "0"}, Caso{"95", "0", "5", "0"}, Caso{"94", "0", "0", "6"},
                          Caso{"120", "20", "0", "0"}, Caso{"100", "0", "0", "0"}, Caso{"94.99", "0", "0", "5.01"}}) {
        const auto p = kvt::receivables::PropoeBaixa(kvt::Currency(100), *kvt::Currency::parse(QString::fromLatin1(c.pago)));
        EXPECT_EQ(p.juros.toPlainString(), QString::fromLatin1(c.juros)) << c.pago;
        EXPECT_EQ(p.desconto.toPlainString(), QString::fromLatin1(c.desconto)) << c.pago;
        EXPECT_EQ(p.restante.toPlainString(), QString::fromLatin1(c.restante)) << c.pago;
    }
}

TEST_F(BaixaDuplicata, ARemainderIsANewBillOfItsOwnAndTheReversalTakesItBackWhileOpen)
{
    Avisos avisos;
    // Returns the number of the document settled, or 0 when nothing was, as the second attempt
    // below shows.
    ASSERT_EQ(kvt::receivables::BaixaDuplicata(5, pagamento("94"), avisos), 5);
    EXPECT_TRUE(avisos.empty());
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("02/07|94|5|TRANSPORTADORA RIO VERDE LTDA|111010001|112010001|6|2")});
    cDuplicataReceber resto;
    // The remainder takes the next free document number, 6, but keeps the bill's own number, 7,
    // and is due on the date the payment gave.
    ASSERT_TRUE(resto.LocalizarCodigo(1, 6));
    EXPECT_EQ(resto.ValorVencimento.toPlainString(), QStringLiteral("6"));
    EXPECT_EQ(resto.DataVencimento, QDate(2024, 7, 1));
    EXPECT_EQ(resto.NumeroDuplicata, QStringLiteral("7"));
    EXPECT_EQ(resto.NumeroMovimento, 0) << "the issue posting is the settled bill's";
    cBaixaDuplicataReceber b;
    ASSERT_TRUE(b.LocalizarCodigo(1, 5));
    EXPECT_EQ(b.ValorRestante.toPlainString(), QStringLiteral("6"));
    // The settlement also leaves its payment date in this global.
    EXPECT_EQ(gDataBaixa, QDate(2024, 7, 2));
    ASSERT_EQ(kvt::receivables::BaixaDuplicata(5, pagamento("94"), avisos), 0) << "settled already";
    // Empties the list, so that anything the refused attempt may have left there is not carried
    // into the next calls.
    avisos.clear();

    // A change replaces the entry; the remainder stays.
    ASSERT_TRUE(kvt::receivables::AlteraBaixaDuplicata(5, pagamento("120"), avisos));
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("02/07|120|5|TRANSPORTADORA RIO VERDE LTDA|111010001|112010001|6|2")});
    ASSERT_TRUE(b.LocalizarCodigo(1, 5));
    EXPECT_EQ(b.ValorJuros.toPlainString(), QStringLiteral("20"));
    EXPECT_EQ(b.DataVencimentoRestante, QDate(2024, 7, 1));

    // The whole bill comes back and the open remainder goes: one open bill for one debt.
    ASSERT_TRUE(kvt::receivables::ExtornaBaixaDuplicata(5, avisos));
    EXPECT_TRUE(caixa().isEmpty());
    cDuplicataReceber volta;
    ASSERT_TRUE(volta.LocalizarCodigo(1, 5));
    EXPECT_EQ(volta.ValorVencimento.toPlainString(), QStringLiteral("100"));
    EXPECT_EQ(volta.DataVencimento, QDate(2024, 6, 30));
    EXPECT_EQ(volta.NumeroMovimento, 3);
    EXPECT_FALSE(resto.LocalizarCodigo(1, 6));
    EXPECT_EQ(conta(QStringLiteral("Baixa_Duplicata_Receber")), 0);
}

TEST_F(BaixaDuplicata, ASettledRemainderRefusesTheReversalOfTheSettlementThatLeftIt)
{
    Avisos avisos;
    ASSERT_EQ(kvt::receivables::BaixaDuplicata(5, pagamento("94"), avisos), 5);
    // The proposal inside pagamento() assumes a bill of 100, so a payment of 6 comes out with a
    // remainder of 94. Document 6 is worth exactly 6, and the next line clears it.
    PagamentoDuplicata resto = pagamento("6");
    resto.restante = kvt::Currency();
    ASSERT_EQ(kvt::receivables::BaixaDuplicata(6, resto, avisos), 6);
    // Bringing back the bill of 100 while the 6 is already paid would charge that part twice, so
    // the reversal is refused and both settlements stay.
    ASSERT_FALSE(kvt::receivables::ExtornaBaixaDuplicata(5, avisos));
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].texto,
              QStringLiteral("O restante desta duplicata já foi baixado. Extorne antes a baixa do restante."));
    EXPECT_EQ(conta(QStringLiteral("Baixa_Duplicata_Receber")), 2);
    EXPECT_EQ(conta(QStringLiteral("Duplicata_Receber")), 0);
    avisos.clear();
    // Reversed in order, the debt is the whole bill again.
    ASSERT_TRUE(kvt::receivables::ExtornaBaixaDuplicata(6, avisos));
    ASSERT_TRUE(kvt::receivables::ExtornaBaixaDuplicata(5, avisos));
    EXPECT_EQ(conta(QStringLiteral("Duplicata_Receber")), 1);
    EXPECT_TRUE(caixa().isEmpty());
}

// The remainder stands for the rest of a debt whose issue posting is the settled bill's: changed
// on the bill screen or re-posted with Ctrl+P it posts nothing; the settlement that left it is
// reversed with it while open, and without it once it was deleted.
TEST_F(BaixaDuplicata, ARemainderChangedOrRepostedPostsNothingAndItsSettlementStillReverses)
{
    // The span the bill was issued for, which the remainder carries and the bill screen asks.
    ASSERT_EQ(db->ExecutaSQL(QStringLiteral("UPDATE Duplicata_Receber SET [Data do Periodo Inicial] = ?,"
                                            " [Data do Periodo Final] = ? WHERE [Numero do Documento] = 5"),
                             {QDate(2024, 6, 1), QDate(2024, 6, 10)}),
              1);
    // Both passes begin with bill 5 open. The first ends by reversing its settlement, which
    // restores exactly that state and lets the second one settle it again.
    for (const bool excluido : {false, true}) {
        SCOPED_TRACE(excluido ? "remainder deleted" : "remainder changed and re-posted");
        Avisos avisos;
        ASSERT_EQ(kvt::receivables::BaixaDuplicata(5, pagamento("94"), avisos), 5);
        // The book with the settlement's entry alone. Nothing done to the remainder may change it.
        const QStringList baixa = caixa();
        {
            // The block closes the entry screen before the settlement is reversed, so that no open
            // screen still shows the remainder.
            movimento_duplicata_receber tela;
            ScreenDriver d(&tela);
            ASSERT_EQ(d.get<QLineEdit>(QStringLiteral("txt_numero_documento"))->text().toInt(), 6) << "the remainder shown";
            if (excluido) {
                ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes);
                d.click(QStringLiteral("cmd_excluir"));
                EXPECT_EQ(conta(QStringLiteral("Duplicata_Receber")), 0);
            } else {
                d.click(QStringLiteral("cmd_alterar"));
                // A harmless field is changed, just to send the remainder through the same save
                // that posts an ordinary bill. The movement number 0 has to survive it.
                d.replace(QStringLiteral("txt_valor_custo"), QStringLiteral("1.5"));
                d.key(Qt::Key_F11);
                cDuplicataReceber resto;
                ASSERT_TRUE(resto.LocalizarCodigo(1, 6));
                EXPECT_EQ(resto.ValorCustoBancario.toPlainString(), QStringLiteral("1.5"));
                EXPECT_EQ(resto.NumeroMovimento, 0);
                EXPECT_EQ(caixa(), baixa) << "no issue posting for the remainder";
                ui.expectMessage(QStringLiteral("PROCESSAMENTO")).expectMessage(QStringLiteral("Processamento Concluído!"));
                // The re-posting goes over the bills of the period and must pass over the
                // remainder, whose debt was posted when bill 5 was issued.
                d.focus(QStringLiteral("cmd_novo")).key(Qt::Key_P, Qt::ControlModifier);
                ASSERT_TRUE(resto.LocalizarCodigo(1, 6));
                EXPECT_EQ(resto.NumeroMovimento, 0);
                EXPECT_EQ(caixa(), baixa);
            }
        }
        // The remainder may be open with a changed cost or gone altogether; the reversal must
        // manage in either case. If it fails, its last message is printed.
        ASSERT_TRUE(kvt::receivables::ExtornaBaixaDuplicata(5, avisos)) << (avisos.empty() ? "" : avisos.back().texto.toStdString());
        EXPECT_TRUE(caixa().isEmpty());
        EXPECT_EQ(conta(QStringLiteral("Baixa_Duplicata_Receber")), 0);
        const auto abertas = db->AbreRecordset(QStringLiteral("SELECT [Numero do Documento], [Valor do Vencimento] FROM Duplicata_Receber"));
        ASSERT_EQ(abertas.count(), 1) << "one open bill for the debt";
        EXPECT_EQ(abertas.at(0, 0).toInt(), 5);
        EXPECT_EQ(abertas.at(0, 1).toCurrency().toPlainString(), QStringLiteral("100"));
        kvt::test::ConfereLivros(db.con());
    }
}

// The debit account tells the form of payment: 111010001 for cash, 111010002 for cheques payable
// at once, none for post-dated ones. The credit account and the amount stay as they are.
TEST_F(BaixaDuplicata, ChequesOnlyChangeTheDebitAccount)
{
    Avisos avisos;
    ASSERT_EQ(kvt::receivables::BaixaDuplicata(5, pagamento("0", "0", "100"), avisos), 5);
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("02/07|100|5|TRANSPORTADORA RIO VERDE LTDA||112010001|6|2")});
    ASSERT_TRUE(kvt::receivables::AlteraBaixaDuplicata(5, pagamento("0", "100"), avisos));
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("02/07|100|5|TRANSPORTADORA RIO VERDE LTDA|111010002|112010001|6|2")});
}

// Killed at each statement of a settlement with a remainder, then of its reversal.
TEST_F(BaixaDuplicata, ASettlementOrReversalCutAtAnyStatementLeavesAllAsBefore)
{
    // The two counts and the book taken together change with a settlement and with its reversal,
    // so a half-done operation cannot look like the earlier state.
    const auto estado = [&] {
        return QStringList{QString::number(conta(QStringLiteral("Duplicata_Receber"))),
                           QString::number(conta(QStringLiteral("Baixa_Duplicata_Receber")))} + caixa();
    };
    // Stage 0 settles and stage 1 reverses. The last child of stage 0 is not killed and its
    // settlement stays stored, which gives stage 1 something to reverse. The snapshot is therefore
    // taken again for each stage.
    for (int etapa = 0; etapa < 2; ++etapa) {
        const QStringList antes = estado();
        bool terminou = false;
        for (int n = 1; n < 40 && !terminou; ++n) {
            const auto fim = kvt::test::inChild([&] {
                auto con = db.another();
                gConexao = con.get();
                Avisos avisos;
                kvt::test::gComandosAteMorte = n;
                kvt::db::cConexao::setStatementProbe(kvt::test::morreNaTransacao);
                const bool ok = etapa == 0 ? kvt::receivables::BaixaDuplicata(5, pagamento("94"), avisos) == 5
                                           : kvt::receivables::ExtornaBaixaDuplicata(5, avisos);
                kvt::db::cConexao::setStatementProbe(nullptr);
                // The exit code 7 tells an operation that succeeded from one that ended but was
                // refused, which returns 1.
                return ok ? 7 : 1;
            });
            terminou = !fim.killed;
            // A child that got through must have succeeded, while one that was killed must have
            // changed nothing.
            if (terminou) EXPECT_EQ(fim.code, 7);
            else ASSERT_EQ(estado(), antes) << "cut at statement " << n;
        }
        // Fails if the operation never got to its end within the 39 cuts, in which case the next
        // stage would have no valid start.
        ASSERT_TRUE(terminou);
    }
    EXPECT_EQ(conta(QStringLiteral("Duplicata_Receber")), 1) << "the bill back, its open remainder gone";
}

}  // namespace

// --- The settlement screen ----------------------------------------------------------------------------

#include "cheques/telas_cheques.h"
#include "receivables/telas_receber.h"
#include "receivables/baixa_duplicata_receber.h"
#include "records/cConfiguracao.h"
#include "records/cFuncionario.h"
#include "records/cMovimentoCheque.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTableWidget>

namespace {

using kvt::receivables::baixa_duplicata_receber;

// Adds to the settlement data what the screens need: the cheque screen, the shifts and an
// employee.
class TelaBaixaDuplicata : public BaixaDuplicata {
protected:
    void SetUp() override
    {
        BaixaDuplicata::SetUp();
        // A payment with a post-dated cheque opens the cheque screen from the settlement, so that
        // module's screens have to be registered as well as the receivables ones.
        kvt::cheques::registraTelasCheques();
        kvt::receivables::registraTelasReceber();
        cConfiguracao c;
        c.Empresa = 1;
        // The tests choose shifts 1 and 2 from the list, so at least two must be configured.
        c.QuantidadePeriodos = 3;
        c.QuantidadeIlhas = 2;
        c.OpcoesSistema = QStringLiteral("NNNNN00NN00000000   ");
        ASSERT_TRUE(c.Incluir());
        // Employee 7 is the one typed on the cheque screen. He is stored with Situacao A.
        cFuncionario f;
        f.Empresa = 1;
        f.Codigo = 7;
        f.Nome = QStringLiteral("CARLOS FRENTISTA");
        f.Situacao = QStringLiteral("A");
        f.Periodo = 1;
        ASSERT_TRUE(f.Incluir());
    }
    static QString texto(const ScreenDriver& d, const char* nome) { return d.get<QLineEdit>(QString::fromLatin1(nome))->text(); }
    // The bill picked from the customer's grid, its payment date and shift.
    static void escolhe(ScreenDriver& d)
    {
        // Choosing the customer and pressing Enter fills the grid and moves there. Row 0 is the
        // bill wanted, provided the customer has no other open bill listed before it.
        d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA"));
        d.key(Qt::Key_Return);
        EXPECT_EQ(d.focusedName(), QStringLiteral("MSFlexGrid"));
        d.click(QStringLiteral("MSFlexGrid"), 0, 0);
        EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_pagamento"));
        // The due date is proposed as the payment date and then replaced by 02/07, the date the
        // settlements below are expected under.
        EXPECT_EQ(texto(d, "msk_data_pagamento"), QStringLiteral("30/06/2024")) << "the due date";
        d.replace(QStringLiteral("msk_data_pagamento"), QStringLiteral("02072024")).enter();
        d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("2"));
    }
};

// One screen goes through several settlements in turn, each reversed before the next. This also
// shows that a reversal leaves the screen ready for another payment of the same bill.
TEST_F(TelaBaixaDuplicata, TheProposalsOfEachPaymentAndItsReversal)
{
    struct Caso {
        const char* dinheiro;
        const char* juros;
        const char* desconto;
        const char* restante;
    };
    baixa_duplicata_receber tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Baixa de Duplicatas à Receber"));
    // The payment of 94 must come last. It leaves the loop without a reversal, and the remainder
    // it creates is used by the checks after the loop.
    for (const Caso& c : {Caso{"96", "0,00", "4,00", "0,00"}, Caso{"95", "0,00", "5,00", "0,00"},
                          Caso{"120", "20,00", "0,00", "0,00"}, Caso{"94", "0,00", "0,00", "6,00"}}) {
        escolhe(d);
        d.focus(QStringLiteral("txt_valor_pago_dinheiro"));
        // The full amount is proposed as cash. Typing then replaces it, so the case's figure is
        // not added to the 100.
        EXPECT_EQ(texto(d, "txt_valor_pago_dinheiro"), QStringLiteral("100,00"));
        d.typeHere(QString::fromLatin1(c.dinheiro));
        // Each figure is worked out as the focus moves on, so the boxes are entered in the order a
        // user would go through them.
        d.focus(QStringLiteral("txt_valor_juros"));
        EXPECT_EQ(texto(d, "txt_valor_juros"), QString::fromLatin1(c.juros)) << c.dinheiro;
        d.focus(QStringLiteral("txtValorDesconto"));
        EXPECT_EQ(texto(d, "txtValorDesconto"), QString::fromLatin1(c.desconto)) << c.dinheiro;
        EXPECT_EQ(texto(d, "txtValorRestante"), QString::fromLatin1(c.restante)) << c.dinheiro;
        d.focus(QStringLiteral("txtValorRestante"));
        if (QString::fromLatin1(c.restante) != QLatin1String("0,00")) {
            // With a remainder, Enter leads on to its due date, which is proposed as the day after
            // the bill's: 30/06 gives 01/07.
            d.enter();
            EXPECT_EQ(texto(d, "mskDataVencimentoRestante"), QStringLiteral("01/07/2024")) << "the day after the due date";
        }
        d.key(Qt::Key_F11);
        EXPECT_EQ(tela.lbl_numero_documento->text(), QStringLiteral("5"));
        cBaixaDuplicataReceber b;
        ASSERT_TRUE(b.LocalizarCodigo(1, 5)) << c.dinheiro;
        EXPECT_EQ(b.ValorPago.toPlainString(), QString::fromLatin1(c.dinheiro));
        EXPECT_EQ(caixa().size(), 1);
        // A remainder ends the loop with the settlement in place. The other cases are reversed and
        // bill 5 is open again.
        if (QString::fromLatin1(c.restante) != QLatin1String("0,00")) break;
        ui.expectMessage(QStringLiteral("Deseja realmente extornar esta duplicata?"), ui::vbYes);
        d.click(QStringLiteral("cmd_extornar"));
        EXPECT_EQ(conta(QStringLiteral("Baixa_Duplicata_Receber")), 0);
        EXPECT_TRUE(caixa().isEmpty());
    }
    cDuplicataReceber resto;
    ASSERT_TRUE(resto.LocalizarCodigo(1, 6));
    EXPECT_EQ(resto.ValorVencimento.toPlainString(), QStringLiteral("6"));
    EXPECT_EQ(resto.DataVencimento, QDate(2024, 7, 1));
    EXPECT_EQ(tela.MSFlexGrid->item(0, 0)->text(), QStringLiteral("6")) << "the remainder is listed under its own number";

    // A refused sum.
    d.click(QStringLiteral("MSFlexGrid"), 0, 0);
    d.replace(QStringLiteral("msk_data_pagamento"), QStringLiteral("02072024"));
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1"));
    // The remainder is worth 6 and just 5 is offered, with no discount or new remainder to account
    // for the missing 1. The sum is refused and the focus goes back to the payment.
    d.replace(QStringLiteral("txt_valor_pago_dinheiro"), QStringLiteral("5"));
    ui.expectMessage(QStringLiteral("A soma dos valores baixado não pode ser menor que 6,00."));
    d.key(Qt::Key_F11);
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor_pago_dinheiro"));
    d.key(Qt::Key_F12);
}

// F11 is pressed as its key: the amount box's own check runs first, refuses a text that is no
// amount, and nothing is settled.
// The open bills' grid: its headers as the system writes them, the amounts in the Brazilian form.
TEST_F(TelaBaixaDuplicata, TheGridShowsItsAmountsTheBrazilianWay)
{
    // The amounts are written straight into the table before the screen is built, so the grid
    // alone is tested. 3461.06 needs both the thousands point and the decimal comma.
    db->ExecutaSQL(QStringLiteral("UPDATE Duplicata_Receber SET [Valor do Vencimento] = 3461.06, [Valor do Custo Bancario] = 2.5"));
    baixa_duplicata_receber tela;
    ScreenDriver d(&tela);
    d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA")).key(Qt::Key_Return);
    const QTableWidget* grade = tela.MSFlexGrid;
    // Columns up to number 9 are read below. Stopping here avoids using header and cell pointers
    // that would not exist.
    ASSERT_GE(grade->columnCount(), 10);
    EXPECT_EQ(grade->horizontalHeaderItem(8)->text(), QStringLiteral("Número da Duplicata"));
    ASSERT_TRUE(grade->item(0, 4));
    EXPECT_EQ(grade->item(0, 4)->text(), QStringLiteral("3.461,06"));
    EXPECT_EQ(grade->item(0, 9)->text(), QStringLiteral("2,50"));
    db->ExecutaSQL(QStringLiteral("UPDATE Duplicata_Receber SET [Valor do Vencimento] = 100, [Valor do Custo Bancario] = 0"));
}

TEST_F(TelaBaixaDuplicata, F11RunsTheAmountsCheckFirst)
{
    baixa_duplicata_receber tela;
    ScreenDriver d(&tela);
    escolhe(d);
    // Two commas make this no amount. The focus is still in the box when F11 is pressed, so the
    // box's own check has not yet run.
    d.replace(QStringLiteral("txt_valor_pago_dinheiro"), QStringLiteral("12,3,5"));
    ui.expectMessage(QStringLiteral("Informe um valor válido."));
    d.key(Qt::Key_F11);
    // The key must go no further than the failed check. The bill stays open, the book is unchanged
    // and the user is back at the wrong amount.
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_valor_pago_dinheiro"));
    EXPECT_EQ(conta(QStringLiteral("Baixa_Duplicata_Receber")), 0);
    EXPECT_TRUE(caixa().isEmpty());
    d.key(Qt::Key_F12);
}

TEST_F(TelaBaixaDuplicata, APostDatedPaymentOpensTheChequeScreenAndPostsWithoutDebit)
{
    baixa_duplicata_receber tela;
    ScreenDriver d(&tela);
    escolhe(d);
    // The cash box is set to zero explicitly, because the screen proposes the whole amount there
    // and the cheque would come on top of it.
    d.replace(QStringLiteral("txt_valor_pago_dinheiro"), QStringLiteral("0"));
    d.replace(QStringLiteral("txt_valor_pago_ch_prazo"), QStringLiteral("100"));
    // Proves that the cheque screen really opened. The checks inside the function would otherwise
    // be skipped in silence.
    bool aberta = false;
    ui.expectModal(QStringLiteral("movimento_cheque"), [&](QDialog* cheque) {
        aberta = true;
        ScreenDriver c(cheque);
        EXPECT_EQ(c.focusedName(), QStringLiteral("txtDataVencimento"));
        EXPECT_EQ(c.get<QLineEdit>(QStringLiteral("txtValor"))->text(), QStringLiteral("100,00"));
        // The value comes from the settlement and is locked, so that the cheque cannot differ from
        // the amount it pays.
        EXPECT_FALSE(c.get<QLineEdit>(QStringLiteral("txtValor"))->isEnabled());
        const std::pair<const char*, const char*> campos[] = {
            {"txtDataVencimento", "15072024"}, {"txtCpfCnpj", "52998224725"}, {"txt_conta", "12345"},
            {"txtBanco", "237"},               {"txtAgencia", "1234"},        {"txt_cheque", "000123"},
            {"txt_emitente", "JOAO DA SILVA"}};
        for (const auto& [campo, valor] : campos) c.replace(QString::fromLatin1(campo), QString::fromLatin1(valor));
        // F11 saves the cheque from within the dialog, and the settlement goes on after it closes.
        c.replace(QStringLiteral("txt_funcionario"), QStringLiteral("7")).key(Qt::Key_F11);
    });
    d.key(Qt::Key_F11);
    EXPECT_TRUE(aberta);
    cMovimentoCheque ch;
    // The cheque is found by company, payment date, account and cheque number. The date is 02/07,
    // the day it was received, and not its due date of 15/07.
    ASSERT_TRUE(ch.LocalizarCodigo(1, QDate(2024, 7, 2), QStringLiteral("12345"), QStringLiteral("000123")));
    EXPECT_EQ(ch.TipoMovimento.trimmed(), QStringLiteral("3"));
    EXPECT_EQ(ch.Periodo.trimmed(), QStringLiteral("2"));
    EXPECT_EQ(ch.NumeroMovimentoCaixa, 0) << "a cheque of type 3 posts nothing";
    // The settlement is posted in full but with an empty debit account, as for any payment by
    // post-dated cheque.
    EXPECT_EQ(caixa(), QStringList{QStringLiteral("02/07|100|5|TRANSPORTADORA RIO VERDE LTDA||112010001|6|2")});

    // Ctrl+P on Alterar, twice: the settlement's entry replaced, the book as after one run. The
    // offscreen platform gives the window back its activation only when asked.
    tela.activateWindow();
    ScreenDriver::settle();
    for (int vez = 0; vez < 2; ++vez) {
        ui.expectMessage(QStringLiteral("PROCESSAMENTO")).expectMessage(QStringLiteral("Processamento Concluído!"));
        // The shortcut belongs to this button, and a disabled button cannot take the focus, so
        // both are made sure of before the key is sent.
        ASSERT_TRUE(tela.cmd_alterar->isEnabled());
        d.focus(QStringLiteral("cmd_alterar"));
        ASSERT_EQ(d.focusedName(), QStringLiteral("cmd_alterar"));
        d.key(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(caixa(), QStringList{QStringLiteral("02/07|100|5|TRANSPORTADORA RIO VERDE LTDA||112010001|6|2")});
    }
}

}  // namespace

// --- The lookups ------------------------------------------------------------------------------------

namespace {

// Three ways to find a bill: open bills by value, settled bills, and open bills by customer. They
// run in one sequence because each needs the state left by the one before: the bill open, then
// settled, then open again. Each lookup is also closed by a different gesture: Return, Space and a
// double click.
TEST_F(TelaBaixaDuplicata, TheThreeLookupsHandBackTheirBill)
{
    // By value: opens with every open bill from 0 and answers company, document and customer.
    baixa_duplicata_receber tela;
    ScreenDriver d(&tela);
    ui.expectModal(QStringLiteral("consulta_duplicata_receber_valor"), [&](QDialog* c) {
        ScreenDriver l(c);
        kvt::test::expectAllHandlersWired(c);
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Consulta de Duplicatas a Receber por Valor"));
        EXPECT_EQ(l.get<QLineEdit>(QStringLiteral("txt_condicao"))->text(), QStringLiteral("0"));
        auto* campo = l.get<QComboBox>(QStringLiteral("cbo_campo"));
        EXPECT_FALSE(campo->isVisible()) << "only the amount due is searched";
        EXPECT_EQ(campo->currentText(), QStringLiteral("Valor do Vencimento"));
        // The frame names what is typed, and no field without its list.
        QStringList rotulos;
        // isVisibleTo tells whether a label would show inside the dialog, so a label hidden by the
        // screen itself is left out.
        for (QLabel* r : c->findChildren<QLabel*>())
            if (r->isVisibleTo(c)) rotulos << r->text();
        EXPECT_TRUE(rotulos.contains(QStringLiteral("&Valor do Vencimento"))) << rotulos.join(u',').toStdString();
        EXPECT_FALSE(rotulos.contains(QStringLiteral("&Campo"))) << rotulos.join(u',').toStdString();
        EXPECT_FALSE(rotulos.contains(QStringLiteral("Co&ndição"))) << rotulos.join(u',').toStdString();
        auto* grade = l.get<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        ASSERT_GE(grade->rowCount(), 1);
        EXPECT_EQ(grade->item(0, 1)->text(), QStringLiteral("5"));
        EXPECT_EQ(grade->item(0, 6)->text(), QStringLiteral("100,00"));
        // The search lists amounts from the typed one up. The bill of 100 appears for 0 and for
        // 100, but one cent more excludes it.
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("100,01")).enter();
        // No result may be shown as no rows, as a row without cells or as a blank row. The order
        // of the tests keeps a missing cell from being read.
        EXPECT_TRUE(grade->rowCount() == 0 || !grade->item(0, 0) || grade->item(0, 0)->text().isEmpty());
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("100")).enter();
        grade->setCurrentCell(0, 0);
        l.key(QStringLiteral("MSFlexGrid1"), Qt::Key_Return);
    });
    d.click(QStringLiteral("cmdPesquisaValor"));
    tela.activateWindow();   // given back by the offscreen platform only when asked
    ScreenDriver::settle();
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_pagamento")) << "the payment starts";
    EXPECT_EQ(tela.lbl_numero_documento->text(), QStringLiteral("5"));
    EXPECT_EQ(tela.dtcboCliente->currentText(), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA"));
    d.replace(QStringLiteral("msk_data_pagamento"), QStringLiteral("02072024"));
    d.choose(QStringLiteral("cbo_periodo"), QStringLiteral("1"));
    // The cash box already proposes the full 100, so F11 is enough to settle the bill. The lookup
    // that follows needs a settled one.
    d.focus(QStringLiteral("txt_valor_pago_dinheiro")).key(Qt::Key_F11);
    ASSERT_EQ(conta(QStringLiteral("Baixa_Duplicata_Receber")), 1);

    // The settled bills, from the payment date of the working date on.
    tela.activateWindow();
    ScreenDriver::settle();
    ui.expectModal(QStringLiteral("consulta_baixa_duplicata_receber"), [&](QDialog* c) {
        ScreenDriver l(c);
        auto* grade = l.get<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        EXPECT_EQ(grade->item(0, 7)->text(), QStringLiteral("100,00"));
        grade->setCurrentCell(0, 0);
        l.key(QStringLiteral("MSFlexGrid1"), Qt::Key_Space);
        // The answer travels in a global text: the document number followed by a separator. It is
        // read here, before the calling screen goes on with it.
        EXPECT_EQ(gString, QStringLiteral("5|@|"));
    });
    d.key(Qt::Key_F5);
    EXPECT_EQ(tela.lbl_numero_documento->text(), QStringLiteral("5"));
    tela.activateWindow();
    ScreenDriver::settle();

    // The open bills by the customer's name on the entry screen.
    ui.expectMessage(QStringLiteral("Deseja realmente extornar esta duplicata?"), ui::vbYes);
    // Puts bill 5 back among the open ones, where the entry screen's lookup searches.
    d.click(QStringLiteral("cmd_extornar"));
    movimento_duplicata_receber entrada;
    ScreenDriver e(&entrada);
    ui.expectModal(QStringLiteral("consulta_duplicata_receber"), [&](QDialog* c) {
        ScreenDriver l(c);
        l.choose(QStringLiteral("cbo_campo"), QStringLiteral("Razao Social"));
        l.choose(QStringLiteral("cbo_operador"), QStringLiteral("Semelhante"));
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("RIO VERDE")).enter();
        auto* grade = l.get<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        EXPECT_EQ(grade->item(0, 2)->text(), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA"));
        grade->setCurrentCell(0, 0);
        l.dblClick(QStringLiteral("MSFlexGrid1"), 0, 0);
    });
    e.key(Qt::Key_F5);
    EXPECT_EQ(e.get<QLineEdit>(QStringLiteral("txt_numero_documento"))->text(), QStringLiteral("5"));
}

}  // namespace

// --- The lists --------------------------------------------------------------------------------------

#include "receivables/lst_duplicatas.h"
#include "shell/kvt_relatorio.h"

namespace {

// Builds the report as the screen requests it and joins the lines of all its pages, so that a text
// is found wherever the page breaks fall. If the report cannot be built, the failure is noted with
// its reason and the text is whatever was built.
QString paginas(kvt::receivables::lst_duplicatas& tela)
{
    kvt::shell::RelatorioMontado m;
    QString erro;
    EXPECT_TRUE(kvt::shell::MontaRelatorio(tela.pedido(), m, &erro)) << erro.toStdString();
    QStringList linhas;
    for (const QStringList& p : m.paginas) linhas += p;
    return linhas.join(u'\n');
}

TEST_F(BaixaDuplicata, TheListsAddUpTheBillsOfTheirRange)
{
    kvt::receivables::registraRelatoriosDuplicatas();
    Avisos avisos;
    // Leaves two things to list: the settlement of 94, paid on 02/07, and an open remainder of 6,
    // due on 01/07.
    ASSERT_EQ(kvt::receivables::BaixaDuplicata(5, pagamento("94"), avisos), 5);
    cDuplicataReceber outra;
    outra.Empresa = 1;
    outra.NumeroDocumento = 8;
    outra.CodigoCliente = 2;
    outra.DataEmissao = QDate(2024, 6, 1);
    outra.DataVencimento = QDate(2024, 7, 20);
    outra.NumeroDuplicata = QStringLiteral("1");
    outra.ValorVencimento = *kvt::Currency::parse(QStringLiteral("1234567.89"));
    ASSERT_TRUE(outra.Incluir());
    kvt::test::LancaOrigensSemLancamento(*gConexao);

    kvt::receivables::lst_duplicata_receber abertas;
    ScreenDriver d(&abertas);
    kvt::test::expectAllHandlersWired(&abertas);
    // The range is proposed from the open bills: the remainder is due first, on 01/07, and
    // document 8 last, on 20/07.
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_i"))->text(), QStringLiteral("01/07/2024")) << "the earliest due date";
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_f"))->text(), QStringLiteral("20/07/2024")) << "the latest";
    const QString texto = paginas(abertas);
    // The total over both customers is 6.00 + 1,234,567.89 = 1,234,573.89, which also tests the
    // thousands points on a large amount.
    EXPECT_TRUE(texto.contains(QStringLiteral("1.234.573,89"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total: 2 duplicata(s)")));

    kvt::receivables::lst_duplicata_paga pagas;
    ScreenDriver p(&pagas);
    // The paid list goes by payment date, and 02/07 is inside the range. Bill 8 was not settled,
    // so a count of 1 shows that open bills stay out.
    p.replace(QStringLiteral("msk_data_i"), QStringLiteral("01072024"));
    p.replace(QStringLiteral("msk_data_f"), QStringLiteral("02072024"));
    const QString pago = paginas(pagas);
    EXPECT_TRUE(pago.contains(QStringLiteral("94,00"))) << pago.toStdString();
    EXPECT_TRUE(pago.contains(QStringLiteral("6,00")));
    EXPECT_TRUE(pago.contains(QStringLiteral("Total: 1 duplicata(s)")));
}

}  // namespace

// --- The free-form bill -----------------------------------------------------------------------------

#include "platform/printer.h"
#include "receivables/lst_impressao_duplicata.h"
#include "records/cEmpresa.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_impressao.h"
#include "support/calendario_dias.h"
#include "support/respostas_relatorio.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

// Joins the receivables data with the prepared answers for the printer dialog and the preview.
class ImpressaoDuplicata : public ReceberTest, protected kvt::test::RespostasRelatorio {
protected:
    // C++ builds base classes in the order they are declared. ReceberTest comes first, so its ui
    // member exists when it is passed on here.
    ImpressaoDuplicata() : RespostasRelatorio(ui) {}
    void SetUp() override
    {
        ReceberTest::SetUp();
        // The printer in use is the PDF device, so a print ends in a file that the tests can open.
        DefineImpressoraAtual(kvt::print::pdfDeviceName());
        cEmpresa e;
        e.Codigo = 1;
        e.Nome = QStringLiteral("POSTO CENTRAL LTDA");
        e.Endereco = QStringLiteral("AV. ANHANGUERA, 1000");
        e.Cidade = QStringLiteral("GOIANIA");
        e.UF = QStringLiteral("GO");
        e.CGC = QStringLiteral("11222333000181");
        e.InscricaoEstadual = QStringLiteral("101234567");
        ASSERT_TRUE(e.Incluir());
        // The trade name printed on the bill comes from this parameter, with spaces between its
        // letters. That makes it long enough to test the shrinking of the heading.
        cParametro p;
        p.Empresa = 1;
        p.Nome = QStringLiteral("NomeFantasiaDuplicata");
        p.ValorTexto = QStringLiteral("P O S T O   C E N T R A L");
        ASSERT_TRUE(p.Incluir());
    }
    // The drawee and the bill typed field by field: the invoice's number and value carry over.
    static void digita(ScreenDriver& d)
    {
        const std::pair<const char*, const char*> campos[] = {
            {"txtRazaoSocial", "AUTO ESCOLA CENTRAL LTDA"}, {"txtEndereco", "AV. GOIAS, 800"}, {"txtCidade", "GOIANIA"},
            {"txtUF", "GO"}, {"txtCep", "74000-000"}, {"txtTelefone", "6232221100"}, {"mskCpf", "529.982.247-25"},
            {"mskDataVencimento", "30/07/2024"}, {"txtValorFatura", "1234567.89"}, {"txtNumeroFatura", "4512"}};
        // The invoice number is the last field typed, so the Enter that follows leaves it and
        // carries number and value over to the bill's own boxes.
        for (const auto& [campo, valor] : campos) d.replace(QString::fromLatin1(campo), QString::fromUtf8(valor));
        d.enter();
        EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtValorDuplicata"))->text(), QStringLiteral("1.234.567,89"));
        EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtNumeroDuplicata"))->text(), QStringLiteral("4512"));
    }
};

TEST_F(ImpressaoDuplicata, TheTextVersionPlacesEveryFieldAndFillsTheWordsTo132)
{
    kvt::receivables::lst_impressao_duplicata tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Impressão de Duplicatas"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("txtPracaPagamento"))->text(), QStringLiteral("A MESMA"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtRazaoSocial"));
    ui.expectMessage(QStringLiteral("Informe a razão social."));
    // With the form still empty the first F9 must stop at the missing name. No printer answer has
    // been queued yet.
    d.key(Qt::Key_F9);
    digita(d);
    // The answers are queued in the order the dialogs come up: the printer first, then the preview
    // that collects the printed text.
    aceitaImpressora();
    esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("duplicata_texto.txt"), roteiro));
    EXPECT_TRUE(roteiro.contains("RG: ")) << "no CNPJ: the CPF and the RG label";

    // The amount in words is filled up with asterisks, which leaves no room to write anything
    // after it on the form.
    const QString extenso = kvt::receivables::ExtensoDuplicata(*kvt::Currency::parse(QStringLiteral("1234567.89")));
    EXPECT_EQ(extenso.size(), 132);
    EXPECT_TRUE(extenso.endsWith(u'*'));
    const kvt::Currency longo = *kvt::Currency::parse(QStringLiteral("777777777.77"));
    // Makes sure that this amount is long in words before its length is judged, so the second
    // check works close to the limit of 132.
    EXPECT_GT(ValorExtenso(longo).size(), 120);
    EXPECT_EQ(kvt::receivables::ExtensoDuplicata(longo).size(), 132) << "cut or filled to 132";
}

TEST_F(ImpressaoDuplicata, TheGraphicFormIsDrawnWithItsData)
{
    QTemporaryDir saida;
    const QString pdf = saida.filePath(QStringLiteral("duplicata.pdf"));
    kvt::receivables::lst_impressao_duplicata tela;
    ScreenDriver d(&tela);
    digita(d);
    // With a CNPJ given, the form must print that, unlike the text version above, which was left
    // with the CPF.
    d.replace(QStringLiteral("mskCnpj"), QStringLiteral("33.444.555/0001-81"));
    aceitaImpressora();
    // The PDF device asks where to write, and this is the answer it will get.
    ui.expectFile(pdf);
    d.key(Qt::Key_F6);
    EXPECT_EQ(gConexao
                  ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Auditoria WHERE [Nome Interno do Programa] = ?"
                                                  " AND Operacao IN (?, ?)"),
                                   {QStringLiteral("lst_impressao_duplicata"), int(kvt::shell::AuditoriaImprimir),
                                    int(kvt::shell::AuditoriaVisualizar)})
                  .toInt(),
              0)
        << "a bill printed from typed data records nothing";
    QProcess p;
    // The pdftotext tool reads the finished file back, with the dash sending the text to standard
    // output. If the program is not installed, waitForFinished returns false and the test stops
    // there.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* esperado : {"POSTO CENTRAL LTDA", "DUPLICATA", "VENCIMENTO", "AUTO ESCOLA CENTRAL LTDA",
                                 "30/07/2024", "1.234.567,89", "33.444.555/0001-81", "NOME DO SACADO:"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The issuer's picture at its own size (one inch wide), in twips at the header's corner; the
    // page holds it.
    const auto& ops = Printer().operations();
    // The printer keeps the list of what was drawn, so positions can be checked exactly instead of
    // being guessed from the PDF.
    const auto figura = std::find_if(ops.begin(), ops.end(),
                                     [](const auto& op) { return op.kind == kvt::print::PrintOperation::Kind::Picture; });
    ASSERT_NE(figura, ops.end());
    EXPECT_EQ(figura->x, 350);
    EXPECT_EQ(figura->y, 320);
    // For a picture x2 and y2 are its width and height. In twips, 1440 to the inch, the 96 pixels
    // make 1440 and the 88 pixels make 88 / 96 x 1440 = 1320.
    EXPECT_NEAR(figura->x2, 1440, 1);
    EXPECT_NEAR(figura->y2, 1320, 1);
    // The letter-spaced trade name is printed smaller rather than over the picture.
    const auto fantasia = std::find_if(ops.begin(), ops.end(), [](const auto& op) { return op.text.startsWith(u"P O S T O"); });
    ASSERT_NE(fantasia, ops.end());
    EXPECT_LT(fantasia->fontSize, 22);
    // Text is placed in centimetres and the picture in twips. Its right edge is (350 + 1440) /
    // 1440 x 2.54, about 3.16 cm, and the name has to start beyond that.
    EXPECT_GT(fantasia->x, (350.0 + 1440) / 1440 * 2.54);
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QStringList imagens = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(imagens.size(), 3) << "two heading lines and the picture";
    // Once the spaces are reduced to one, fields 3 and 4 of the row are width and height in
    // pixels. They show that the picture was embedded at its own resolution and not scaled first.
    EXPECT_EQ(imagens[2].simplified().section(u' ', 3, 4), QStringLiteral("96 88"));
}

// Either date's calendar: a period marked is the issue and due dates, and the invoice's value is
// next; a single day is the button's own date (from the issue date, on to the due date).
TEST_F(ImpressaoDuplicata, TheCalendarsFillTheDates)
{
    // The cases run on one screen and build on one another. The due date of 10/06 set by the first
    // is still expected in the second, and the issue date of 05/06 from the second stays to the
    // end. Changing their order changes the expected values.
    kvt::receivables::lst_impressao_duplicata tela;
    ScreenDriver d(&tela);
    struct Caso {
        const char* botao;
        std::initializer_list<int> dias;
        const char* emissao;
        const char* vencimento;
        const char* foco;
    } casos[] = {
        {"cmdDataEmissao", {3, 10}, "03/06/2024", "10/06/2024", "txtValorFatura"},
        {"cmdDataEmissao", {5}, "05/06/2024", "10/06/2024", "mskDataVencimento"},
        {"cmdDataVencimento", {28}, "05/06/2024", "28/06/2024", "txtValorFatura"},
        {"cmdDataVencimento", {}, "05/06/2024", "28/06/2024", "txtValorFatura"},   // nothing picked: all stays
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.botao);
        // Copying an initializer_list copies a reference to its elements, not the elements. The
        // function below may keep it because the array lives as long as casos does.
        const auto dias = c.dias;
        ui.expectModal(QStringLiteral("varneto_calendario"), [dias](QDialog* cal) { kvt::test::escolheDias(cal, dias); });
        d.click(QString::fromLatin1(c.botao));
        EXPECT_EQ(tela.mskDataEmissao->text(), QString::fromLatin1(c.emissao));
        EXPECT_EQ(tela.mskDataVencimento->text(), QString::fromLatin1(c.vencimento));
        ASSERT_NE(tela.focusWidget(), nullptr);
        // Asked of the window itself, since focusWidget() names the child that has the focus
        // within it even when the window is not the active one after a dialog.
        EXPECT_EQ(tela.focusWidget()->objectName(), QString::fromLatin1(c.foco));
        // The calendar hands its dates over in this global. It must be empty afterwards, or the
        // next screen to read it would take old dates for an answer.
        EXPECT_EQ(gString, QString());
    }
}

// The page printer's own failures: a file it cannot write is told as the routine's error at the
// step reached, the buttons come back with the focus on Sair, and the next print goes through; a
// file not given drops the bill without a word.
TEST_F(ImpressaoDuplicata, APrinterThatFailsIsToldAndTheNextPrintGoesThrough)
{
    QTemporaryDir saida;
    kvt::receivables::lst_impressao_duplicata tela;
    ScreenDriver d(&tela);
    // The form is filled once. The failed prints must leave it intact, for the last print uses the
    // same data.
    digita(d);
    struct Caso {
        const char* nome;
        QString arquivo;
        const char* mensagem;   // empty: nothing told
    } casos[] = {
        {"a folder that does not exist", QStringLiteral("/pasta-que-nao-existe/duplicata.pdf"),
         "Erro na rotina ImpDuplicata:\nErro no local:0\nErro:Não foi possível gravar o arquivo /pasta-que-nao-existe/duplicata.pdf"},
        {"no file given", QString(), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Counted before each print, so that a message too many or too few shows up. In the case
        // without a file the number must not change at all.
        const size_t antes = ui.messages().size();
        aceitaImpressora();
        ui.expectFile(c.arquivo);
        if (*c.mensagem) ui.expectMessage(QString::fromUtf8(c.mensagem));
        d.focus(QStringLiteral("txtNumeroDuplicata")).key(Qt::Key_F6);
        ASSERT_EQ(ui.messages().size(), antes + (*c.mensagem ? 1 : 0));
        if (*c.mensagem) {
            EXPECT_EQ(ui.messages().back().text, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro desconhecido!"));
        }
        // The buttons are switched off during a print. A failure on the way out must not leave
        // them so.
        for (const char* b : {"cmd_imprimir", "cmd_visualizar", "cmd_sair"})
            EXPECT_TRUE(d.get<QPushButton>(QString::fromLatin1(b))->isEnabled()) << b;
        ScreenDriver{&tela};   // the screen active again after the dialogs
        EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_sair"));
    }
    const QString pdf = saida.filePath(QStringLiteral("depois.pdf"));
    aceitaImpressora();
    ui.expectFile(pdf);
    // The same screen and printer are used again after both failures, which shows that neither was
    // left in the middle of a job.
    d.focus(QStringLiteral("txtNumeroDuplicata")).key(Qt::Key_F6);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF starts with these five bytes, so the file holds a real document and was not merely
    // created.
    EXPECT_EQ(f.read(5), QByteArray("%PDF-"));
}

}  // namespace

// --- A settlement's remainder and a new bill at once on two stations ---------------------------------

namespace {

// Station 1 pays bill 5 short (its remainder takes the next number), held inside its transaction;
// station 2 saves a new bill meanwhile.
TEST(DuplicataBaixaFilhos, Estacao)
{
    // As with the other station test, this runs in child processes only and skips itself
    // elsewhere.
    const int caixa = kvt::test::caixaFilho();
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    // Station 2 enters a bill for customer 2, so the two stations compete for nothing but the
    // document number. The form is filled before the wait, leaving just the save for the moment
    // when station 1 is held.
    if (caixa == 2) {
        movimento_duplicata_receber tela;
        ScreenDriver d(&tela);
        d.click(QStringLiteral("cmd_novo"));
        d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("AUTO ESCOLA CENTRAL LTDA"));
        d.replace(QStringLiteral("msk_data_emissao"), QStringLiteral("15062024"));
        d.replace(QStringLiteral("msk_data_periodo_inicial"), QStringLiteral("01062024"));
        d.replace(QStringLiteral("msk_data_periodo_final"), QStringLiteral("10062024"));
        d.replace(QStringLiteral("msk_data_vencimento"), QStringLiteral("30062024"));
        d.replace(QStringLiteral("txt_valor_vencimento"), QStringLiteral("50,00"));
        kvt::test::rodaEnquantoSegurado([&] { d.key(Qt::Key_F11); });
        return;
    }
    // Filled in by hand, without the proposal: 90 paid on a bill of 100 and 10 left over, due on
    // 10/07. The 10 becomes a new open bill and needs the next number.
    kvt::receivables::PagamentoDuplicata p;
    p.dataPagamento = QDate(2024, 7, 2);
    p.periodo = 1;
    p.dinheiro = kvt::Currency(90);
    p.restante = kvt::Currency(10);
    p.vencimentoRestante = QDate(2024, 7, 10);
    kvt::receivables::Avisos avisos;
    kvt::db::cConexao::setStatementProbe(seguraNaGravacao);
    // Settles bill 5 while the probe holds the transaction open at its first statement, which is
    // when the other station tries to save.
    EXPECT_EQ(kvt::receivables::BaixaDuplicata(5, p, avisos), 5);
    kvt::db::cConexao::setStatementProbe(nullptr);
    EXPECT_TRUE(gSegurado);
}

TEST_F(BaixaDuplicata, ARemainderAndANewBillOnTwoStationsTakeTwoNumbers)
{
    // SQLite's writers already run one after the other from their BEGIN; the meeting inside the
    // transactions is the server's case.
    if (!kvt::test::onPostgres()) GTEST_SKIP() << "PostgreSQL only";
    kvt::test::PortaoFilhos portao;
    kvt::test::rodaCaixasFilhos(QStringLiteral("DuplicataBaixaFilhos.Estacao"),
                                kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    const auto rs = db->AbreRecordset(QStringLiteral("SELECT [Numero do Documento], [Valor do Vencimento] FROM Duplicata_Receber"
                                                     " ORDER BY [Numero do Documento]"));
    ASSERT_EQ(rs.count(), 2) << "the remainder and the new bill";
    // Bill 5 has moved to the settled ones, and the two open bills have taken 6 and 7. Which
    // station got which is left open, as either order is right.
    EXPECT_EQ(rs.at(0, 0).toInt(), 6);
    EXPECT_EQ(rs.at(1, 0).toInt(), 7);
    EXPECT_EQ(conta(QStringLiteral("Baixa_Duplicata_Receber")), 1);
}

}  // namespace
