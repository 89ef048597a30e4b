// The notes by issue: a coupon's lines under one heading with its number, the net value with and
// without a unit discount, a note's total kept whole across a page break, the grand totals
// against the table's sums, and the period checks.

#include "receber_fixture.h"

#include "platform/format.h"
#include "receivables/lst_nota_cliente_emissao.h"
#include "support/golden.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using kvt::receivables::lst_nota_cliente_emissao;
using kvt::test::ScreenDriver;

// Prints the notes of one day by coupon and checks headings, net values and totals in the captured
// script. linha stores one line of a coupon, and lines given the same customer and cupom are
// expected to come out as one note. roda sets only the last shift, leaves the dates and the first
// shift as the screen has them, and returns the script after F9.
class NotasEmissao : public kvt::test::ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        gCidadeEmpresa = QStringLiteral("GOIANIA");
    }
    // A coupon's line: `desconto` per litre.
    static void linha(int cliente, int cupom, int ordem, const char* litros, const char* unitario, const char* desconto, const char* total,
                      const char* periodo = "2")
    {
        auto n = nota(1, cliente, QDate(2024, 6, 14), ordem, 1, litros, total);
        n.NumeroCupom = cupom;
        // Coupon and order make the number: 123456 with order 1 gives 312345601. The order has two
        // digits to itself, so it must stay below 100; the cast makes the multiplication 64-bit.
        n.NumeroNota = 300000000 + qint64(cupom) * 100 + ordem;
        n.ValorUnitario = *kvt::Currency::parse(QString::fromLatin1(unitario));
        n.ValorDescontoUnitario = *kvt::Currency::parse(QString::fromLatin1(desconto));
        n.Periodo = QString::fromLatin1(periodo);
        grava(n);
    }
    QByteArray roda(ScreenDriver& d, const char* periodoFinal = "2")
    {
        d.choose(QStringLiteral("cbo_periodo_f"), QString::fromLatin1(periodoFinal));
        respostas.aceitaImpressora();
        respostas.esperaPreview();
        d.key(QStringLiteral("cbo_periodo_f"), Qt::Key_F9);
        EXPECT_EQ(respostas.titulo, QStringLiteral("Relatório de Nota de Abastecimento por Emissão"));
        return respostas.roteiro;
    }
    kvt::test::RespostasRelatorio respostas{ui};
};

TEST_F(NotasEmissao, ACouponUnderOneHeadingAndTheNetValueWithAndWithoutADiscount)
{
    linha(1, 123456, 1, "40.000", "2.500", "0.05", "100.00");   // net 40 × 2,45 = 98,00
    linha(1, 123456, 2, "10.000", "2.500", "0", "25.00");       // no discount: the total twice
    linha(2, 7001, 1, "5.000", "5.899", "0", "29.50");          // a single line: no note total
    linha(2, 7002, 1, "1.000", "5.899", "0", "5.90", "3");      // a later shift
    lst_nota_cliente_emissao tela;
    ScreenDriver d(&tela);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo_i"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("msk_data_i"))->text(), QStringLiteral("14/06/2024"));
    const QByteArray roteiro = roda(d);
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("notas_emissao.txt"), roteiro));
    EXPECT_EQ(roteiro.count("TRANSPORTADORA RIO VERDE"), 1) << "one heading for the coupon";
    // The printed number equals 312345601 without its two order digits.
    EXPECT_TRUE(roteiro.contains("|  3.123.456 |"));
    EXPECT_TRUE(roteiro.contains("|           100,00 |            98,00 |"));
    EXPECT_TRUE(roteiro.contains("|            25,00 |            25,00 |"));
    // Gross 100 + 25 = 125 and net 98 + 25 = 123; the discount touches the first line alone.
    EXPECT_TRUE(roteiro.contains("* TOTAL |           125,00 |           123,00 |"));
    // Coupon 7001 has a single line and 7002 is out of the range, so the one total belongs to
    // 123456.
    EXPECT_EQ(roteiro.count("* TOTAL |"), 1);
    EXPECT_FALSE(roteiro.contains("5,90 |")) << "shift 3 is outside the range";
    // The shift is compared as text. The lines of this test come to 100,00 + 25,00 + 29,50 =
    // 154,50, with the 5,90 of shift 3 left out; linha dates them all 14 June, so no date
    // condition is needed.
    const auto soma = db->ExecutaEscalar(QStringLiteral("SELECT SUM([Valor Total]) FROM Movimento_Nota_Abastecimento WHERE Periodo <= '2'"))
                          .toCurrency();
    EXPECT_TRUE(roteiro.contains(("*** TOTAL GERAL |" + Format(soma, QStringLiteral("###,###,##0.00")).rightJustified(17) + " |").toLatin1()));
}

TEST_F(NotasEmissao, ANoteKeepsItsTotalsAcrossAPageBreak)
{
    kvt::Currency soma;
    // Seventy lines fill one page but not two, as the single break below shows, and keep the order
    // within its two digits.
    for (int i = 1; i <= 70; ++i) {
        linha(1, 5000, i, "1.000", "1.000", "0", "1.00");
        // Summed beside the inserts, so the expected total, 70,00 here, follows the loop if its
        // length changes.
        soma += kvt::Currency(1);
    }
    lst_nota_cliente_emissao tela;
    ScreenDriver d(&tela);
    const QByteArray roteiro = roda(d);
    EXPECT_EQ(roteiro.count("@@Printer.NewPage"), 1);
    EXPECT_TRUE(roteiro.contains(("* TOTAL |" + Format(soma, QStringLiteral("###,###,##0.00")).rightJustified(17) + " |").toLatin1()))
        << "the total covers the lines of both pages";
}

TEST_F(NotasEmissao, ThePeriodChecks)
{
    lst_nota_cliente_emissao tela;
    ScreenDriver d(&tela);
    // First shift 3 with last shift 2 is an empty range, so the run is refused and the focus goes
    // to the last shift.
    d.choose(QStringLiteral("cbo_periodo_i"), QStringLiteral("3"));
    d.choose(QStringLiteral("cbo_periodo_f"), QStringLiteral("2"));
    ui.expectMessage(QStringLiteral("O periodo final deve ser maior que 2."));
    d.key(QStringLiteral("cbo_periodo_f"), Qt::Key_F9);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbo_periodo_f"));
    // Enter in the first shift copies it to the last.
    d.choose(QStringLiteral("cbo_periodo_i"), QStringLiteral("4"));
    // The last shift still holds 2 from the refused run, so a 4 there can come only from the copy.
    d.key(QStringLiteral("cbo_periodo_i"), Qt::Key_Return);
    EXPECT_EQ(d.get<QComboBox>(QStringLiteral("cbo_periodo_f"))->currentText(), QStringLiteral("4"));
}

}  // namespace
