// The coupon sales summary by tax situation: the printer's sheet against the coupon lines per
// day and rate, the difference and the grand totals; the default ranges; the page breaks.

#include "cupons_fixture.h"

#include "fiscal_reports/EmissaoResumoCupomFiscal.h"
#include "records/cMapaResumo.h"
#include "support/golden.h"

#include <QLineEdit>

namespace {

using kvt::fiscal_reports::EmissaoResumoCupomFiscal;
using kvt::test::ScreenDriver;

const QDate kResumo14(2024, 6, 14);

class ResumoCupom : public kvt::test::CuponsTest {
protected:
    static void folha(const QDate& dia, const char* st, const char* isentas, const char* icms17, const char* cancelamento,
                      const char* desconto = "0")
    {
        cMapaResumo m;
        m.Empresa = 1;
        m.ECFNumero = 1;
        m.Data = dia;
        m.Numero = 1;
        m.SubstituicaoTributaria = v(st);
        m.Isentas = v(isentas);
        m.ICMS17 = v(icms17);
        m.CancelamentoItem = v(cancelamento);
        m.Desconto = v(desconto);
        m.ValorContabil = m.SubstituicaoTributaria + m.Isentas + m.ICMS17;
        m.TotalizadorGeralInicial = v("1000");
        m.TotalizadorGeralFinal = m.TotalizadorGeralInicial + m.ValorContabil + m.CancelamentoItem + m.Desconto;
        ASSERT_TRUE(m.Incluir());
    }
    std::unique_ptr<EmissaoResumoCupomFiscal> abre()
    {
        auto t = std::make_unique<EmissaoResumoCupomFiscal>();
        d_ = std::make_unique<ScreenDriver>(t.get());
        return t;
    }
    ScreenDriver& d() { return *d_; }
    void visualiza(const char* inicial, const char* final)
    {
        d().replace(QStringLiteral("msk_data_i"), QString::fromLatin1(inicial));
        d().replace(QStringLiteral("msk_data_f"), QString::fromLatin1(final));
        aceitaImpressora();
        esperaPreview();
        d().key(Qt::Key_F9);
        ScreenDriver{d().form()};
    }
    std::unique_ptr<ScreenDriver> d_;
};

// The 14th with its sheet, the 15th without one: per rate the lines net of their discounts, the
// discounts and cancelled lines together, gross = accounting value + both; the 15th's difference
// is its SISTEMA row; every period counts. One read of the lines, one of the sheets.
TEST_F(ResumoCupom, PrinterAgainstCouponLinesPerDayAndRate)
{
    folha(kResumo14, "100", "20", "50", "3");
    cupom({.cupom = 1, .ordem = 1, .produto = 1, .quantidade = "10", .total = "100", .dia = kResumo14, .aliquota = 1});
    cupom({.cupom = 1, .ordem = 2, .produto = 101, .quantidade = "4", .total = "20", .dia = kResumo14, .aliquota = 3});
    cupom({.cupom = 2, .ordem = 1, .produto = 102, .quantidade = "5", .total = "52", .dia = kResumo14, .desconto = "2"});
    cupom({.cupom = 2, .ordem = 2, .produto = 102, .quantidade = "1", .total = "3", .dia = kResumo14, .itemCancelado = true});
    cupom({.cupom = 3, .ordem = 1, .produto = 101, .quantidade = "2", .total = "10", .periodo = "5"});
    cupom({.cupom = 4, .ordem = 1, .produto = 1, .quantidade = "5", .total = "30", .aliquota = 1, .cupomCancelado = true});
    auto t = abre();
    kvt::test::expectAllHandlersWired(t.get());
    db->resetStatementCount();
    visualiza("14/06/2024", "15/06/2024");
    // The audit row, three rates, the lines, the sheets; then the preview's own.
    EXPECT_EQ(db->statementCount(), 9);
    EXPECT_EQ(titulo, QStringLiteral("Relatório do Resumo de Cupom Fiscal"));
    EXPECT_TRUE(kvt::test::matchesGolden(QStringLiteral("resumo_cupom.txt"), roteiro));
    const QString s = script();
    // SISTEMA of the 14th: 100 substituted, 20 exempt, 50 at 17 %, 175 gross, 5 off, 170 booked.
    EXPECT_TRUE(s.contains(QStringLiteral("| 14/06/2024 | SISTEMA  |      100,00 |       20,00 |        0,00 |       50,00 |"
                                          "        0,00 |      175,00 |        5,00 |      170,00 |")));
    EXPECT_TRUE(s.contains(QStringLiteral("|  DIFERENCA | SUB-TOTAL|        0,00 |        0,00 |        0,00 |        0,00 |"
                                          "        0,00 |        2,00 |        2,00 |        0,00 |")));
    EXPECT_TRUE(s.contains(QStringLiteral("|   ** TOTAL | DIFERENCA|        0,00 |        0,00 |        0,00 |       10,00 |"
                                          "        0,00 |       42,00 |       32,00 |       10,00 |")));
}

// A sheet whose printer kept the day's discount apart from its item cancellations, as the
// Redução Z writes it, meets the coupon lines with both: no difference.
TEST_F(ResumoCupom, ThePrintersDiscountsCountWithItsCancellations)
{
    folha(kResumo14, "0", "0", "50", "3", "2");
    cupom({.cupom = 1, .ordem = 1, .produto = 102, .quantidade = "5", .total = "52", .dia = kResumo14, .desconto = "2"});
    cupom({.cupom = 1, .ordem = 2, .produto = 102, .quantidade = "1", .total = "3", .dia = kResumo14, .itemCancelado = true});
    auto t = abre();
    visualiza("14/06/2024", "14/06/2024");
    const QString s = script();
    EXPECT_TRUE(s.contains(QStringLiteral("| 14/06/2024 | ECF      |        0,00 |        0,00 |        0,00 |       50,00 |"
                                          "        0,00 |       55,00 |        5,00 |       50,00 |")))
        << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("|  DIFERENCA | SUB-TOTAL|        0,00 |        0,00 |        0,00 |        0,00 |"
                                          "        0,00 |        0,00 |        0,00 |        0,00 |")));
}

