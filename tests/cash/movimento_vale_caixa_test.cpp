// The cash-voucher screen played as the manager plays it: the shift proposed after the company's
// last voucher, a run of vouchers of one shift kept between saves and listed in the grid, the
// checks, a repeated document refused by the key, changes of key and deletions.

#include "falta_caixa_fixture.h"

#include "cash/movimento_vale_caixa.h"
#include "records/cMovimentoValeCaixa.h"
#include "support/screen_driver.h"

#include "support/duas_estacoes.h"
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace {

using kvt::cash::movimento_vale_caixa;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// Rows are prepared through vale, which goes to the record class and not to the screen, so a test
// can have vouchers stored before the screen is built. digitaResto then types through the screen
// and grade reads back what it lists.
class MovimentoValeCaixa : public kvt::test::FaltaCaixaTest {
protected:
    // Stores a voucher without the screen's checks. Whatever is not a parameter is fixed, employee
    // 12 included, so two calls for one shift and island differ in document and value alone. The
    // ASSERT ends this helper, not the calling test, which would go on without the row.
    void vale(const QDate& data, int periodo, const char* documento, int valor = 10, int ilha = 1)
    {
        cMovimentoValeCaixa v;
        v.Empresa = 1;
        v.Data = data;
        v.Periodo = periodo;
        v.NumeroIlha = ilha;
        v.TipoMovimento = 1;
        v.CodigoFuncionario = 12;
        v.TipoVale = 1;
        v.TipoDocumento = 1;
        v.NumeroDocumento = QString::fromLatin1(documento);
        v.Valor = kvt::Currency(valor);
        ASSERT_TRUE(v.Incluir());
    }
    // The rest of a voucher typed from the employee code on; the focus is left in the note.
    static void digitaResto(ScreenDriver& d, const char* funcionario, const char* documento, const char* valor)
    {
        // The caller must have brought the focus to the employee box: the texts below go to
        // whichever box holds the focus, so a wrong start would fill the wrong boxes.
        EXPECT_EQ(d.focusedName(), QStringLiteral("txt_funcionario"));
        d.typeHere(QString::fromLatin1(funcionario)).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_tipo_vale"));
        d.choose(QStringLiteral("cbo_tipo_vale"), QStringLiteral("2 - Vale Recebido")).enter();
        d.choose(QStringLiteral("cbo_tipo_documento"), QStringLiteral("4 - Vale Funcionario")).enter();
        // Enter carries the typing from the document to the value and on to the note. An empty
        // document moves on as well, which lets TheChecksRefuseInOrder leave it out and meet the
        // refusal at F11.
        d.typeHere(QString::fromLatin1(documento)).enter().typeHere(QString::fromLatin1(valor)).enter();
        EXPECT_EQ(d.focusedName(), QStringLiteral("txt_observacao"));
    }
    // Gives one string per grid row, cells joined by a bar. The grid has eleven columns, so its
    // blank last row reads as ten bars.
    QStringList grade(const ScreenDriver& d)
    {
        auto* g = d.get<QTableWidget>(QStringLiteral("grid_vale_caixa"));
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList c;
            // QTableWidget::item returns null for a cell that was never given an item; such a cell
            // counts as empty text.
            for (int k = 0; k < g->columnCount(); ++k) c << (g->item(r, k) ? g->item(r, k)->text() : QString());
            out << c.join(u'|');
        }
        return out;
    }
};

TEST(ProximoTurnoDoCaixa, TheShiftAfterTheLastOne)
{
    struct Caso {
        int periodo;
        int quantidade;
        QDate data;
        int proximo;
    };
    const QDate d(2024, 6, 14);
    // Below the company's number of shifts the next shift is on the same day, otherwise it is
    // shift 1 of the following day: shift 2 of 3 gives shift 3 on the 14th, shift 3 of 3 gives
    // shift 1 on the 15th. The first case has shift 2 in a company with one shift; a plain test
    // for equality would miss it and answer shift 3.
    const Caso casos[] = {
        {2, 1, d.addDays(1), 1},   // more shifts than the company has: the next day
        {1, 2, d, 2},              {2, 2, d.addDays(1), 1}, {2, 3, d, 3},
        {3, 3, d.addDays(1), 1},   {3, 4, d, 4},            {4, 4, d.addDays(1), 1},
    };
    for (const Caso& c : casos) {
        const auto p = kvt::cash::ProximoTurnoDoCaixa(d, c.periodo, c.quantidade);
        // The text after the check names the case as shift/count, since a failure in the loop
        // reports the same line for all of them.
        EXPECT_EQ(p.data, c.data) << c.periodo << "/" << c.quantidade;
        EXPECT_EQ(p.periodo, c.proximo) << c.periodo << "/" << c.quantidade;
    }
}

