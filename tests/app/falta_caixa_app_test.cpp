// The island cash of a shift from the program's start on the demo installation: the manager types
// a shortage and an expense from the Movimentação menu, each posted to the forecourt ledger and
// settled under a number of its own, and previews an operator's shortages and vouchers of the
// month against the table's sum.

#include "instalacao_demo.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Adds the two database reads with which the test checks what the screens posted. The number read
// before the first posting links the steps: the shortage must take the next one and the expense
// the one after it, so the two postings have to stay in this order with nothing else numbered in
// between.
class FaltaCaixaPrograma : public ProgramaAbertoTest {
protected:
    // The highest number taken among expenses, payables and settlements of the first station.
    static int ultimoRegistro()
    {
        // The three tables share one numbering, so the maximum is taken over all of them together.
        // With 40, 57 and 52 as their highest numbers the result is 57, and the next posting takes
        // 58. If all were empty, the null would become 0.
        return gConexao
            ->ExecutaEscalar(QStringLiteral(R"(SELECT MAX(Registro) FROM (SELECT Registro FROM Baixa_Pagar WHERE Empresa = 1
 UNION ALL SELECT Registro FROM Contas_Pagar WHERE Empresa = 1
 UNION ALL SELECT Registro FROM Movimento_Despesa_Caixa WHERE Empresa = 1) r)"))
            .toInt();
    }
    static int conta(const QString& sql, const kvt::db::Params& params = {})
    {
        return gConexao->ExecutaEscalar(sql, params).toInt();
    }
};

