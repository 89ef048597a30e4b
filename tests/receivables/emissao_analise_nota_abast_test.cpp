// The analysis of the fuelling notes: each customer's entries (open and settled notes) and exits
// (bill payments) of the period in every company with the running balance, and the closing line
// against the table's sums; customers without entries get no line; the statements of a run do
// not grow with the customers.

#include "receber_fixture.h"
#include "support/livros.h"

#include "platform/format.h"
#include "receivables/emissao_analise_nota_abast.h"
#include "records/cBaixaDuplicataReceber.h"
#include "records/cBaixaNotaAbastecimento.h"
#include "records/cDuplicataReceber.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QLineEdit>

namespace {

using kvt::receivables::EmissaoAnaliseNotaAbast;
using kvt::test::ScreenDriver;

// Takes literals with a decimal point, such as 300.00; the report prints the same amounts with a
// comma.
kvt::Currency V(const char* v) { return *kvt::Currency::parse(QString::fromLatin1(v)); }

// Seeds a small set of rows whose sums can be followed by hand and runs the report for 1 to 15
// June 2024. `respostas` stands in for the printer and the preview and keeps the script of the
// last run.
class AnaliseNotas : public kvt::test::ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        gCidadeEmpresa = QStringLiteral("GOIANIA");
        // Customer 1 has entries of 235,96 + 589,90 = 825,86 over two companies. With the 41,29 of
        // 20 May the open notes come to 867,15.
        grava(nota(1, 1, QDate(2024, 6, 3), 1, 1, "40.000", "235.96"));
        grava(nota(2, 1, QDate(2024, 6, 9), 1, 4, "100.000", "589.90"));   // another company counts too
        grava(nota(1, 2, QDate(2024, 5, 20), 1, 1, "7.000", "41.29"));     // before the period: only in the open balance
        baixa(2, QDate(2024, 6, 5), "100.00");                              // all settled, still an entry
        pagamento(1, 1, QDate(2024, 6, 10), "500.00");
        pagamento(2, 3, QDate(2024, 6, 11), "75.00");                       // payments without notes: no line
        // An open bill adds 300,00 to the balance but is neither an entry nor an exit: entries are
        // notes and exits are bill payments.
        cDuplicataReceber d;
        d.Empresa = 1;
        d.NumeroDocumento = 7;
        d.CodigoCliente = 1;
        d.DataEmissao = QDate(2024, 6, 1);
        d.DataVencimento = QDate(2024, 7, 1);
        d.ValorVencimento = V("300.00");
        ASSERT_TRUE(d.Incluir());
        cCliente c;
        c.Codigo = 3;
        c.Empresa = 1;
        c.RazaoSocial = QStringLiteral("CLIENTE SEM NOTAS");
        ASSERT_TRUE(c.Incluir());
        // The rows above were stored directly, without the screens that post them, so this runs
        // after the last of them is in place.
        kvt::test::LancaOrigensSemLancamento(*gConexao);
    }
    static void baixa(int cliente, const QDate& data, const char* total)
    {
        cBaixaNotaAbastecimento b;
        b.Empresa = 1;
        b.CodigoCliente = cliente;
        b.DataAbastecimento = data;
        // The day is added to 900, so the note of 5 June is number 905.
        b.NumeroNota = 900 + data.day();
        b.Ordem = 1;
        b.CodigoProduto2 = 1;
        b.Periodo = QStringLiteral("1");
        b.ValorTotal = V(total);
        b.ValorPago = b.ValorTotal;
        b.DataPagamento = b.DataBaixa = data;
        ASSERT_TRUE(b.Incluir());
    }
    static void pagamento(int documento, int cliente, const QDate& data, const char* pago)
    {
        cBaixaDuplicataReceber b;
        b.Empresa = 1;
        b.NumeroDocumento = documento;
        b.CodigoCliente = cliente;
        b.DataPagamento = data;
        // Issue, due and payment dates are all the same day, so the row falls in the period
        // whichever of them is looked at.
        b.DataEmissao = b.DataVencimento = data;
        b.ValorVencimento = b.ValorPago = V(pago);
        ASSERT_TRUE(b.Incluir());
    }
    QByteArray roda(ScreenDriver& d)
    {
        d.replace(QStringLiteral("msk_data_i"), QStringLiteral("01/06/2024"));
        d.replace(QStringLiteral("msk_data_f"), QStringLiteral("15/06/2024"));
        // Both answers are set up before F9, since the printer choice and the preview come up
        // while that key is being handled.
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        d.key(QStringLiteral("msk_data_f"), Qt::Key_F9);
        EXPECT_EQ(respostas.titulo, QStringLiteral("Análise das Notas de Abastecimento"));
        return respostas.roteiro;
    }
    kvt::test::RespostasRelatorio respostas{ui};
};

