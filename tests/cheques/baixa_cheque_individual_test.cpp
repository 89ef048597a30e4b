// The settlement of one post-dated cheque at a time: chosen in the grid of pending cheques, dated
// and given a shift as typed, corrected, reversed; each move is one transaction and the settled row
// is the stored cheque, not the panel's captions. Two workstations settling one cheque: one wins;
// a cheque changed at another workstation while shown is refused and shown as stored.

#include "cheques_fixture.h"

#include "cheques/baixa_cheque_individual.h"
#include "platform/db/conexao.h"
#include "records/cBaixaCheque.h"
#include "records/cMovimentoCheque.h"
#include "support/caixas_filhos.h"
#include "support/portao_filhos.h"
#include "support/screen_driver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <iostream>

namespace {

using kvt::cheques::baixa_cheque_individual;
using kvt::test::ChequesTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// A pending cheque of the company, with sub-cent digits and a CPF/CNPJ of neither size, taken at
// its shift (company 1's with its cash entry).
void pendente(int empresa, QDate emissao, QDate vencimento, const char* numero, const char* valor, const char* tipo = "1")
{
    // All cheques made here share account 12345, so the tests tell them apart by issue date and
    // number, the other parts of ChaveCheque.
    cMovimentoCheque c;
    c.Empresa = empresa;
    c.DataEmissao = emissao;
    c.NumeroConta = QStringLiteral("12345");
    c.NumeroCheque = QString::fromLatin1(numero);
    c.Periodo = QStringLiteral("2");
    c.TipoMovimento = QString::fromLatin1(tipo);
    c.Valor = *kvt::Currency::parse(QString::fromLatin1(valor));
    c.DataVencimento = vencimento;
    c.Emitente = QStringLiteral("JOAO DA SILVA");
    c.OrdemDigitacao = 4;
    c.CodigoBarra1 = QStringLiteral("23712342");
    c.CodigoBarra2 = QStringLiteral("0180000123");
    c.CodigoBarra3 = QStringLiteral("000000123454");
    // Bank 237 and agency 1234 in one text; the settled row is expected to show the agency alone,
    // 1234.
    c.BancoAgencia = QStringLiteral("2371234");
    c.Telefone = QStringLiteral("34567890");
    c.CodigoVendedor = 7;
    // Ten digits, and baixados expects the same ten, so a value padded, formatted or dropped on
    // the way would fail.
    c.CPFCNPJ = QStringLiteral("5299822472");
    c.NumeroIlha = 2;
    c.DataCustodia = QDate(2024, 6, 1);
    kvt::test::GravaChequePendente(c);
}

// A cheque is looked for on two sides: cheques() lists the pending rows and baixados() the settled
// ones. A move has to take it from one to the other, so the tests check both lists; one alone
// would miss a cheque left in both or in neither.
class BaixaChequeIndividual : public ChequesTest {
protected:
    // "number|type|value|cpf|agency|order|line|cash entry|paid on|paid shift" of company 1's settled cheques.
    QStringList baixados()
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT [Numero do Cheque], [Tipo do Movimento], Valor, [CPF CNPJ], Agencia, [Ordem da Digitacao],"
            " [Codigo de Barra 3], [Numero do Movimento do Caixa], [Data do Pagamento], [Periodo do Pagamento]"
            " FROM Baixa_Cheque WHERE Empresa = 1 ORDER BY [Numero do Cheque]"));
        for (int r = 0; r < rs.count(); ++r) {
            QStringList campos;
            // The positions follow the SELECT: 2 is the value, written plainly with its decimals
            // (150, 150.1234), and 8 is the payment date in a fixed format. A column added or
            // moved there also changes the 10, the 2 and the 8 here and the positions 2 and 9 that
            // tests pick out with section().
            for (int c = 0; c < 10; ++c)
                campos << (c == 2 ? rs.at(r, c).toCurrency().toPlainString()
                           : c == 8 ? rs.at(r, c).toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                    : rs.at(r, c).toString());
            out << campos.join(u'|');
        }
        return out;
    }
    static QString celula(const ScreenDriver& d, int r, int c)
    {
        // A grid cell without an item is null in QTableWidget and reads as empty text here.
        const auto* item = d.get<QTableWidget>(QStringLiteral("MSFlexGrid"))->item(r, c);
        return item ? item->text() : QString();
    }
    // The cheque of grid row `linha` chosen with Enter, the date and shift typed, F11 pressed in the shift.
    static void baixa(ScreenDriver& d, int linha, const char* data, const char* periodo)
    {
        // The click makes the row current and Enter takes its cheque to the panel. If the checks
        // refuse the settlement the panel stays open, and the caller has to leave it before
        // choosing again.
        d.click(QStringLiteral("MSFlexGrid"), linha, 0);
        d.key(QStringLiteral("MSFlexGrid"), Qt::Key_Return);
        d.replace(QStringLiteral("mskDataBaixa"), QString::fromLatin1(data));
        d.replace(QStringLiteral("txtPeriodoBaixa"), QString::fromLatin1(periodo));
        d.key(QStringLiteral("txtPeriodoBaixa"), Qt::Key_F11);
    }
};