TEST_F(MovimentoValeCaixa, TheFirstVoucherProposesTheDayBeforeAndARunKeepsItsShift)
{
    movimento_vale_caixa tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Movimento de Vales do Caixa"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_novo"));
    d.click(QStringLiteral("cmd_novo"));
    // With no voucher stored there is no shift to continue, so the focus starts at the date for
    // the proposal to be confirmed or changed.
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data"));
    EXPECT_EQ(texto(d, "msk_data"), QStringLiteral("14/06/2024"));
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_periodo"))->currentText(), QStringLiteral("1"));
    EXPECT_EQ(texto(d, "txt_numero_ilha"), QStringLiteral("1"));
    // Jumps over the date, shift and island, leaving the proposals untouched, because digitaResto
    // starts at the employee.
    d.focus(QStringLiteral("txt_funcionario"));
    digitaResto(d, "12", "A1", "1234567,89");
    d.key(Qt::Key_F11);
    EXPECT_EQ(texto(d, "txt_valor"), QStringLiteral("1.234.567,89"));
    // The focus is not moved by hand this time. After a save the new voucher keeps the shift and
    // starts at the employee, which the first check in digitaResto confirms.
    d.click(QStringLiteral("cmd_novo"));
    digitaResto(d, "13", "A2", "5");
    d.key(Qt::Key_F11);
    // Both vouchers carry 14/06/2024, shift 1 and island 1, though these were never typed, and
    // they are followed by the blank row.
    EXPECT_EQ(grade(d), (QStringList{
                            QStringLiteral("14/06/2024|1|1|1|12|ANA PAULA|Vale Recebido|Vale Funcionario|A1|1.234.567,89|"),
                            QStringLiteral("14/06/2024|1|1|1|13|BRUNO|Vale Recebido|Vale Funcionario|A2|5,00|"),
                            QStringLiteral("||||||||||")}));
    // The same document again on that shift is refused by the key; what was typed stays.
    d.click(QStringLiteral("cmd_novo"));
    // Document A2 comes back with the value 6 instead of 5 and is still refused, so a different
    // value does not make it another voucher.
    digitaResto(d, "13", "A2", "6");
    // The expected message is registered before F11, because it appears while the key press is
    // being handled.
    ui.expectMessage(QStringLiteral("Movimento Vale Caixa já Cadastrado!"));
    d.key(Qt::Key_F11);
    EXPECT_EQ(ui.messages().back().title, QStringLiteral("Erro na Tabela: MOVIMENTO_VALE_CAIXA"));
    // The refusal leaves the screen in its inclusion state, so the inclusion has to be ended with
    // cmd_cancelar.
    EXPECT_EQ(tela.estado(), movimento_vale_caixa::Estado::Incluindo);
    d.click(QStringLiteral("cmd_cancelar"));
}

TEST_F(MovimentoValeCaixa, NovoProposesTheShiftAfterTheCompanysLastVoucher)
{
    // Both vouchers are of shift 2, so the proposed date alone tells which was taken as the last:
    // 12/06 and not 10/06.
    vale(QDate(2024, 6, 10), 2, "X");
    vale(QDate(2024, 6, 12), 2, "Y");
    movimento_vale_caixa tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    // Company 1 has three shifts a day.
    EXPECT_EQ(texto(d, "msk_data"), QStringLiteral("12/06/2024"));
    // The last voucher is of shift 2 of three, so shift 3 of the same day follows, as in the case
    // {2, 3, d, 3} of the table above.
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_periodo"))->currentText(), QStringLiteral("3"));
    // When the shift comes from a stored voucher the focus goes straight to the employee, unlike
    // the first voucher of all, which starts at the date.
    EXPECT_EQ(d.focusedName(), QStringLiteral("txt_funcionario"));
    d.click(QStringLiteral("cmd_cancelar"));
}