// First activation: today as emission; the month up to yesterday, the 1st alone on the 1st, the
// previous month for the LMC user.
TEST_F(ResumoCupom, DefaultRanges)
{
    const struct {
        QDate hoje;
        const char* usuario;
        const char* inicial;
        const char* final;
    } casos[] = {
        {QDate(2024, 6, 10), "DESENVOLVIMENTO", "01/06/2024", "09/06/2024"},
        {QDate(2024, 7, 1), "DESENVOLVIMENTO", "01/07/2024", "01/07/2024"},
        {QDate(2024, 3, 20), "L.M.C.", "01/02/2024", "29/02/2024"},
    };
    for (const auto& c : casos) {
        kvt::test::SetClock relogio(c.hoje.year(), c.hoje.month(), c.hoje.day());
        gNomeUsuario = QString::fromLatin1(c.usuario);
        auto t = abre();
        EXPECT_EQ(t->msk_data->text(), c.hoje.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(t->msk_data_i->text(), QString::fromLatin1(c.inicial)) << c.usuario;
        EXPECT_EQ(t->msk_data_f->text(), QString::fromLatin1(c.final)) << c.usuario;
        EXPECT_EQ(d().focusedName(), QStringLiteral("cmd_visualizar"));
    }
}

// Sixteen day blocks fill a page and the grand totals start the next; fifteen leave room for
// them; the seventeenth day starts page 2.
TEST_F(ResumoCupom, SixteenDaysFillAPage)
{
    auto t = abre();
    const struct {
        const char* final;
        int quebras;
        bool totaisNaSegunda;
    } casos[] = {{"15/06/2024", 0, false}, {"16/06/2024", 1, true}, {"17/06/2024", 1, true}};
    for (const auto& c : casos) {
        visualiza("01/06/2024", c.final);
        const QString s = script();
        EXPECT_EQ(s.count(QStringLiteral("@@Printer.NewPage")), c.quebras) << c.final;
        const QString segunda = s.mid(s.indexOf(QStringLiteral("@@Printer.NewPage")));
        EXPECT_EQ(c.quebras > 0 && segunda.contains(QStringLiteral("** TOTAL")), c.totaisNaSegunda) << c.final;
    }
    EXPECT_TRUE(script().mid(script().indexOf(QStringLiteral("@@Printer.NewPage"))).contains(QStringLiteral("| 17/06/2024 |")));
}

}  // namespace
