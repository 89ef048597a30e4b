// The lookups of the shortage and expense screens, opened by their Pesquisa: a condition on one
// column bound as a value of its type, the chosen row's key back on the calling screen, and the
// last condition offered at the next opening.

#include "falta_caixa_fixture.h"
#include "support/livros.h"

#include "cash/movimento_despesa_caixa.h"
#include "cash/movimento_falta_caixa.h"
#include "cash/movimento_historico.h"
#include "cash/movimento_vale_caixa.h"
#include "records/cMovimentoHistorico.h"
#include "records/cMovimentoValeCaixa.h"
#include "cash/telas_caixa.h"
#include "records/cMovimentoDespesaCaixa.h"
#include "records/cMovimentoFaltaCaixa.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace {

using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

// The lookups are tested through the screens that open them: each test stores rows with the record
// classes, opens the calling screen and clicks its Pesquisa. The dialog runs inside that click, so
// its handler is queued with ui.expectModal beforehand; it checks the rows listed, types
// conditions and picks or leaves a row. What the calling screen shows once the click returns tells
// whether a key came back. The rows depend on the employees and suppliers stored by the base
// fixture, whose SetUp therefore runs first.
class ConsultaFaltaDespesa : public kvt::test::FaltaCaixaTest {
protected:
    void SetUp() override
    {
        FaltaCaixaTest::SetUp();
        kvt::cash::registraTelasCaixa();
    }
    static QTableWidget* grade(const ScreenDriver& d) { return d.get<QTableWidget>(QStringLiteral("grid_consulta")); }
    // A cell without an item reads as empty text instead of being skipped, so the fields keep
    // their positions: the expense row below has "10,00||7" where one column has nothing to show.
    static QString linha(const ScreenDriver& d, int r)
    {
        QStringList out;
        for (int c = 0; c < grade(d)->columnCount(); ++c) out << (grade(d)->item(r, c) ? grade(d)->item(r, c)->text() : QString());
        return out.join(u'|');
    }
    // Stores one entry on island 1 and then has the ledger entries of unposted origins written,
    // which the first test needs because it later edits that entry's row in MovimentoCaixaPista.
    // The sequence is not set here. A failed ASSERT leaves only this helper, so the calling test
    // goes on.
    void falta(const QDate& data, const char* periodo, int funcionario, const char* tipo, int valor, const char* obs)
    {
        cMovimentoFaltaCaixa f;
        f.Empresa = 1;
        f.Data = data;
        f.Periodo = QString::fromLatin1(periodo);
        f.CodigoFuncionario = funcionario;
        f.TipoMovimento = QString::fromLatin1(tipo);
        f.Valor = kvt::Currency(valor);
        f.Observacao = QString::fromLatin1(obs);
        f.NumeroIlha = 1;
        ASSERT_TRUE(f.Incluir());
        kvt::test::LancaOrigensSemLancamento(*gConexao);
    }
};