TEST_F(BaixaChequeIndividual, TheGridListsTheCompanysPendingChequesOfTheRangeSmallestFirst)
{
    // The cheque of 150 has the lower number and is stored first, yet it is expected below the one
    // of 80.50: the value decides the order.
    pendente(1, QDate(2024, 5, 2), QDate(2024, 6, 14), "000101", "150");
    pendente(1, QDate(2024, 5, 9), QDate(2024, 6, 14), "000102", "80.5");
    pendente(1, QDate(2024, 5, 9), QDate(2024, 6, 20), "000103", "40");   // due after the range
    pendente(2, QDate(2024, 5, 9), QDate(2024, 6, 14), "000104", "60");   // another company
    baixa_cheque_individual tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Baixa de Cheque (Individual)"));
    EXPECT_EQ(tela.mskDataInicial->text(), QStringLiteral("14/06/2024"));
    ASSERT_EQ(tela.MSFlexGrid->rowCount(), 3) << "two cheques and the empty row";
    EXPECT_EQ(celula(d, 0, 5), QStringLiteral("000102"));
    EXPECT_EQ(celula(d, 0, 3), QStringLiteral("80,50"));
    EXPECT_EQ(celula(d, 1, 5), QStringLiteral("000101"));
    // No settled cheque yet: every button stays off.
    EXPECT_FALSE(tela.cmd_alterar->isEnabled());

    // The empty last row chooses nothing.
    d.click(QStringLiteral("MSFlexGrid"), 2, 0);
    d.key(QStringLiteral("MSFlexGrid"), Qt::Key_Return);
    // As the tests here show, mode 0 means no cheque is chosen, 1 that a settlement is being typed
    // and 2 that a settled cheque is being corrected.
    EXPECT_EQ(tela.modo(), QStringLiteral("0"));

    // By issue date, taking effect when the final date loses the focus.
    d.click(QStringLiteral("optEmissao"));
    d.replace(QStringLiteral("mskDataInicial"), QStringLiteral("09052024"));
    d.replace(QStringLiteral("mskDataFinal"), QStringLiteral("09052024"));
    // The count restarts after the option and both dates are set, so it covers just what leaving
    // the final date triggers.
    db->resetStatementCount();
    d.key(QStringLiteral("mskDataFinal"), Qt::Key_Return);
    EXPECT_EQ(db->statementCount(), 1) << "the grid is one query";
    ASSERT_EQ(tela.MSFlexGrid->rowCount(), 3);
    // Issued on 09/05 by company 1 are 000103, of 40, and 000102, of 80.50, in that order. The
    // first is now listed although it falls due on 20/06; 000101, issued on 02/05, drops out.
    EXPECT_EQ(celula(d, 0, 5), QStringLiteral("000103"));
}