TEST_F(AnaliseNotas, EntriesExitsAndTheRunningBalanceAgainstTheTablesSums)
{
    EmissaoAnaliseNotaAbast tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_i"))->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("msk_data_i"));
    const QByteArray roteiro = roda(d);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("analise_notas.txt"), roteiro));
    // Open notes 867,15 (every company) plus bills 300,00; entries 825,86 + 100,00; exits 575,00;
    // so 816,29 before the period.
    const auto soma = [&](const char* sql) { return Format(db->ExecutaEscalar(QString::fromLatin1(sql)).toCurrency(), QStringLiteral("##,###,##0.00")); };
    // Read from the tables and not from the report, so the closing balance is checked against an
    // independent sum: 867,15 + 300,00 = 1.167,15.
    const QString aberto = soma("SELECT (SELECT SUM([Valor Total]) FROM Movimento_Nota_Abastecimento) + (SELECT SUM([Valor do Vencimento]) FROM Duplicata_Receber)");
    EXPECT_EQ(aberto, QStringLiteral("1.167,15"));
    // The closing line holds together: 816,29 + 925,86 - 575,00 = 1.167,15.
    EXPECT_TRUE(roteiro.contains("|       816,29 |       925,86 |       575,00 |     1.167,15 |"));
    // The balance runs from line to line: 816,29 + 100,00 = 916,29 here, then 916,29 + 825,86 -
    // 500,00 = 1.242,15 for the next customer. The 75,00 paid by the customer without a line is
    // what separates that from the closing 1.167,15.
    EXPECT_TRUE(roteiro.contains("|AUTO ESCOLA CENTRAL LTDA         |       100,00 |         0,00 |       916,29 |"));
    EXPECT_TRUE(roteiro.contains("|TRANSPORTADORA RIO VERDE LTDA    |       825,86 |       500,00 |     1.242,15 |"));
    EXPECT_FALSE(roteiro.contains("CLIENTE SEM NOTAS"));
}

TEST_F(AnaliseNotas, ThePageBreakAndTheStatementsOfARun)
{
    auto conta = [&] {
        EmissaoAnaliseNotaAbast tela;
        ScreenDriver d(&tela);
        // Taken once the screen is built, so the difference holds the statements of the run and
        // not those of opening the screen.
        const int antes = db->statementCount();
        roda(d);
        return db->statementCount() - antes;
    };
    const int poucos = conta();
    // Sixty more customers with one note each. The two-digit names, 00 to 59, keep alphabetical
    // and numerical order the same.
    for (int i = 0; i < 60; ++i) {
        cCliente c;
        c.Codigo = 100 + i;
        c.Empresa = 1;
        c.RazaoSocial = QStringLiteral("CLIENTE %1").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(c.Incluir());
        grava(nota(1, 100 + i, QDate(2024, 6, 5), 1, 1, "1.000", "5.90"));
    }
    // The same number of statements as with the few customers of the set-up; one query per
    // customer would add at least sixty.
    EXPECT_EQ(conta(), poucos);
    const QByteArray roteiro = respostas.roteiro;
    const int quebra = roteiro.indexOf("@@Printer.NewPage");
    // indexOf gives -1 when the report fits on one page, and the test stops here because there
    // would be no page to cut.
    ASSERT_GT(quebra, 0);
    // 54 of the 60 new lines fit on the first page, which leaves six for the next.
    EXPECT_EQ(roteiro.left(quebra).count("|         5,90 |"), 54) << "the haulier and the school's lines first";
    // The script is compared as single-byte text, so the accented letter is written as the byte
    // e1. The page must close with its footer before the break, and the column headings must come
    // again after it.
    EXPECT_TRUE(roteiro.left(quebra).endsWith("+----------------------- Varneto Inform\xe1tica. ---+--------------+--------------+\r\n"));
    EXPECT_TRUE(roteiro.mid(quebra).contains("|RAZAO SOCIAL                     |    ENTRADA   |"));
}

}  // namespace
