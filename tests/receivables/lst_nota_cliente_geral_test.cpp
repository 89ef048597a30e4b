// The notes and trade bills per customer group: the open totals and ages against the table's
// sums, on one company and unified; the bills' standing against the emission date and their
// totals; the page break; the period offered; the statements of a run not growing with the
// customers.

#include "receber_fixture.h"
#include "support/livros.h"

#include "platform/format.h"
#include "receivables/lst_nota_cliente_geral.h"
#include "records/cDuplicataReceber.h"
#include "records/cGrupoCliente.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

using kvt::receivables::lst_nota_cliente_geral;
using kvt::test::ScreenDriver;

// Prints open notes per customer and the bills due, and checks both parts of the script for one
// company and for all of them. SetUp places the notes and bills on different sides of the
// conditions: company, group, period and the emission date of 15 June, from which ages and days to
// the due date are counted. roda enters June over the period offered, queues the dialog answers
// and returns the script, which also stays in respostas.roteiro until the next run.
class NotasGeral : public kvt::test::ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        gCidadeEmpresa = QStringLiteral("GOIANIA");
        for (auto [codigo, nome] : {std::pair{1, "FROTAS"}, std::pair{2, "AUTO ESCOLAS"}}) {
            cGrupoCliente g;
            g.Codigo = codigo;
            g.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(g.Incluir());
        }
        // Puts customer N in group N, which works because the group codes above match the customer
        // codes. It reaches only customers stored by now, not those a test adds later.
        db->ExecutaSQL(QStringLiteral("UPDATE Cliente SET [Codigo do Grupo de Cliente] = Codigo, Telefone = '6232124455'"));
        // Customer 1: notes here and at company 2 (older); customer 2: a note out of the range.
        grava(nota(1, 1, QDate(2024, 6, 3), 1, 1, "40.000", "235.96"));
        grava(nota(1, 1, QDate(2024, 6, 10), 1, 4, "10.000", "61.90"));
        grava(nota(2, 1, QDate(2024, 5, 20), 1, 4, "100.000", "589.90"));
        grava(nota(1, 2, QDate(2024, 5, 1), 1, 1, "7.000", "41.29"));
        duplicata(1, 501, 1, QDate(2024, 6, 15), "1200.00", "3.50");   // due on the emission date
        duplicata(1, 502, 2, QDate(2024, 6, 16), "80.00", "0");        // a day later
        duplicata(1, 503, 1, QDate(2024, 6, 3), "45.10", "3.50");      // 12 days overdue
        duplicata(2, 9001, 2, QDate(2024, 6, 4), "700.00", "0");       // another company
        duplicata(1, 504, 1, QDate(2024, 7, 30), "99.00", "0");        // after the range
        kvt::test::LancaOrigensSemLancamento(*gConexao);
    }
    // Every bill is issued on 1 June, so the due date alone decides its standing.
    static void duplicata(int empresa, int numero, int cliente, const QDate& vencimento, const char* valor, const char* custo)
    {
        cDuplicataReceber d;
        d.Empresa = empresa;
        d.NumeroDocumento = numero;
        d.CodigoCliente = cliente;
        d.DataEmissao = QDate(2024, 6, 1);
        d.DataVencimento = vencimento;
        d.ValorVencimento = *kvt::Currency::parse(QString::fromLatin1(valor));
        d.ValorCustoBancario = *kvt::Currency::parse(QString::fromLatin1(custo));
        ASSERT_TRUE(d.Incluir());
    }
    QByteArray roda(ScreenDriver& d)
    {
        // June leaves out bill 504, due 30 July, and the notes of May.
        d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024"));
        d.replace(QStringLiteral("msk_data_f"), QStringLiteral("30/06/2024"));
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        d.key(QStringLiteral("msk_data_f"), Qt::Key_F9);
        EXPECT_EQ(respostas.titulo, QStringLiteral("Notas de Abastecimento/Duplicata"));
        return respostas.roteiro;
    }
    kvt::test::RespostasRelatorio respostas{ui};
};