TEST_F(BaixaChequeIndividual, ASettlementIsTheStoredChequeOnTheTypedDayAndShiftAndTheReversalRestoresIt)
{
    // Type 5 is neither 1 nor 2, and the value has digits below the cent: both would be told apart
    // from what the panel shows.
    pendente(1, QDate(2024, 5, 2), QDate(2024, 6, 14), "000101", "150.1234", "5");
    const QStringList antes = cheques();
    baixa_cheque_individual tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("MSFlexGrid"), 0, 0);
    // Space chooses the cheque just as Enter does in the other tests.
    d.key(QStringLiteral("MSFlexGrid"), Qt::Key_Space);
    EXPECT_EQ(tela.modo(), QStringLiteral("1"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("mskDataBaixa"));
    EXPECT_EQ(tela.mskDataBaixa->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(tela.txtPeriodoBaixa->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.lblTipoMovimento->text(), QStringLiteral("3 - Cheque Inclusão"));
    // The caption is rounded to 150,12 while the settled row must hold 150.1234. A row built from
    // the caption would lose the last two digits.
    EXPECT_EQ(tela.lblValor->text(), QStringLiteral("150,12"));
    EXPECT_EQ(tela.lblNomeFuncionario->text(), QStringLiteral("CARLOS FRENTISTA"));
    // Both proposals, 15/06 and shift 1, are typed over, so the stored 13/06 and shift 3 can have
    // come from the boxes alone.
    d.replace(QStringLiteral("mskDataBaixa"), QStringLiteral("13062024"));
    d.replace(QStringLiteral("txtPeriodoBaixa"), QStringLiteral("3"));
    d.key(QStringLiteral("txtPeriodoBaixa"), Qt::Key_F11);
    // Four decimals, the stored CPF/CNPJ and the held values kept; a type other than 1 or 2 is "3".
    EXPECT_EQ(baixados(), QStringList{QStringLiteral("000101|3|150.1234|5299822472|1234|4|000000123454|1|13/06/2024|3")});
    EXPECT_EQ(cheques(), QStringList{});
    EXPECT_EQ(tela.modo(), QStringLiteral("0"));
    // The blank row is all that remains, so the grid was filled again after the settlement.
    EXPECT_EQ(tela.MSFlexGrid->rowCount(), 1);
    EXPECT_TRUE(tela.cmd_alterar->isEnabled());

    // The day and shift corrected with F3, F11 pressed in the date.
    d.key(QStringLiteral("MSFlexGrid"), Qt::Key_F3);
    EXPECT_EQ(tela.modo(), QStringLiteral("2"));
    d.replace(QStringLiteral("mskDataBaixa"), QStringLiteral("14062024"));
    d.replace(QStringLiteral("txtPeriodoBaixa"), QStringLiteral("2"));
    d.key(QStringLiteral("txtPeriodoBaixa"), Qt::Key_F11);
    // Compared with the first settlement just the last two fields differ: a correction touches the
    // payment date and shift and leaves the cheque itself alone.
    EXPECT_EQ(baixados(), QStringList{QStringLiteral("000101|3|150.1234|5299822472|1234|4|000000123454|1|14/06/2024|2")});

    // The two messages come in this order: the question, then the notice that no settled cheque is
    // left to show, since this was the only one.
    ui.expectMessage(QStringLiteral("Deseja realmente extornar esta baixa?"), ui::vbYes);
    ui.expectMessage(QStringLiteral("Não existe cheque baixado a ser mostrado!."));
    d.click(QStringLiteral("cmd_extornar"));
    QStringList esperado = antes;
    // The settlement filed type 5 as 3, and the settled row is the source of the reversal, so the
    // cheque returns as 3. QString::replace changes every match, so the row must hold |5| nowhere
    // but in the type.
    esperado[0].replace(QStringLiteral("|5|"), QStringLiteral("|3|"));
    EXPECT_EQ(cheques(), esperado);
    EXPECT_EQ(baixados(), QStringList{});
    EXPECT_EQ(tela.MSFlexGrid->rowCount(), 2);
}

TEST_F(BaixaChequeIndividual, TheDayAndShiftAreChecked)
{
    pendente(1, QDate(2024, 6, 10), QDate(2024, 6, 14), "000101", "150");
    // A case is what is typed, the message it brings and the box that must hold the focus
    // afterwards, ready to be corrected.
    struct Caso {
        const char* data;
        const char* periodo;
        const char* mensagem;
        const char* foco;
    };
    // The cheque was issued on 10/06, so the 9th is one day too early. The shift cases use the
    // 10th, which passes the date check and lets the shift be judged: empty, below 1 and above 3.
    const Caso casos[] = {
        {"", "1", "Informe a data da baixa.", "mskDataBaixa"},
        {"09062024", "1", "A data da baixa deve ser maior ou igual a 10/06/2024.", "mskDataBaixa"},
        {"10062024", "", "Informe o período da baixado.", "txtPeriodoBaixa"},
        {"10062024", "0", "Informe o período da baixado.", "txtPeriodoBaixa"},
        {"10062024", "4", "Informe o período da baixado.", "txtPeriodoBaixa"},   // the company has three
    };
    baixa_cheque_individual tela;
    ScreenDriver d(&tela);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        // The messages hold accented letters and are read as UTF-8; the box names are plain ASCII.
        ui.expectMessage(QString::fromUtf8(c.mensagem));
        // Row 0 serves every case because a refused settlement leaves the cheque pending and in
        // the grid.
        baixa(d, 0, c.data, c.periodo);
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco));
        EXPECT_EQ(cheques().size(), 1);
        // F12 abandons the refused settlement, so that the next round can choose the cheque again
        // from the grid.
        d.key(QStringLiteral("txtPeriodoBaixa"), Qt::Key_F12);
    }
    // The issue date itself is accepted; the proposed shift is selected, so the shift typed after
    // Enter in the date replaces it.
    d.click(QStringLiteral("MSFlexGrid"), 0, 0);
    d.key(QStringLiteral("MSFlexGrid"), Qt::Key_Return);
    d.replace(QStringLiteral("mskDataBaixa"), QStringLiteral("10062024")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("txtPeriodoBaixa"));
    // Typed without clearing the box first. If the proposed 1 were not selected, the 2 would join
    // it and the shift would no longer be 2.
    d.typeHere(QStringLiteral("2")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_ok"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(baixados().size(), 1);
    // value(0) gives an empty string when the list is empty, so a missing row is a failed check
    // and not an invalid index.
    EXPECT_TRUE(baixados().value(0).endsWith(QStringLiteral("|10/06/2024|2"))) << baixados().value(0).toStdString();
    EXPECT_EQ(cheques(), QStringList{});
}

