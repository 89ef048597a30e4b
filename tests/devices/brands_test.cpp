// The Daruma, Elgin and generic-driver function sets over the same simulated printer.

#include "devices/daruma.h"
#include "devices/dllg2.h"
#include "devices/elgin.h"
#include "devices/fiscal_printer_sim.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::devices;

namespace {

// Drives one simulated printer through three vendor-style function sets and checks both their
// answers and the fiscal totals behind them. The calls take no printer argument, yet their effects
// are read back from ecf, the simulator the fixture owns. GoogleTest builds a fresh fixture for
// each test, so counters start over, but within a test the steps depend on one another: a coupon
// is opened, sold on, totalled, paid and closed in that order. Answers come back as return codes,
// returned strings or text written into caller-sized QString buffers.
class BrandsTest : public kvt::test::KvtTest {
protected:
    FiscalPrinterSim ecf;
};

TEST_F(BrandsTest, DarumaCouponLife)
{
    using namespace kvt::devices::daruma;
    ASSERT_EQ(Daruma_FI_AbreCupom(""), 1);
    // The answer overwrites a blank two-character buffer; comparing with "1 " also checks that the
    // width is kept.
    QString st(2, ' ');
    ASSERT_EQ(Daruma_FI_StatusCupomFiscal(st), 1);
    EXPECT_EQ(st, "1 ");
    ASSERT_EQ(Daruma_FI_VendeItem("7", "GASOLINA", "01", "F", "12,345", 3, "5,99", "$", "0,00"), 1);
    // 2 x 2,50 is 5,00 and the 10% discount brings it to 4,50, the figure expected among the
    // cancellations further down.
    ASSERT_EQ(Daruma_FI_VendeItem("8", "AGUA", "FF", "I", "2", 0, "2,50", "%", "10,00"), 1);
    ASSERT_EQ(Daruma_FI_CancelaItemAnterior(), 1);
    ASSERT_EQ(Daruma_FI_IniciaFechamentoCupom("D", "$", "0,00"), 1);
    // 50,00 does not cover the coupon, so the payment phase stays open and the balance can be read
    // before the second payment.
    ASSERT_EQ(Daruma_FI_EfetuaFormaPagamentoDescricaoForma("Dinheiro", "50,00", ""), 1);
    QString saldo(14, ' ');
    ASSERT_EQ(Daruma_FI_SaldoAPagar(saldo), 1);
    EXPECT_EQ(saldo, "00000000002395");   // 12,345 x 5,99 = 73,9466 rounded to 73,95, less 50,00
    ASSERT_EQ(Daruma_FI_EfetuaFormaPagamentoDescricaoForma("Cheque", "30,00", ""), 1);
    ASSERT_EQ(Daruma_FI_TerminaFechamentoCupom("OBRIGADO"), 1);
    EXPECT_EQ(ecf.ccf(), 1);
    // The cancelled item counts at its discounted value, 4,50 and not 5,00.
    EXPECT_EQ(ecf.cancellations(), Currency::parse("4.50").value());
    // 50,00 + 30,00 paid against 73,95 leaves 6,05.
    EXPECT_EQ(ecf.change(), Currency::parse("6.05").value());
    EXPECT_TRUE(FiscalPrinterSim::tape().contains("OBRIGADO"));
    // The coupon is already closed at this point; cancelling it still succeeds and takes the net
    // sales back to zero.
    ASSERT_EQ(Daruma_FI_CancelaCupom(), 1);
    EXPECT_EQ(ecf.netSales(), Currency());

    // The call that answered 1 at the start now answers -1. The cause is read separately, as three
    // digits, while the fault is still set.
    ecf.setFault(Fault::OutOfPaper);
    EXPECT_EQ(Daruma_FI_AbreCupom(""), -1);
    QString erro(3, ' ');
    ASSERT_EQ(Daruma_FI_RetornaErroExtendido(erro), 1);
    EXPECT_EQ(erro, "002");
    ecf.setFault(Fault::ZPending);
    QString pend(2, ' ');
    ASSERT_EQ(Daruma_FI_VerificaZPendente(pend), 1);
    // Just the first character is compared, for this call and for the differently named one below,
    // which must agree with it.
    EXPECT_EQ(pend.left(1), "1");
    ASSERT_EQ(rVerificarReducaoZ_ECF_Daruma(pend), 1);
    EXPECT_EQ(pend.left(1), "1");
    // A missing library surfaces as a C++ exception, not as a return code.
    ecf.setFault(Fault::LibraryMissing);
    EXPECT_THROW(eBuscarPortaVelocidade_ECF_Daruma(), LibraryMissing);
}

TEST_F(BrandsTest, DarumaProgramsItsPaymentListOnlyAfterAReduction)
{
    using namespace kvt::devices::daruma;
    // One call programs five names separated by semicolons; the next adds a single one, so the
    // list can be built in several calls.
    ASSERT_EQ(Daruma_FI_ProgramaFormasPagamento("Ch. A Vista;Ch. Pre-Datado;Cartao Credito;Nota Vinculada;TEF"), 1);
    ASSERT_EQ(Daruma_FI_ProgramaFormasPagamento("PIX"), 1);
    // The X reading is what shuts the programming: the same kind of call succeeds before it, is
    // refused after it and works again once the reduction is done.
    ASSERT_EQ(Daruma_FI_LeituraX(), 1);
    EXPECT_EQ(Daruma_FI_ProgramaFormasPagamento("VALE"), -1);
    ASSERT_EQ(Daruma_FI_ReducaoZAjustaDataHora("", ""), 1);
    EXPECT_EQ(Daruma_FI_ProgramaFormasPagamento("VALE"), 1);
}

TEST_F(BrandsTest, ElginCouponLifeAndLastReductionPositions)
{
    using namespace kvt::devices::elgin;
    ASSERT_EQ(Elgin_AbreCupomMFD("", "", ""), 1);
    // Amounts are digit strings without a separator. Price and quantity carry five implied
    // decimals between them: 500 x 10000 = 5000000, which is 50,00.
    ASSERT_EQ(Elgin_VendeItemDepartamento("1", "GASOLINA", "FF", "000000500", "0010000", "0000000000",
                                          "0000000000", "02", "LT"), 1);
    ASSERT_EQ(Elgin_VendeItemDepartamento("2", "LAVAGEM", "II", "000002000", "0001000", "0000000000",
                                          "0000000000", "07", "UN"), 1);
    // Takes 1,50 off item 2, leaving 18,50 of its 20,00.
    ASSERT_EQ(Elgin_AcrescimoDescontoItemMFD("002", "D", "$", "0000000150"), 1);
    ASSERT_EQ(Elgin_VendeItemDepartamento("3", "FILTRO", "II", "000000300", "0001000", "0000000000",
                                          "0000000000", "07", "UN"), 1);
    ASSERT_EQ(Elgin_CancelaItemGenerico("3"), 1);
    // The 0,50 discount goes in the last argument. The subtotal read next already has it: 50,00 +
    // 18,50 - 0,50 = 68,00, the cancelled filter being out.
    ASSERT_EQ(Elgin_IniciaFechamentoCupomMFD("D", "$", "0", "0000000050"), 1);
    QString sub(14, ' ');
    ASSERT_EQ(Elgin_SubTotal(sub), 1);
    EXPECT_EQ(sub, "00000000006800");
    ASSERT_EQ(Elgin_EfetuaFormaPagamentoMFD("Dinheiro", "00000000006800", "1", ""), 1);
    ASSERT_EQ(Elgin_TerminaFechamentoCupom(""), 1);
    // Starts at -1 so that the expected 0 has to come from the call.
    int zp = -1;
    ASSERT_EQ(Elgin_VerificaZPendente(zp), 1);
    EXPECT_EQ(zp, 0);
    // The reduction must come before the next read, which returns the data of the last one.
    ASSERT_EQ(Elgin_ReducaoZ("15062024", "235900"), 1);

    QString d(1278, ' ');
    ASSERT_EQ(Elgin_DadosUltimaReducaoMFD(d), 1);
    ASSERT_EQ(d.size(), 1278);
    // Turns the layout's positions, counted from 1 with both ends included, into mid(): 316 to 333
    // is mid(315, 18).
    auto at = [&](int from, int to) { return d.mid(from - 1, to - from + 1); };
    EXPECT_EQ(at(316, 333), "000000000000007300");   // 50 + 20 + 3
    EXPECT_EQ(at(560, 573), "00000000001836");       // exempt 20 - 1,50, less 0,14 of the 0,50 discount
    // 0,50 x 50,00 / 68,50 is 0,3649..., cut to 0,36; the remaining 0,14 goes to the exempt total,
    // so the two shares add up to the discount.
    EXPECT_EQ(at(590, 603), "00000000004964");       // 50 less its 0,36 share, cut
    // Item and subtotal discounts together: 1,50 + 0,50.
    EXPECT_EQ(at(650, 663), "00000000000200");
    // The cancelled filter, which stays in the gross figure above.
    EXPECT_EQ(at(710, 723), "00000000000300");
    EXPECT_EQ(at(1273, 1278), "150624");
    QString formas(919, ' ');
    ASSERT_EQ(Elgin_VerificaFormasPagamentoMFD(formas), 1);
    EXPECT_TRUE(formas.contains("Nota Vinculada"));
    EXPECT_EQ(formas.size(), 919);
}

TEST_F(BrandsTest, GenericDriverRunsNamedCommandsAndAnswersItsRegisters)
{
    using namespace kvt::devices::dllg2;
    const int h = DLLG2_IniciaDriver("COM1");
    // 0 is a valid handle here, not a failure.
    ASSERT_EQ(h, 0);
    DLLG2_LimpaParametros(h);
    ASSERT_EQ(DLLG2_ExecutaComando(h, "AbreCupomFiscal"), 1);
    EXPECT_EQ(DLLG2_ObtemCodigoErro(h), 0);
    // Parameters are added one by one before the command that uses them, so the list is emptied
    // first to keep an earlier command's values out.
    DLLG2_LimpaParametros(h);
    DLLG2_AdicionaParametro(h, "CodAliquota", "-2", 4);
    DLLG2_AdicionaParametro(h, "CodProduto", "1", 7);
    DLLG2_AdicionaParametro(h, "NomeProduto", "DIESEL", 7);
    DLLG2_AdicionaParametro(h, "PrecoUnitario", "4,5", 6);
    DLLG2_AdicionaParametro(h, "Quantidade", "10", 6);
    ASSERT_EQ(DLLG2_ExecutaComando(h, "VendeItem"), 1);
    EXPECT_EQ(DLLG2_ObtemCodigoErro(h), 0);
    DLLG2_LimpaParametros(h);
    DLLG2_AdicionaParametro(h, "NomeMeioPagamento", "VALE", 7);
    DLLG2_AdicionaParametro(h, "Valor", "45", 6);
    // ExecutaComando answers 1 even though the payment is refused; the refusal shows in
    // ObtemCodigoErro alone, so a caller has to read both.
    ASSERT_EQ(DLLG2_ExecutaComando(h, "PagaCupom"), 1);
    EXPECT_EQ(DLLG2_ObtemCodigoErro(h), int(ErroMeioPagamento));
    DLLG2_LimpaParametros(h);
    // The refused payment leaves the coupon open, and paying by code instead of by name completes
    // it.
    DLLG2_AdicionaParametro(h, "CodMeioPagamento", "0", 0);
    DLLG2_AdicionaParametro(h, "Valor", "45", 6);
    ASSERT_EQ(DLLG2_ExecutaComando(h, "PagaCupom"), 1);
    DLLG2_LimpaParametros(h);
    ASSERT_EQ(DLLG2_ExecutaComando(h, "EncerraDocumento"), 1);
    EXPECT_EQ(DLLG2_ObtemCodigoErro(h), 0);
    EXPECT_EQ(ecf.ccf(), 1);
    EXPECT_EQ(ecf.grossSales(), Currency(45));

    // The buffer works both ways: it goes in holding a command name padded to 20 and comes back
    // with the command that reads this register, ended by a semicolon.
    QString cmd = QString("LeRegistrador").leftJustified(20);
    ASSERT_EQ(DLLG2_Registrador(h, "DadosUltimaReducaoZ", cmd, 20), 0);
    EXPECT_EQ(cmd.size(), 20);
    EXPECT_TRUE(cmd.startsWith("LeTexto;"));
    // The register is looked up before the reduction and read after it, so the text must reflect
    // the moment of LeTexto, not of the lookup.
    ASSERT_EQ(DLLG2_ExecutaComando(h, "EmiteReducaoZ"), 1);
    ASSERT_EQ(DLLG2_ExecutaComando(h, "LeTexto"), 1);
    const QString r = DLLG2_ObtemRetornos(h);
    ASSERT_TRUE(r.startsWith("ValorTexto="));
    // 11 is the length of "ValorTexto=". The offsets that follow count from 0, unlike the
    // positions in the Elgin test.
    EXPECT_EQ(r.mid(11).size(), 470);
    EXPECT_EQ(r.mid(11).mid(463, 6), "150624");
    EXPECT_EQ(r.mid(11).mid(3, 18), "000000000000004500");
}

// The fiscal state and the open coupon's net total through the life of a coupon and of the
// documents that are not coupons.
TEST_F(BrandsTest, GenericDriverTellsTheFiscalStateAndTheOpenCouponsTotal)
{
    using namespace kvt::devices::dllg2;
    const int h = DLLG2_IniciaDriver("COM1");
    ASSERT_EQ(h, 0);
    // Looks the register up, runs the command it names without the closing semicolon and returns
    // the answer with its type prefix. An unknown register yields a text that matches no
    // expectation.
    auto le = [&](const char* registrador) {
        QString cmd = QString("LeRegistrador").leftJustified(20);
        if (DLLG2_Registrador(h, registrador, cmd, 20) != 0) return QString("sem registrador");
        DLLG2_ExecutaComando(h, cmd.trimmed().chopped(1));
        return DLLG2_ObtemRetornos(h);
    };
    // Returns the driver's error code and drops ExecutaComando's own answer, which is 1 for a
    // refused command too.
    auto executa = [&](const char* comando, const QList<std::pair<const char*, const char*>>& parametros = {}) {
        DLLG2_LimpaParametros(h);
        for (const auto& [nome, valor] : parametros) DLLG2_AdicionaParametro(h, nome, valor, 7);
        DLLG2_ExecutaComando(h, comando);
        return DLLG2_ObtemCodigoErro(h);
    };
    EXPECT_EQ(le("EstadoFiscal"), "ValorInteiro=1");
    EXPECT_EQ(le("TotalDocLiquido"), "ValorMoeda=0,00");
    ASSERT_EQ(executa("AbreCupomFiscal"), 0);
    EXPECT_EQ(le("EstadoFiscal"), "ValorInteiro=2");
    ASSERT_EQ(executa("VendeItem", {{"CodAliquota", "-2"}, {"CodProduto", "1"}, {"NomeProduto", "DIESEL"},
                                    {"PrecoUnitario", "4,5"}, {"Quantidade", "10"}}),
              0);
    // A negative surcharge is a discount: 45,00 - 0,50 = 44,50, and the subtotal step then takes
    // 1,50 more, giving 43,00.
    ASSERT_EQ(executa("AcresceItemFiscal", {{"NumItem", "1"}, {"ValorAcrescimo", "-0,5"}}), 0);
    EXPECT_EQ(le("TotalDocLiquido"), "ValorMoeda=44,50");
    ASSERT_EQ(executa("AcresceSubtotal", {{"ValorAcrescimo", "-1,5"}}), 0);
    EXPECT_EQ(le("EstadoFiscal"), "ValorInteiro=2");
    EXPECT_EQ(le("TotalDocLiquido"), "ValorMoeda=43,00");
    // 10 of 43 moves the state to 4, partly paid; the 33 that follow complete the sum and move it
    // to 8, paid but not yet closed.
    ASSERT_EQ(executa("PagaCupom", {{"CodMeioPagamento", "0"}, {"Valor", "10"}}), 0);
    EXPECT_EQ(le("EstadoFiscal"), "ValorInteiro=4");
    ASSERT_EQ(executa("PagaCupom", {{"CodMeioPagamento", "0"}, {"Valor", "33"}}), 0);
    EXPECT_EQ(le("EstadoFiscal"), "ValorInteiro=8");
    ASSERT_EQ(executa("EncerraDocumento"), 0);
    EXPECT_EQ(le("EstadoFiscal"), "ValorInteiro=1");
    EXPECT_EQ(le("TotalDocLiquido"), "ValorMoeda=0,00");
    ASSERT_EQ(executa("AbreGerencial"), 0);
    EXPECT_EQ(le("EstadoFiscal"), "ValorInteiro=32");
    ASSERT_EQ(executa("EncerraDocumento"), 0);
    // Opened directly on the simulator, not through the driver, which must still report the state.
    // It needs at least one payment form, as first() requires a non-empty list.
    ASSERT_EQ(ecf.openLinkedReceipt(ecf.paymentForms().first().name, Currency(), ecf.coo()), Result::Ok);
    EXPECT_EQ(le("EstadoFiscal"), "ValorInteiro=64");
    ASSERT_EQ(executa("EncerraDocumento"), 0);
    EXPECT_EQ(le("EstadoFiscal"), "ValorInteiro=1");
}

}  // namespace
