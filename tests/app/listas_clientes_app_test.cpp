// The customer reports from the program's start on the demo, from the Reports menu: the
// agreement's members, the customers grouped by billing cycle (model 1), the sales of a
// customer, the open notes per group with the bills due around today, the analysis of the notes
// the letter asking the road haulier for its freight letters, the town's notes by agreement
// member, the week's notes by issue and a customer's statement.

#include "instalacao_demo.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Each test logs in, opens a report from the Reports menu, fills in its filters, queues the
// printer and preview answers and presses F9. The text captured in `respostas.roteiro` is then
// compared with figures queried through gConexao, the program's own connection, so the expected
// totals follow the demo's data instead of being written into the tests. A query must therefore
// carry the same filters as the screen, including those the screen filled in by itself.
class ListasClientesPrograma : public ProgramaAbertoTest {
protected:
    // Tied to the `ui` of the base class, which is built before this member and destroyed after
    // it.
    RespostasRelatorio respostas{ui};
};

// Runs two reports in one session, going back to the main window's menu between them.
TEST_F(ListasClientesPrograma, TheAgreementsMembersAndTheCustomersByCycle)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ScreenDriver principal(janela.get());
    principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Emissão dos Clientes Conveniados")));
    QWidget* conveniados = aberta(QStringLiteral("lst_cliente_conveniado"));
    ASSERT_TRUE(conveniados);
    {
        // The inner block ends this driver with its screen; the second report below declares a `d`
        // of its own.
        ScreenDriver d(conveniados);
        d.choose(QStringLiteral("dbcbo_convenio"), QStringLiteral("PREFEITURA MUNICIPAL DE GOIANIA"));
        // The answers are queued before F9, because the report asks for them while the key press
        // is being handled.
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        d.key(QStringLiteral("dbcbo_convenio"), Qt::Key_F9);
        // Agreement 6 is the one chosen above by name. The report has to print one matching line
        // for each of its members, so the count of lines must equal the count of rows.
        const int membros =
            gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Cliente_Conveniado WHERE [Codigo do Convenio] = 6")).toInt();
        EXPECT_EQ(respostas.roteiro.count("@Printer.Print | 000.00"), membros);
        EXPECT_LT(respostas.roteiro.indexOf("AMBULANCIA 01"), respostas.roteiro.indexOf("CAMINHAO 07")) << "by name";
        d.click(QStringLiteral("cmd_sair"));
    }
    principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Emissão dos Clientes")));
    QWidget* clientes = aberta(QStringLiteral("lst_cliente"));
    ASSERT_TRUE(clientes);
    ScreenDriver d(clientes);
    d.click(QStringLiteral("optRel1"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(Qt::Key_F9);
    EXPECT_EQ(respostas.titulo, QStringLiteral("Relação de Clientes por Tipo de Vencimento"));
    // Only active customers of company 1 are counted, so the printed total must leave out the
    // inactive ones and those of other companies.
    const int ativos = gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Cliente WHERE Inativo = 0 AND Empresa = 1")).toInt();
    EXPECT_TRUE(respostas.roteiro.contains(QStringLiteral("Total de clientes: %1").arg(ativos).toLatin1()));
    d.click(QStringLiteral("cmd_sair"));
}

// Lists one customer's sales over a period that starts in the month before the test's date.
TEST_F(ListasClientesPrograma, TheSalesOfTheRoadHaulierOverTheMonth)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ScreenDriver principal(janela.get());
    principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Venda por Cliente")));
    QWidget* tela = aberta(QStringLiteral("emissao_venda_cliente"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    // Enter on the customer code moves on to the start date; the focus check shows that the code
    // was accepted before the date is replaced.
    d.typeHere(QStringLiteral("1")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    // Only the start is replaced. The end stays as the screen filled it in, and the query below
    // takes it to be 15/06/2024, the date of the test's clock.
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/05/2024"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(QStringLiteral("msk_data_i"), Qt::Key_F9);
    // Counts customer 1's rows in Baixa_Nota_Abastecimento, where the reports of open notes below
    // read Movimento_Nota_Abastecimento. Both ends of the period are included.
    const int notas = gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Baixa_Nota_Abastecimento WHERE [Codigo do Cliente] = 1"
                                                              " AND [Data do Abastecimento] >= ? AND [Data do Abastecimento] <= ?"),
                                               {QDate(2024, 5, 1), QDate(2024, 6, 15)})
                          .toInt();
    // Without this, a period with no notes could pass by matching a printed total of zero.
    EXPECT_GT(notas, 0);
    EXPECT_TRUE(respostas.roteiro.contains(QStringLiteral("Total: %1 nota(s)").arg(notas).toLatin1()));
    EXPECT_TRUE(respostas.roteiro.contains("Cliente: TRANSPORTADORA RIO VERDE LTDA"));
    d.click(QStringLiteral("cmd_sair"));
}

// Covers two parts of one report: the bills by days left until they are due, and the total of the
// open notes.
TEST_F(ListasClientesPrograma, TheOpenNotesAndTheBillsDueAroundToday)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ScreenDriver principal(janela.get());
    principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Notas de Abastecimento/Duplicata")));
    QWidget* tela = aberta(QStringLiteral("lst_nota_cliente_geral"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    // Both stations: the road station's bills are due today and in three days.
    d.click(QStringLiteral("chkUnificaEmpresa"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(QStringLiteral("chkUnificaEmpresa"), Qt::Key_F9);
    // The days left are counted from the test's clock, 15/06/2024, and padded to three digits: a
    // bill due on 18/06/2024 prints as (003).
    EXPECT_TRUE(respostas.roteiro.contains("|Vence Hoje "));
    EXPECT_TRUE(respostas.roteiro.contains("Vence em (003) Dia(s)"));
    // The period is read back from the screen's own fields, so the sum covers whatever dates it
    // opened with. The query has no company condition because the box that joins the companies was
    // ticked above.
    const auto notas = gConexao->ExecutaEscalar(
        QStringLiteral("SELECT SUM([Valor Total]) FROM Movimento_Nota_Abastecimento WHERE [Data do Abastecimento] >= ?"
                       " AND [Data do Abastecimento] <= ?"),
        {LeData(d.get<QLineEdit>(QStringLiteral("msk_data_i"))->text()), LeData(d.get<QLineEdit>(QStringLiteral("msk_data_f"))->text())});
    // The amount is padded on the left to 15 characters, so one of eight characters gets seven
    // blanks. The label and bars around it tie the match to the total line and not to an equal
    // amount elsewhere.
    EXPECT_TRUE(respostas.roteiro.contains(
        ("TOTAL  |" + Format(notas.toCurrency(), QStringLiteral("###,###,##0.00")).rightJustified(15) + " |").toLatin1()));
    d.click(QStringLiteral("cmd_sair"));
}

// Checks the closing figure of the analysis, which joins the notes still open with the bills
// receivable.
TEST_F(ListasClientesPrograma, TheAnalysisOfTheWeeksNotes)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ScreenDriver principal(janela.get());
    principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Análise das Notas de Abastecimento")));
    QWidget* tela = aberta(QStringLiteral("EmissaoAnaliseNotaAbast"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(QStringLiteral("msk_data_i"), Qt::Key_F9);
    // Neither sum has a date or company condition, although the screen's start date is set: the
    // figure checked is the whole open balance. COALESCE turns an empty table into 0; otherwise
    // its NULL would make the whole sum NULL.
    const auto aberto = gConexao->ExecutaEscalar(QStringLiteral(
        "SELECT (SELECT COALESCE(SUM([Valor Total]), 0) FROM Movimento_Nota_Abastecimento)"
        " + (SELECT COALESCE(SUM([Valor do Vencimento]), 0) FROM Duplicata_Receber)"));
    // Ending the match with the bar and the line break pins the amount to the last column of its
    // line.
    EXPECT_TRUE(respostas.roteiro.contains((Format(aberto.toCurrency(), QStringLiteral("##,###,##0.00")).rightJustified(13) + " |\r\n").toLatin1()));
    EXPECT_TRUE(respostas.roteiro.contains("|TRANSPORTADORA RIO VERDE LTDA"));
    d.click(QStringLiteral("cmd_sair"));
}

// Follows the screen by keyboard, field by field, until the focus reaches the preview button.
TEST_F(ListasClientesPrograma, TheLetterAskingTheHaulierForItsFreightLetters)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ScreenDriver principal(janela.get());
    principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Carta Frete")));
    QWidget* tela = aberta(QStringLiteral("EmissaoCartaFrete"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024")).enter();
    // Accepts the end date as the screen filled it in; the query below takes it to be 14/06/2024,
    // the day before the test's clock.
    d.enter();
    // Typed into whichever field has the focus, here the customer code, which the two Enters
    // before it lead to.
    d.typeHere(QStringLiteral("1")).enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cmd_visualizar"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(Qt::Key_F9);
    // The letter carries the clock's date written out in words, not either end of the period.
    EXPECT_TRUE(respostas.roteiro.contains("     GOIANIA, 15 de junho de 2024."));
    // Sums the letters of customer 1 at company 1 over the same period, with the untouched end
    // date of 14/06 included.
    const auto total = gConexao->ExecutaEscalar(
        QStringLiteral("SELECT SUM([Valor da Carta]) FROM MovimentoCartaFrete WHERE Empresa = 1 AND [Codigo do Cliente] = 1"
                       " AND Data >= ? AND Data <= ?"),
        {QDate(2024, 6, 1), QDate(2024, 6, 14)});
    // The total is padded to 13 characters here; width and mask differ from one report to the next
    // and must follow the layout of the report under test.
    EXPECT_TRUE(respostas.roteiro.contains(
        ("** TOTAL  |" + Format(total.toCurrency(), QStringLiteral("#####,##0.00")).rightJustified(13) + " |").toLatin1()));
    d.click(QStringLiteral("cmd_sair"));
}

// Limits the notes to one customer and prints them for all of its agreement members.
TEST_F(ListasClientesPrograma, TheTownsNotesByAgreementMember)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ScreenDriver principal(janela.get());
    principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Notas de Abastecimento por Convênio")));
    QWidget* tela = aberta(QStringLiteral("lst_nota_abastecimento_convenio"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("15/06/2024")).enter();
    d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("PREFEITURA MUNICIPAL DE GOIANIA")).enter();
    // Choosing all members still leaves out notes that carry no member, hence the condition
    // [Codigo do Conveniado] > 0 in the query.
    d.choose(QStringLiteral("cbo_cliente_conveniado"), QStringLiteral("Todos os Clientes"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(QStringLiteral("cbo_cliente_conveniado"), Qt::Key_F9);
    const auto soma = gConexao->ExecutaEscalar(QStringLiteral(
        "SELECT SUM([Valor Total]) FROM Movimento_Nota_Abastecimento WHERE [Codigo do Cliente] = 6 AND [Codigo do Conveniado] > 0"
        " AND [Data do Abastecimento] >= ? AND [Data do Abastecimento] <= ?"), {QDate(2024, 6, 1), QDate(2024, 6, 15)});
    EXPECT_TRUE(respostas.roteiro.contains(
        ("Total Geral.........: " + Format(soma.toCurrency(), QStringLiteral("###,###,##0.00")).rightJustified(14)).toLatin1()));
    // The total alone would not show that the notes are listed under their members, so one
    // member's name is looked for too.
    EXPECT_TRUE(respostas.roteiro.contains("AMBULANCIA 01 - SAUDE"));
    d.click(QStringLiteral("cmd_sair"));
}

// Adds up the notes of company 1 for all customers, from the first day of the month.
TEST_F(ListasClientesPrograma, TheWeeksNotesByIssue)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ScreenDriver principal(janela.get());
    principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Notas de Abastecimento por Emissão")));
    QWidget* tela = aberta(QStringLiteral("lst_nota_cliente_emissao"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024"));
    // The query below has no condition on the period, so its sum agrees only if ending at period 4
    // takes in every note of those days.
    d.choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("4"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(QStringLiteral("cbo_periodo_f"), Qt::Key_F9);
    // The join drops notes whose second product code has no row in Produto, so such a note counts
    // in neither line nor total. The end date, not replaced above, is taken as 14/06/2024.
    const auto soma = gConexao->ExecutaEscalar(QStringLiteral(
        "SELECT SUM(n.[Valor Total]) FROM Movimento_Nota_Abastecimento n JOIN Produto p ON p.Codigo = n.[Codigo do Produto2]"
        " WHERE n.Empresa = 1 AND n.[Data do Abastecimento] >= ? AND n.[Data do Abastecimento] <= ?"),
        {QDate(2024, 6, 1), QDate(2024, 6, 14)});
    EXPECT_TRUE(respostas.roteiro.contains(
        ("*** TOTAL GERAL |" + Format(soma.toCurrency(), QStringLiteral("###,###,##0.00")).rightJustified(17) + " |").toLatin1()));
    d.click(QStringLiteral("cmd_sair"));
}

// Takes customer 1 by name on the screen and by code in the query; the two must stay the same
// customer in the demo.
TEST_F(ListasClientesPrograma, TheStatementOfTheHauliersOpenNotes)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ScreenDriver principal(janela.get());
    principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Notas p/ Cliente")));
    QWidget* tela = aberta(QStringLiteral("emissao_nota_cliente"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    d.choose(QStringLiteral("dtcboCliente"), QStringLiteral("TRANSPORTADORA RIO VERDE LTDA")).enter();
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024"));
    // Both ends are set, so the result does not depend on the dates the screen opens with.
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("15/06/2024"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(QStringLiteral("msk_data_f"), Qt::Key_F9);
    const int notas = gConexao->ExecutaEscalar(QStringLiteral(
        "SELECT COUNT(*) FROM Movimento_Nota_Abastecimento WHERE Empresa = 1 AND [Codigo do Cliente] = 1"
        " AND [Data do Abastecimento] >= ? AND [Data do Abastecimento] <= ?"), {QDate(2024, 6, 1), QDate(2024, 6, 15)}).toInt();
    // Makes sure there are notes to count, so that the line checked next is not a total of zero.
    EXPECT_GT(notas, 0);
    EXPECT_TRUE(respostas.roteiro.contains(QStringLiteral("Total: %1 nota(s)").arg(notas).toLatin1()));
    EXPECT_TRUE(respostas.roteiro.contains("Vencimento em: "));
    d.click(QStringLiteral("cmd_sair"));
}

// The dot-matrix form of the statement takes the customer's code and ends with a settlement line
// holding the total quantity and the value after discounts.
TEST_F(ListasClientesPrograma, TheHauliersDotMatrixStatementSettlesToTheNotesNetOfDiscounts)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ScreenDriver principal(janela.get());
    principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Notas p/ Cliente (Matricial)")));
    QWidget* tela = aberta(QStringLiteral("emissao_nota_cliente_matricial"));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    d.type(QStringLiteral("txt_cliente"), QStringLiteral("1"));
    d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024"));
    d.replace(QStringLiteral("msk_data_f"), QStringLiteral("15/06/2024"));
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    d.key(QStringLiteral("msk_data_f"), Qt::Key_F9);
    // Each note's discount is rounded to cents before the sum, and the order matters: three notes
    // of 10.1 units at 0.03 give 0.303 each, so 0.30 three times, 0.90 in all, while rounding the
    // sum of 0.909 would give 0.91.
    const auto rs = gConexao->AbreRecordset(QStringLiteral(
        "SELECT SUM(Quantidade), SUM([Valor Total]) - SUM(ROUND(Quantidade * [Valor Desconto Unitario], 2)) FROM Movimento_Nota_Abastecimento"
        " WHERE Empresa = 1 AND [Codigo do Cliente] = 1 AND [Data do Abastecimento] >= ? AND [Data do Abastecimento] <= ?"),
        {QDate(2024, 6, 1), QDate(2024, 6, 15)});
    // An aggregate without GROUP BY returns one row even when no note matches, so this guards the
    // reads of row 0 below and does not prove that there are notes.
    ASSERT_EQ(rs.count(), 1);
    const QString mascara = QStringLiteral("###,###,##0.00");
    // Quantity and net value are matched as one piece, both with the same mask and a width of 15,
    // so they have to stand side by side on the settlement line.
    EXPECT_TRUE(respostas.roteiro.contains(("Total para acerto |" + Format(rs.at(0, 0).toCurrency(), mascara).rightJustified(15) + " |" +
                                            Format(rs.at(0, 1).toCurrency(), mascara).rightJustified(15) + " |")
                                               .toLatin1()));
    d.click(QStringLiteral("cmd_sair"));
}

}  // namespace