TEST_F(FaltaCaixaPrograma, TheManagerPostsAShortageAndAnExpenseAndPreviewsAnOperatorsMonth)
{
    entra(QStringLiteral("GERENCIA"), QStringLiteral("3333"));
    ScreenDriver principal(janela.get());
    // The same day is typed into both screens as 14062024; the queries bind it as a date.
    const QDate ontem(2024, 6, 14);

    principal.menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, QStringLiteral("Falta de Caixa")));
    QWidget* falta = aberta(QStringLiteral("movimento_falta_caixa"));
    ASSERT_TRUE(falta);
    ScreenDriver f(falta);
    EXPECT_FALSE(f.get<QLineEdit>(QStringLiteral("txtData"))->text().isEmpty()) << "the demo's week is there to browse";
    // Must be read before the shortage is saved, as the posting itself raises the maximum.
    const int registro = ultimoRegistro() + 1;
    f.click(QStringLiteral("cmd_novo"));
    // typeHere writes to whichever field has the focus, so this relies on the new record starting
    // at the date.
    f.typeHere(QStringLiteral("14062024")).enter();
    f.choose(QStringLiteral("cbo_periodo"), QStringLiteral("2"));
    f.choose(QStringLiteral("cboIlha"), QStringLiteral("1"));
    f.choose(QStringLiteral("cboTipoMovimento"), QStringLiteral("Falta de Caixa"));
    // Enter on the check box moves the focus on to the employee. The 4 and the amount typed next
    // go to the fields reached by Enter, so a change in the tab order would misplace them.
    f.focus(QStringLiteral("chkCaixaPista")).enter();
    f.typeHere(QStringLiteral("4")).enter();
    // The amount is typed with a decimal comma and read back below as 2.5.
    f.typeHere(QStringLiteral("2,5")).key(Qt::Key_F11);
    f.click(QStringLiteral("cmd_cancelar"));
    // The columns are read by position further down: 1 is the amount, 2 the number in the
    // forecourt ledger and 3 the number of the settlement. Changing the SELECT list means changing
    // those indexes.
    const auto linha = gConexao->AbreRecordset(
        QStringLiteral("SELECT Ordem, Valor, [Numero do Movimento do Caixa], [Numero do Registro da Baixa] FROM Movimento_Falta_Caixa"
                       " WHERE Empresa = 1 AND Data = ? AND Periodo = '2' AND [Codigo do Funcionario] = 4 AND [Tipo de Movimento] = 'F'"),
        {ontem});
    // Stops the test here if the row is missing, since the checks below read row 0.
    ASSERT_EQ(linha.count(), 1);
    EXPECT_EQ(linha.at(0, 1).toCurrency(), *kvt::Currency::parse(QStringLiteral("2.5")));
    EXPECT_EQ(linha.at(0, 3).toInt(), registro) << "the next number of the shared numbering";
    // Finds the ledger entry through the number kept in the shortage row, which proves the link as
    // well as the amount. The internal text carries the type F and the employee 4.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovimentoCaixaPista WHERE Empresa = 1 AND Data = ? AND [Numero do Movimento] = ?"
                                   " AND Valor = 2.5 AND [Dados Interno] = 'FALCX|@|F|@|4|@|1|@|'"),
                    {ontem, linha.at(0, 2).toInt()}),
              1);
    // The settlement of a shortage has type 3, while that of the expense further down has type 2.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Baixa_Pagar WHERE Empresa = 1 AND Registro = ? AND Codigo_Fornecedor = 6"
                                   " AND Valor = 2.5 AND [Tipo de Baixa] = 3"),
                    {registro}),
              1);
    f.click(QStringLiteral("cmd_sair"));

    principal.menu(janela->mnu_movimentacao, item(janela->mnu_movimentacao_item, QStringLiteral("Despesas do Caixa")));
    QWidget* despesa = aberta(QStringLiteral("movimento_despesa_caixa"));
    ASSERT_TRUE(despesa);
    ScreenDriver e(despesa);
    e.click(QStringLiteral("cmd_novo"));
    // Shows that the shortage used up its number: if it took 58, the new expense must propose 59.
    EXPECT_EQ(e.get<QLineEdit>(QStringLiteral("txt_registro"))->text(), QString::number(registro + 1));
    e.replace(QStringLiteral("msk_data_movimento"), QStringLiteral("14062024")).enter();
    e.choose(QStringLiteral("cbo_periodo"), QStringLiteral("2")).enter();
    e.choose(QStringLiteral("cbo_tipo_movimento"), QStringLiteral("1 Caixa de combustíveis")).enter();
    e.choose(QStringLiteral("cboIlha"), QStringLiteral("1")).enter();
    e.choose(QStringLiteral("dtcbo_fornecedor"), QStringLiteral("AUTO PECAS E SERVICOS GOIANIA")).enter();
    // The amount is typed next without naming its field, so the focus must have arrived there.
    EXPECT_EQ(e.focusedName(), QStringLiteral("txt_valor"));
    EXPECT_EQ(e.get<QLineEdit>(QStringLiteral("txt_complemento"))->text(), QStringLiteral("MATERIAL DE LIMPEZA"))
        << "the supplier's last expense proposed";
    e.typeHere(QStringLiteral("9,9")).key(Qt::Key_F11);
    // The joins return a row only if the expense, its ledger entry and its settlement all exist
    // under matching numbers. A missing one gives 0 and a duplicate gives 2.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimento_Despesa_Caixa d JOIN MovimentoCaixaPista p ON p.Empresa = d.Empresa"
                                   " AND p.Data = d.[Data do Movimento] AND p.[Numero do Movimento] = d.[Numero do Movimento do Caixa Pista]"
                                   " JOIN Baixa_Pagar b ON b.Empresa = d.Empresa AND b.Registro = d.Registro AND b.[Tipo de Baixa] = 2"
                                   " WHERE d.Empresa = 1 AND d.Registro = ? AND d.Valor = 9.9 AND p.Valor = 9.9 AND b.Valor = 9.9"),
                    {registro + 1}),
              1);
    e.click(QStringLiteral("cmd_sair"));

    // The operator's month: this month's shortages and vouchers of the demo's week.
    principal.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QStringLiteral("Falta de Caixa / Vales de Funcionários")));
    QWidget* relatorio = aberta(QStringLiteral("lst_falta_caixa"));
    ASSERT_TRUE(relatorio);
    ScreenDriver r(relatorio);
    // Only the start of the period is checked; the sum below takes the 15th as its last day.
    EXPECT_EQ(r.get<QLineEdit>(QStringLiteral("msk_data_i"))->text(), QStringLiteral("01/06/2024"));
    r.choose(QStringLiteral("cboFuncionario"), QStringLiteral("JOAO BATISTA MOREIRA"));
    RespostasRelatorio respostas(ui);
    // The printer and preview replies are prepared before F9, which starts the report.
    respostas.aceitaImpressora();
    respostas.esperaPreview();
    r.key(Qt::Key_F9);
    // The employee chosen by name above is code 1 here. The shortage typed earlier belongs to
    // employee 4 and does not enter this sum.
    const kvt::Currency soma =
        gConexao
            ->ExecutaEscalar(QStringLiteral("SELECT SUM(Valor) FROM Movimento_Falta_Caixa WHERE Empresa = 1 AND [Codigo do Funcionario] = 1"
                                            " AND Data >= ? AND Data <= ?"),
                             {QDate(2024, 6, 1), QDate(2024, 6, 15)})
            .toCurrency();
    EXPECT_GT(soma, kvt::Currency(100));
    // The total is right-aligned in 12 characters, so 150,50 is preceded by six blanks. The text
    // becomes Latin-1 because the captured report is searched as bytes.
    EXPECT_TRUE(respostas.roteiro.contains(
        ("*** TOTAL.: |" + Format(soma, QStringLiteral("####,##0.00")).rightJustified(12) + " |DESCONTAR DO FUNCION").toLatin1()))
        << respostas.roteiro.toStdString();
    r.click(QStringLiteral("cmd_sair"));
}

}  // namespace