// A cheque settled meanwhile elsewhere: nothing is written and the user is told.
TEST_F(BaixaChequeIndividual, AChequeNoLongerPendingIsRefusedAndWritesNothing)
{
    pendente(1, QDate(2024, 6, 10), QDate(2024, 6, 14), "000101", "150");
    baixa_cheque_individual tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("MSFlexGrid"), 0, 0);
    d.key(QStringLiteral("MSFlexGrid"), Qt::Key_Return);
    // The function is called directly while the screen has the cheque chosen, which plays the
    // other user settling it first, on 12/06 and shift 2.
    ASSERT_EQ(kvt::cheques::BaixaChequeIndividual(1, {QDate(2024, 6, 10), QStringLiteral("12345"), QStringLiteral("000101")},
                                                  QDate(2024, 6, 12), 2),
              kvt::cheques::ResultadoMovimento::Feito);
    ui.expectMessage(QStringLiteral("Não foi possível incluir este registro!"));
    d.key(QStringLiteral("txtPeriodoBaixa"), Qt::Key_F11);
    // The row still has 12/06 and shift 2. The screen was holding its proposals, so a second write
    // would have shown another date and shift.
    EXPECT_EQ(baixados(), QStringList{QStringLiteral("000101|1|150|5299822472|1234|4|000000123454|1|12/06/2024|2")});
    EXPECT_EQ(cheques(), QStringList{});
}