TEST_F(ConsultaFaltaDespesa, TheShortageLookupAnswersTheKeyAndTheScreenShowsThatEntry)
{
    falta(QDate(2024, 6, 14), "1", 12, "F", 10, "CAIXA 1");
    falta(QDate(2024, 6, 15), "2", 13, "V", 20, "D'AGUA");
    falta(QDate(2024, 6, 16), "1", 12, "F", 30, "ULTIMA");
    kvt::cash::movimento_falta_caixa tela;
    ScreenDriver d(&tela);
    // The screen opens on the latest of the three entries. Starting from 30,00 makes the 20,00
    // expected after the lookup a sign that the chosen key was really loaded.
    EXPECT_EQ(tela.txtValor->text(), QStringLiteral("30,00"));
    ui.expectModal(QStringLiteral("consulta_movimento_falta_caixa"), [this](QDialog* c) {
        ScreenDriver l(c);
        kvt::test::expectAllHandlersWired(c);
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Consulta Movimento de Falta de Caixa"));
        EXPECT_EQ(l.get<QComboBox>(QStringLiteral("cbo_campo"))->currentText(), QStringLiteral("Data"));
        // Of the days 14, 15 and 16 only the last two are listed, so row 0 is the entry of the
        // 15th.
        ASSERT_EQ(grade(l)->rowCount(), 2) << "from the working date on";
        // The entry stores only employee code 13; the name BRUNO comes from the employee's own
        // record.
        EXPECT_EQ(linha(l, 0), QStringLiteral("15/06/2024|2|13|BRUNO|20,00|D'AGUA|V"));
        l.choose(QStringLiteral("cbo_campo"), QStringLiteral("Observacao"));
        l.choose(QStringLiteral("cbo_operador"), QStringLiteral("Igual"));
        // Joined into the SQL text between quotes, this would read '' OR '1' = '1' and match each
        // row. Bound as a value it is compared with Observacao as it stands and matches none.
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("' OR '1' = '1")).enter();
        EXPECT_EQ(grade(l)->rowCount(), 0) << "the quote is text, never statement";
        // The same binding has to let an apostrophe inside real data through, so this finds
        // exactly the entry of the 15th.
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("D'AGUA")).enter();
        ASSERT_EQ(grade(l)->rowCount(), 1);
        l.key(Qt::Key_Return);
    });
    d.click(QStringLiteral("cmd_pesquisa"));
    EXPECT_EQ(tela.txtValor->text(), QStringLiteral("20,00"));
    EXPECT_EQ(tela.txt_observacao->text(), QStringLiteral("D'AGUA"));
    // A key whose shown sequence is gone shows its lowest; the last condition is offered again.
    db->ExecutaSQL(QStringLiteral("UPDATE Movimento_Falta_Caixa SET Ordem = 5 WHERE Observacao = 'CAIXA 1'"));
    // The ledger row names its shortage by a key whose fourth field is the sequence, so it has to
    // follow the change from 1 to 5 or the two rows would no longer match. The date is part of the
    // condition because the shortage of the 16th has the same employee and type and may carry the
    // same key text.
    db->ExecutaSQL(QStringLiteral("UPDATE MovimentoCaixaPista SET [Dados Interno] = 'FALCX|@|F|@|12|@|5|@|'"
                                  " WHERE [Dados Interno] = 'FALCX|@|F|@|12|@|1|@|' AND Data = ?"),
                   {QDate(2024, 6, 14)});
    // Moving on from the first entry leaves another one on the screen, so CAIXA 1 after the lookup
    // cannot be a leftover.
    d.click(QStringLiteral("cmd_primeiro")).click(QStringLiteral("cmd_proximo"));
    ui.expectModal(QStringLiteral("consulta_movimento_falta_caixa"), [](QDialog* c) {
        ScreenDriver l(c);
        EXPECT_EQ(l.get<QLineEdit>(QStringLiteral("txt_condicao"))->text(), QStringLiteral("D'AGUA"));
        l.choose(QStringLiteral("cbo_campo"), QStringLiteral("Data"));
        l.choose(QStringLiteral("cbo_operador"), QStringLiteral("Igual"));
        // The 14th was not in the list of the first opening; a typed condition replaces that
        // starting range rather than narrowing it.
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("14/06/2024")).enter();
        ASSERT_EQ(grade(l)->rowCount(), 1);
        // Space chooses the current row just as Return did in the first lookup.
        l.key(Qt::Key_Space);
    });
    d.click(QStringLiteral("cmd_pesquisa"));
    EXPECT_EQ(tela.txt_observacao->text(), QStringLiteral("CAIXA 1"));
    // Sair answers nothing: the entry shown stays.
    ui.expectModal(QStringLiteral("consulta_movimento_falta_caixa"), [](QDialog* c) { ScreenDriver(c).key(Qt::Key_F6); });
    d.click(QStringLiteral("cmd_pesquisa"));
    EXPECT_EQ(tela.txt_observacao->text(), QStringLiteral("CAIXA 1"));
}

TEST_F(ConsultaFaltaDespesa, TheExpenseLookupAnswersTheNumber)
{
    // Number 1 is supplier 60 with 10,00 and LUZ, number 2 is supplier 61 with 20,00 and PAO, so
    // the two rows differ in each column checked except dates and account.
    for (int r : {1, 2}) {
        cMovimentoDespesaCaixa m;
        m.Empresa = 1;
        m.Registro = r;
        m.DataDigitacao = m.DataMovimento = QDate(2024, 6, 15);
        m.Periodo = 1;
        m.NumeroIlha = 1;
        m.TipoMovimento = 1;
        m.CodigoFornecedor = r == 1 ? 60 : 61;
        m.Valor = kvt::Currency(r * 10);
        m.CodigoConta = 7;
        m.Complemento = r == 1 ? QStringLiteral("LUZ") : QStringLiteral("PAO");
        ASSERT_TRUE(m.Incluir());
        kvt::test::LancaOrigensSemLancamento(*gConexao);
    }
    kvt::cash::movimento_despesa_caixa tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(tela.txt_registro->text(), QStringLiteral("2"));
    ui.expectModal(QStringLiteral("consulta_movimento_despesa_caixa"), [this](QDialog* c) {
        ScreenDriver l(c);
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Consulta Movimento de Despesa de Caixa"));
        EXPECT_EQ(l.get<QComboBox>(QStringLiteral("cbo_campo"))->currentText(), QStringLiteral("[Data do Movimento]"));
        ASSERT_EQ(grade(l)->rowCount(), 2);
        EXPECT_EQ(linha(l, 0), QStringLiteral("1|60|COMPANHIA DE ENERGIA|15/06/2024|10,00||7|LUZ|15/06/2024"));
        // Row 0 was just checked to be number 1, while the screen opened on number 2; the double
        // click alone accounts for the change.
        l.dblClick(QStringLiteral("grid_consulta"), 0, 0);
    });
    d.click(QStringLiteral("cmd_pesquisa"));
    EXPECT_EQ(tela.txt_registro->text(), QStringLiteral("1"));
}

