// The Mecaf and Schalter modules: status bits, the printer state and its messages.

#include "devices/fiscal_printer_sim.h"
#include "devices/mecaf_schalter.h"
#include "fiscal/ecf_mecaf.h"
#include "fiscal/ecf_schalter.h"
#include "platform/clock.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::devices;

namespace {

class MecafSchalterTest : public kvt::test::KvtTest {
protected:
    FiscalPrinterSim ecf;
};

TEST_F(MecafSchalterTest, StatusBitsAreReadAfterEachGroupIsReversed)
{
    EXPECT_TRUE(BitDoStatusMecaf("10000000" + QString(32, '0'), 8));
    EXPECT_FALSE(BitDoStatusMecaf("10000000" + QString(32, '0'), 1));
    EXPECT_TRUE(BitDoStatusMecaf(QString(8, '0') + "00000001" + QString(24, '0'), 9));
    EXPECT_FALSE(BitDoStatusMecaf("short", 1));

    EXPECT_FALSE(BitStatusMecaf(1));
    ASSERT_EQ(mecaf::AbreCupomFiscal(), 0);
    ASSERT_EQ(mecaf::VendaItem("1", "GASOLINA", "10,000", "5,99", "01"), 0);
    // A coupon open (bit 2), its closing not begun (bit 1).
    EXPECT_FALSE(BitStatusMecaf(1));
    EXPECT_TRUE(BitStatusMecaf(2));
    EXPECT_TRUE(BitStatusMecaf(8));
    ASSERT_EQ(mecaf::TotalizarCupom("D", "0,00"), 0);
    EXPECT_TRUE(BitStatusMecaf(1));
    EXPECT_FALSE(BitStatusMecaf(6));
    ASSERT_EQ(mecaf::CancelaCupomFiscal(), 0);
    EXPECT_FALSE(BitStatusMecaf(8));
    ecf.setFault(Fault::ZPending);
    EXPECT_TRUE(BitStatusMecaf(6));
    ecf.setFault(Fault::Off);
    EXPECT_FALSE(BitStatusMecaf(6));
    ecf.setFault(Fault::OutOfPaper);
    EXPECT_EQ(mecaf::OpenCif(), -92);
}

TEST_F(MecafSchalterTest, ReplyOfTheLastReadingIsPaddedTo2000Characters)
{
    ASSERT_EQ(mecaf::TransTotCont(), 0);
    int codigo = 0;
    const QString r = RetornoMecaf(codigo);
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(r.size(), 2000);
    // The COO at characters 12 to 17, then the blanks of the padding.
    EXPECT_EQ(r.mid(11, 6), "000000");
    EXPECT_EQ(r.mid(23, 1), " ");
}

TEST_F(MecafSchalterTest, ReplyNotReadyIsAskedAgainEverySecondUpToForty)
{
    ASSERT_EQ(mecaf::TransTotCont(), 0);
    mecaf::SimulaRetornoPendente(3);
    QDateTime antes = clock::now();
    int codigo = 0;
    EXPECT_EQ(LeRetornoMecaf(codigo).mid(11, 6), "000000");
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(antes.secsTo(clock::now()), 3);

    mecaf::SimulaRetornoPendente(100);   // never ready: given up after forty tries
    antes = clock::now();
    LeRetornoMecaf(codigo);
    EXPECT_EQ(codigo, -97);
    EXPECT_EQ(antes.secsTo(clock::now()), 40);
    mecaf::SimulaRetornoPendente(0);
}

TEST_F(MecafSchalterTest, SchalterStateAndItsMessages)
{
    EXPECT_EQ(EstadoImpressoraSchalter(), 0);
    ASSERT_EQ(ImprimeCabecalhoSchalter(0), 0);
    ui.expectMessage("Erro de número: 90\nDescrição do erro: com cupom aberto");
    EXPECT_EQ(EstadoImpressoraSchalter(), 90);
    ASSERT_EQ(schalter::ecfVendaItem3d("1", "OLEO", "1,000", "25,00", "FF"), 0);
    ui.expectMessage("Descrição do erro: em venda");
    EXPECT_EQ(EstadoImpressoraSchalter(), 65);
    // The manual screen's own repair: pay, end and cancel.
    ASSERT_EQ(PagamentoSchalter(0, "01", "0000100000", 0), 0);
    QString caixa("caixa");
    ASSERT_EQ(FimTransacaoSchalter(caixa), 0);
    ASSERT_EQ(CancelaDocumentoSchalter(caixa), 0);
    EXPECT_EQ(EstadoImpressoraSchalter(), 0);   // "d", in a sale period, counts as free
    EXPECT_EQ(ecf.netSales(), Currency());
    EXPECT_EQ(TextoEstadoSchalter(1), "");

    ecf.setFault(Fault::Off);
    ui.expectMessage("Erro de número: 1\nVerifique se a impressora está ligada.");
    EXPECT_EQ(EstadoImpressoraSchalter(), 1);
    QString a, b, c, d, e, f, g;
    ui.expectMessage("ERRO! Ocorreu o erro de código 1");
    EXPECT_EQ(StatusCupomSchalter(a, b, c, d, e, f, g), "1");
}

// The coupon in course read quietly: its state, number, subtotal and the payment taken so far.
TEST_F(MecafSchalterTest, SchalterCouponInCourseTellsItsPaymentSoFar)
{
    CupomSchalter c;
    ASSERT_TRUE(LeCupomSchalter(c));
    EXPECT_FALSE(c.aberto());
    const int proximo = c.numero;
    ASSERT_EQ(ImprimeCabecalhoSchalter(0), 0);
    ASSERT_EQ(schalter::ecfVendaItem3d("1", "OLEO", "1,000", "25,00", "FF"), 0);
    ASSERT_TRUE(LeCupomSchalter(c));
    EXPECT_EQ(c.estado, 'A');
    EXPECT_EQ(c.numero, proximo);
    EXPECT_EQ(c.subtotal, Currency(25));
    EXPECT_EQ(c.pago, Currency());
    ASSERT_EQ(PagamentoSchalter(0, "01", "1000", 0), 0);
    ASSERT_TRUE(LeCupomSchalter(c));
    EXPECT_EQ(c.estado, '{');
    EXPECT_EQ(c.pago, Currency(10));
    ASSERT_EQ(PagamentoSchalter(0, "01", "1500", 0), 0);
    QString caixa("caixa");
    ASSERT_EQ(FimTransacaoSchalter(caixa), 0);
    ASSERT_TRUE(LeCupomSchalter(c));
    EXPECT_FALSE(c.aberto());
    EXPECT_EQ(c.numero, proximo + 1);
    EXPECT_EQ(c.pago, Currency());
    ecf.setFault(Fault::Off);
    EXPECT_FALSE(LeCupomSchalter(c));   // quietly: no message
}

}  // namespace