TEST_F(MovimentoValeCaixa, TheChecksRefuseInOrder)
{
    movimento_vale_caixa tela;
    ScreenDriver d(&tela);
    d.click(QStringLiteral("cmd_novo"));
    // Document and value are missing too, but the employee is the one asked for: one F11 reports
    // the first failed check and stops there.
    ui.expectMessage(QStringLiteral("Escolha o funcionario."));
    d.key(Qt::Key_F11);
    d.focus(QStringLiteral("txt_funcionario"));
    digitaResto(d, "12", "", "5");
    ui.expectMessage(QStringLiteral("Informe o número do documento."));
    d.key(Qt::Key_F11);
    d.replace(QStringLiteral("txt_numero_documento"), QStringLiteral("B1"));
    // A typed zero counts as no value. The document is filled in by now, so this check is the next
    // one to refuse.
    d.replace(QStringLiteral("txt_valor"), QStringLiteral("0"));
    ui.expectMessage(QStringLiteral("Informe o valor do vale."));
    d.focus(QStringLiteral("txt_observacao")).key(Qt::Key_F11);
    // An inactive employee is refused on leaving the box with Enter, without waiting for F11.
    ui.expectMessage(QStringLiteral("O funcionário CARLOS está inativo."));
    d.replace(QStringLiteral("txt_funcionario"), QStringLiteral("14")).enter();
    d.replace(QStringLiteral("txt_funcionario"), QString());
    d.click(QStringLiteral("cmd_cancelar"));
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Vale_Caixa")).toInt(), 0);
}

TEST_F(MovimentoValeCaixa, AChangeMovesTheKeyAndADeletionShowsTheNextVoucher)
{
    vale(QDate(2024, 6, 12), 1, "A");
    vale(QDate(2024, 6, 12), 1, "B", 20);
    vale(QDate(2024, 6, 12), 1, "C", 30);
    movimento_vale_caixa tela;
    ScreenDriver d(&tela);
    // The screen opens on the last voucher in key order, C, and the grid holds the three vouchers
    // and the blank row.
    EXPECT_EQ(texto(d, "txt_numero_documento"), QStringLiteral("C"));
    EXPECT_EQ(grade(d).size(), 4);
    d.click(QStringLiteral("cmd_anterior"));
    EXPECT_EQ(texto(d, "txt_numero_documento"), QStringLiteral("B"));
    d.click(QStringLiteral("cmd_alterar"));
    // The document is part of the key, so this change has to move the row and not add one: B2 must
    // be found once and the total must stay at three, which rules out a leftover B.
    d.replace(QStringLiteral("txt_numero_documento"), QStringLiteral("B2")).key(Qt::Key_F11);
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Vale_Caixa WHERE [Numero do Documento] = 'B2'"))
                  .toInt(),
              1);
    EXPECT_EQ(db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Vale_Caixa")).toInt(), 3);
    // The voucher on show is now B2. Its deletion leads to C, the next in key order; after C
    // nothing follows, so the second deletion falls back to A.
    ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes);
    d.key(Qt::Key_F4);
    EXPECT_EQ(texto(d, "txt_numero_documento"), QStringLiteral("C")) << "the next voucher in key order";
    ui.expectMessage(QStringLiteral("Deseja excluir este registro?"), ui::vbYes);
    d.key(Qt::Key_F4);
    EXPECT_EQ(texto(d, "txt_numero_documento"), QStringLiteral("A")) << "the company's last one";
    EXPECT_EQ(grade(d).size(), 2);
}

// A voucher another workstation changed or deleted while this screen showed it is never written
// back from the screen.
TEST_F(MovimentoValeCaixa, AVoucherChangedOrDeletedAtAnotherStationIsNeverWrittenBackFromTheScreen)
{
    // A second connection to the test's database plays the other workstation.
    auto outra = db.another();
    ASSERT_TRUE(outra);
    // The note and the value are both read, so a lost CONFERIDO or a 25 written from the screen
    // would show.
    const auto vales = [this] {
        return linhas(QStringLiteral("SELECT [Numero do Documento], Valor, Observacao FROM Movimento_Vale_Caixa"), "s$s");
    };
    // The scenario is handed over as data and callbacks. Here the value is typed while the other
    // station changes the note: a write of the whole row from the screen would wipe out that note
    // although the two touched different columns. Designated initializers must keep the order in
    // which the members are declared.
    kvt::test::ConfereDuasEstacoes(
        {.grava = [this] { vale(QDate(2024, 6, 12), 1, "A"); },
         .tela = [] { return std::make_unique<movimento_vale_caixa>(); },
         .caixaAlterada = QStringLiteral("txt_valor"),
         .textoAlterado = QStringLiteral("25"),
         .perguntasExclusao = {{QStringLiteral("Deseja excluir este registro?"), kvt::ui::vbYes}},
         .limpa = {QStringLiteral("DELETE FROM Movimento_Vale_Caixa")},
         .alteraLa = {QStringLiteral("UPDATE Movimento_Vale_Caixa SET Observacao = 'CONFERIDO'")},
         .excluiLa = {QStringLiteral("DELETE FROM Movimento_Vale_Caixa")},
         .linhas = vales},
        *outra, ui);
}

}  // namespace