TEST_F(ConsultaFaltaDespesa, TheHistoryLookupAnswersTheKeyAndListsOnlyRegisteredEmployees)
{
    struct Linha {
        int dia, periodo, ilha, funcionario, dinheiro;
    };
    // Employee 99 is not among those the fixture stores, so four rows are saved but only three can
    // be listed. The same row is on island 2, which makes the later filter answer two rows instead
    // of three.
    for (const Linha& l : {Linha{15, 1, 1, 12, 10}, Linha{15, 1, 2, 13, 20}, Linha{16, 1, 2, 12, 30}, Linha{16, 2, 2, 99, 40}}) {
        cMovimentoHistorico h;
        h.Empresa = 1;
        h.Data = QDate(2024, 6, l.dia);
        h.Periodo = l.periodo;
        h.NumeroIlha = l.ilha;
        h.TipoMovimento = 1;
        // Both fields get the same amount, which is why 20,00 appears twice in the row compared
        // below.
        h.Dinheiro = h.Total = kvt::Currency(l.dinheiro);
        h.CodigoFuncionario = l.funcionario;
        ASSERT_TRUE(h.Incluir());
    }
    kvt::cash::movimento_historico tela;
    ScreenDriver d(&tela);
    ui.expectModal(QStringLiteral("consulta_historico"), [this](QDialog* c) {
        ScreenDriver l(c);
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Consulta de Histórico"));
        EXPECT_EQ(grade(l)->rowCount(), 3) << "the row of an unregistered employee is not listed";
        l.choose(QStringLiteral("cbo_campo"), QStringLiteral("[Numero da Ilha]"));
        l.choose(QStringLiteral("cbo_operador"), QStringLiteral("Igual"));
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("2")).enter();
        ASSERT_EQ(grade(l)->rowCount(), 2);
        EXPECT_EQ(linha(l, 0), QStringLiteral("15/06/2024|1|2|1|0,00|0,00|20,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|20,00|13|BRUNO"));
        // The message comes up while Enter is being handled, so it has to be expected before the
        // key is sent.
        ui.expectMessage(QStringLiteral("Condição inválida."));
        l.choose(QStringLiteral("cbo_campo"), QStringLiteral("Data"));
        // Data is compared as a date and "ontem" cannot be read as one. The condition is refused
        // before the grid is touched, leaving the two rows of island 2.
        l.replace(QStringLiteral("txt_condicao"), QStringLiteral("ontem")).enter();
        EXPECT_EQ(grade(l)->rowCount(), 2) << "the rows stay";
        // The focus is moved to the grid explicitly because the refused condition was typed
        // elsewhere. Space then answers row 0: day 15, island 2, employee 13.
        l.focus(QStringLiteral("grid_consulta")).key(Qt::Key_Space);
    });
    d.click(QStringLiteral("cmd_pesquisa"));
    EXPECT_EQ(tela.txt_dinheiro->text(), QStringLiteral("20,00"));
    EXPECT_EQ(tela.txt_funcionario->text(), QStringLiteral("13"));
}

TEST_F(ConsultaFaltaDespesa, TheVoucherLookupOnlyShows)
{
    cMovimentoValeCaixa v;
    v.Empresa = 1;
    v.Data = QDate(2024, 6, 15);
    v.Periodo = 1;
    v.NumeroIlha = 1;
    v.TipoMovimento = 1;
    v.CodigoFuncionario = 12;
    v.TipoVale = 1;
    v.TipoDocumento = 1;
    // The lookup has no column for the document number; it serves only to recognise the voucher on
    // the calling screen.
    v.NumeroDocumento = QStringLiteral("A1");
    v.Valor = kvt::Currency(5);
    ASSERT_TRUE(v.Incluir());
    kvt::cash::movimento_vale_caixa tela;
    ScreenDriver d(&tela);
    ui.expectModal(QStringLiteral("consulta_movimento_vale_caixa"), [this](QDialog* c) {
        ScreenDriver l(c);
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Consulta Movimento de Vales de Caixa"));
        ASSERT_EQ(grade(l)->rowCount(), 1);
        EXPECT_EQ(linha(l, 0), QStringLiteral("15/06/2024|1|1|1|12|ANA PAULA"));
        // Unlike in the other lookups, Return on a row neither closes the dialog nor answers a
        // key, so it has to be left with cmd_sair.
        l.focus(QStringLiteral("grid_consulta")).key(Qt::Key_Return);
        EXPECT_TRUE(c->isVisible()) << "no row is chosen";
        l.click(QStringLiteral("cmd_sair"));
    });
    d.click(QStringLiteral("cmd_pesquisa"));
    EXPECT_EQ(tela.txt_numero_documento->text(), QStringLiteral("A1"));
}

}  // namespace