// A removal the database refuses undoes the copy: the cheque stays pending only, and a reversal
// whose removal is refused leaves it settled only.
TEST_F(BaixaChequeIndividual, ARefusedRemovalUndoesTheCopy)
{
    pendente(1, QDate(2024, 6, 10), QDate(2024, 6, 14), "000101", "150");
    const kvt::cheques::ChaveCheque k{QDate(2024, 6, 10), QStringLiteral("12345"), QStringLiteral("000101")};
    // The trigger's name carries the table's name, so one can be dropped without touching the
    // other. The function on PostgreSQL is shared, and CREATE OR REPLACE lets the second call
    // define it again. A failed ASSERT leaves the lambda, not the test.
    const auto recusaExclusao = [this](const char* tabela) {
        const QString t = QString::fromLatin1(tabela);
        if (kvt::test::onPostgres()) {
            ASSERT_GE(db->ExecutaSQL(QStringLiteral("CREATE OR REPLACE FUNCTION recusa_exclusao() RETURNS trigger AS "
                                                    "$$ BEGIN RAISE EXCEPTION 'recusada'; END $$ LANGUAGE plpgsql")), 0);
            ASSERT_GE(db->ExecutaSQL(QStringLiteral("CREATE TRIGGER recusa_") + t + QStringLiteral(" BEFORE DELETE ON ") + t +
                                     QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION recusa_exclusao()")), 0);
        } else {
            ASSERT_GE(db->ExecutaSQL(QStringLiteral("CREATE TRIGGER recusa_") + t + QStringLiteral(" BEFORE DELETE ON ") + t +
                                     QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'recusada'); END")), 0);
        }
    };
    const auto libera = [this](const char* tabela) {
        const QString t = QString::fromLatin1(tabela);
        // PostgreSQL names a trigger together with its table, so DROP TRIGGER needs ON there;
        // SQLite takes the name alone.
        db->ExecutaSQL(QStringLiteral("DROP TRIGGER recusa_") + t + (kvt::test::onPostgres() ? QStringLiteral(" ON ") + t : QString()));
    };
    const QStringList antes = cheques();
    recusaExclusao("movimento_cheque");
    // The trigger stops deletions but not the insert in Baixa_Cheque, so NaoExcluiu together with
    // an empty baixados shows that the copy was taken back.
    EXPECT_EQ(kvt::cheques::BaixaChequeIndividual(1, k, QDate(2024, 6, 12), 2), kvt::cheques::ResultadoMovimento::NaoExcluiu);
    EXPECT_EQ(cheques(), antes);
    EXPECT_EQ(baixados(), QStringList{});
    libera("movimento_cheque");

    // The same call now succeeds, so the trigger was the cause of the refusal and the failed
    // attempt left no settled row in the way.
    ASSERT_EQ(kvt::cheques::BaixaChequeIndividual(1, k, QDate(2024, 6, 12), 2), kvt::cheques::ResultadoMovimento::Feito);
    const QStringList baixado = baixados();
    // The reversal goes the other way and deletes from baixa_cheque, so the refusal moves to that
    // table.
    recusaExclusao("baixa_cheque");
    EXPECT_EQ(kvt::cheques::EstornaBaixaChequeIndividual(1, k), kvt::cheques::ResultadoMovimento::NaoExcluiu);
    EXPECT_EQ(baixados(), baixado);
    EXPECT_EQ(cheques(), QStringList{});
    libera("baixa_cheque");
}

// Another workstation changes the cheque while the screen shows it: the settlement and the
// reversal are refused with the cheque shown as stored, and go through once it is.
TEST_F(BaixaChequeIndividual, AChequeChangedElsewhereWhileShownIsRefusedAndShownAsStored)
{
    pendente(1, QDate(2024, 6, 10), QDate(2024, 6, 14), "000101", "150");
    const auto outra = db.another();
    // The other workstation's change of the amount, with the cheque's entry of the shift.
    const auto muda = [&](const char* tabela, const char* valor) {
        for (const char* t : {tabela, "MovimentoCaixaPista"})
            ASSERT_EQ(outra->ExecutaSQL(QStringLiteral("UPDATE %1 SET Valor = %2 WHERE Empresa = 1").arg(QString::fromLatin1(t),
                                                                                                      QString::fromLatin1(valor))),
                      1);
    };
    baixa_cheque_individual tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("MSFlexGrid"), 0, 0);
    d.key(QStringLiteral("MSFlexGrid"), Qt::Key_Return);
    d.replace(QStringLiteral("mskDataBaixa"), QStringLiteral("12062024"));
    d.replace(QStringLiteral("txtPeriodoBaixa"), QStringLiteral("2"));
    // The screen read the cheque at 150 and the settlement is already typed; the amount changes
    // between that reading and F11.
    muda("Movimento_Cheque", "175");
    ui.expectMessage(QStringLiteral("Este registro foi alterado em outra estação."));
    d.key(QStringLiteral("txtPeriodoBaixa"), Qt::Key_F11);
    EXPECT_EQ(baixados(), QStringList{});
    EXPECT_EQ(tela.modo(), QStringLiteral("1"));
    EXPECT_EQ(tela.lblValor->text(), QStringLiteral("175,00"));
    EXPECT_EQ(tela.mskDataBaixa->text(), QStringLiteral("12/06/2024")) << "the typed settlement is kept";
    // The second F11 needs no retyping. The refusal brought the stored 175 to the screen, so the
    // cheque shown and the cheque stored agree again.
    d.key(QStringLiteral("txtPeriodoBaixa"), Qt::Key_F11);
    ASSERT_EQ(baixados().size(), 1);
    EXPECT_EQ(baixados().first().section(u'|', 2, 2), QStringLiteral("175"));

    // The cheque is now settled and on show, so the same conflict is made in the other table, this
    // time for the reversal.
    muda("Baixa_Cheque", "180");
    ui.expectMessage(QStringLiteral("Deseja realmente extornar esta baixa?"), ui::vbYes);
    ui.expectMessage(QStringLiteral("Este registro foi alterado em outra estação."));
    d.click(QStringLiteral("cmd_extornar"));
    EXPECT_EQ(cheques(), QStringList{});
    EXPECT_EQ(tela.lblValor->text(), QStringLiteral("180,00"));
    // The question is asked again on the second click: the earlier yes was given for a cheque
    // shown with another amount.
    ui.expectMessage(QStringLiteral("Deseja realmente extornar esta baixa?"), ui::vbYes);
    ui.expectMessage(QStringLiteral("Não existe cheque baixado a ser mostrado!."));
    d.click(QStringLiteral("cmd_extornar"));
    ASSERT_EQ(cheques().size(), 1);
    EXPECT_EQ(baixados(), QStringList{});
}

// --- Two workstations settling one cheque -------------------------------------------------------

bool gBaixaSegurada = false;
// Called by the connection at its statements. Those outside a transaction pass; the first one
// inside stops until the other workstation has had its turn. The flag is set before the wait, so
// later statements of the settlement do not stop again.
void seguraBaixa(bool emTransacao)
{
    if (gBaixaSegurada || !emTransacao) return;
    gBaixaSegurada = true;
    kvt::test::seguraAteOutroCaixa();
}

TEST(BaixaChequeIndividualFilho, Caixa)
{
    const int caixa = kvt::test::caixaFilho();
    // In an ordinary run of the tests there is no workstation number, so the body is skipped. It
    // does its work when the parent test below starts it as a child process.
    if (caixa <= 0) GTEST_SKIP() << "only as a child process";
    kvt::test::AmbienteCaixaFilho filho(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    ASSERT_TRUE(filho.conectado()) << filho.erro.toStdString();
    filho.entraNoCaixa(caixa);
    kvt::cheques::registraTelasCheques();
    baixa_cheque_individual tela;
    ScreenDriver d(&tela);
    // The cheque is chosen before the settlement is held or raced, so this screen already shows it
    // as pending when F11 is pressed.
    d.click(QStringLiteral("MSFlexGrid"), 0, 0);
    d.key(QStringLiteral("MSFlexGrid"), Qt::Key_Return);
    ASSERT_EQ(tela.modo(), QStringLiteral("1"));
    // The shift is the workstation's number, which later tells the parent whose settlement was
    // stored.
    d.replace(QStringLiteral("txtPeriodoBaixa"), QString::number(caixa));
    // Allowed and not expected, because either child may turn out to be the one refused.
    filho.ui.allowMessage(QStringLiteral("Não foi possível incluir este registro!"));
    const auto ok = [&] { d.key(QStringLiteral("txtPeriodoBaixa"), Qt::Key_F11); };
    if (caixa == 2) {
        // Workstation 2 presses F11 while workstation 1 is held inside its transaction, so that
        // the two settlements overlap.
        kvt::test::rodaEnquantoSegurado(ok);
    } else {
        // The probe is set just around F11: set earlier, it would also see the statements that
        // open the screen and choose the cheque. It is removed again straight after.
        kvt::db::cConexao::setStatementProbe(seguraBaixa);
        ok();
        kvt::db::cConexao::setStatementProbe(nullptr);
        // Proves that the settlement really stopped halfway. Without this the two could run one
        // after the other and the test would pass without any contest.
        EXPECT_TRUE(gBaixaSegurada);
    }
    // The child's output is how the parent learns who was refused; std::endl flushes it at once.
    if (filho.ui.lastMessage().contains(QStringLiteral("Não foi possível incluir"))) std::cout << "AVISADO" << std::endl;
}

TEST_F(BaixaChequeIndividual, TwoWorkstationsSettlingOneChequeOneWinsAndTheOtherIsTold)
{
    pendente(1, QDate(2024, 6, 10), QDate(2024, 6, 14), "000101", "150");
    // Created before the children start and kept until the test ends, so it is there for as long
    // as they run.
    kvt::test::PortaoFilhos portao;
    // The name must match the suite and test of the child above. The children open this test's own
    // database, by name on PostgreSQL and by file otherwise.
    const auto saidas = kvt::test::rodaCaixasFilhos(QStringLiteral("BaixaChequeIndividualFilho.Caixa"),
                                                    kvt::test::onPostgres() ? db.settings().database : db.settings().file);
    ASSERT_EQ(saidas.size(), 2u);
    // Two booleans that differ mean that exactly one child was told: both refused or both accepted
    // would fail.
    EXPECT_NE(saidas[0].contains(QStringLiteral("AVISADO")), saidas[1].contains(QStringLiteral("AVISADO")))
        << saidas[0].toStdString() << saidas[1].toStdString();
    const QStringList b = baixados();
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(cheques(), QStringList{});
    // The winner's shift is its workstation number.
    EXPECT_EQ(b.first().section(u'|', 9, 9), saidas[0].contains(QStringLiteral("AVISADO")) ? QStringLiteral("2") : QStringLiteral("1"));
}

}  // namespace