TEST_F(NotasGeral, NotesAndBillsOfOneCompanyAndUnified)
{
    struct Caso {
        bool unifica;
        const char* golden;
        // The separators are part of the text, so a match also fixes the column widths.
        const char* cliente1;    // customer 1's line: total and age
        const char* hoje;
    };
    // The total is 235,96 + 61,90 = 297,86 in both cases, because company 2's note is of May. The
    // age does change: 3 June to 15 June is 12 days and 20 May to 15 June is 26, so it also counts
    // notes from before the period.
    const Caso casos[] = {
        {false, "notas_geral_empresa.txt", "|         297,86 |      12  |", "     1.200,00 | 1 DUPLICATA(S) VENCE(M) HOJE"},
        // Unified, the age follows the companies of the total: the note of 20/05 at company 2.
        {true, "notas_geral_unificado.txt", "|         297,86 |      26  |", "     1.200,00 | 1 DUPLICATA(S) VENCE(M) HOJE"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.golden);
        lst_nota_cliente_geral tela;
        ScreenDriver d(&tela);
        d.get<QCheckBox>(QStringLiteral("chkUnificaEmpresa"))->setChecked(c.unifica);
        const QByteArray roteiro = roda(d);
        EXPECT_TRUE(kvt::test::matchesGolden(QString::fromLatin1(c.golden), roteiro));
        EXPECT_TRUE(roteiro.contains(c.cliente1));
        // Bill 503, due 3 June: 15 - 3 = 12.
        EXPECT_TRUE(roteiro.contains("Vencida \xe0 (012) Dia(s)"));
        EXPECT_TRUE(roteiro.contains("Vence em (001) Dia(s)"));
        // 9001 is company 2's bill, so it must appear exactly when the companies are unified.
        EXPECT_EQ(roteiro.contains("9.001"), c.unifica);
        EXPECT_FALSE(roteiro.contains("AUTO ESCOLA CENTRAL LTDA                 |")) << "customer 2 has no note in the range";
        // The third parameter switches the company condition: 1 makes it true for every row, 0
        // leaves company 1 alone.
        const auto soma = db->ExecutaEscalar(
            QStringLiteral("SELECT SUM([Valor Total]) FROM Movimento_Nota_Abastecimento WHERE [Data do Abastecimento] >= ?"
                           " AND [Data do Abastecimento] <= ? AND (? = 1 OR Empresa = 1)"),
            {QDate(2024, 6, 1), QDate(2024, 6, 30), c.unifica ? 1 : 0}).toCurrency();
        EXPECT_TRUE(roteiro.contains(("TOTAL  |" + Format(soma, QStringLiteral("###,###,##0.00")).rightJustified(15) + " |").toLatin1()));
    }
}

// Customer 2 is the only one in this group and its note is of 1 May, so the notes part comes out
// without a total. Bill 501 of customer 1, who is in the other group, is still printed.
TEST_F(NotasGeral, AGroupNarrowsTheNotesButNotTheBills)
{
    lst_nota_cliente_geral tela;
    ScreenDriver d(&tela);
    d.choose(QStringLiteral("cboGrupoCliente"), QStringLiteral("AUTO ESCOLAS"));
    const QByteArray roteiro = roda(d);
    EXPECT_TRUE(roteiro.contains("| GRUPO DE CLIENTE.: AUTO ESCOLAS"));
    EXPECT_FALSE(roteiro.contains("TOTAL  |")) << "the group's customer has no note in the range";
    EXPECT_TRUE(roteiro.contains("TRANSPORTADORA RIO VERDE LTDA           |15/06/2024"));
}

TEST_F(NotasGeral, ThePeriodOfferedAndThePageBreakWithTheStatementsOfARun)
{
    {
        lst_nota_cliente_geral tela;
        ScreenDriver d(&tela);
        // The period offered matches the earliest note, 1 May, and the latest due date, 30 July.
        EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_i"))->text(), QStringLiteral("01/05/2024"));
        EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_f"))->text(), QStringLiteral("30/07/2024"));
        EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    }
    // Starts counting after the screen is built, so that the statements of opening it stay out of
    // the measure.
    auto conta = [&] {
        lst_nota_cliente_geral tela;
        ScreenDriver d(&tela);
        const int antes = db->statementCount();
        roda(d);
        return db->statementCount() - antes;
    };
    // Measured with one customer in the period; after the loop there are 61, so a query per
    // customer would make the two counts differ.
    const int poucos = conta();
    for (int i = 0; i < 60; ++i) {
        cCliente c;
        c.Codigo = 100 + i;
        c.Empresa = 1;
        c.RazaoSocial = QStringLiteral("CLIENTE %1").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(c.Incluir());
        grava(nota(1, 100 + i, QDate(2024, 6, 5), 1, 1, "1.000", "5.90"));
    }
    EXPECT_EQ(conta(), poucos) << "one grouped query for the totals and one for the ages";
    const QByteArray roteiro = respostas.roteiro;
    const int quebra = roteiro.indexOf("@@Printer.NewPage");
    ASSERT_GT(quebra, 0);
    // A note of 5 June is 10 days old on 15 June. Customer 1 shows 12, so this mark counts the
    // added customers alone: 55 of the 60 on page 1.
    EXPECT_EQ(roteiro.left(quebra).count("|      10  |"), 55);
    EXPECT_TRUE(roteiro.left(quebra).endsWith("+-------+--------------- Varneto Inform\xe1tica. -----+----------------+----------+\r\n"));
    EXPECT_TRUE(roteiro.mid(quebra).contains("P\xe1gina, 002 |"));
    EXPECT_TRUE(roteiro.mid(quebra).contains("|  COD. | RAZ\xc3O SOCIAL"));
}

// The text passed is this screen's own wording; the sales per customer report gives a different
// one to the same shared checks.
TEST_F(NotasGeral, TheDateChecksInTheirOrder)
{
    confereDatas<lst_nota_cliente_geral>(QStringLiteral("Data final deve ser maior que a data inicial."));
}

}  // namespace
