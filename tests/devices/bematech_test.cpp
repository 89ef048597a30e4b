// The Bematech function set over the simulated printer: a coupon's life, status and flag values of
// the printer's states, fixed-width answers, faults, and the day cycle with its Redução Z.

#include "devices/bematech.h"
#include "devices/fiscal_printer_sim.h"
#include "platform/clock.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::devices;
using namespace kvt::devices::bematech;

namespace {

// The fixture drives one simulated fiscal printer through the Bematech_FI functions and checks the
// outcome on the simulator object, so a test sees both the answer a caller gets and the counters
// and totals behind it. The functions take no printer argument: both sides work on the same
// printer state, which also outlives a single simulator object. The helpers cover the frequent
// steps, reading the flags, reading the last status and making a whole sale. Tests start at 10:00
// on 15/06/2024 and move the clock themselves when a day has to end.
class BematechTest : public kvt::test::KvtTest {
protected:
    FiscalPrinterSim ecf;

    // Uses EXPECT rather than ASSERT because googletest's fatal assertions work only in functions
    // returning void.
    int flags()
    {
        int f = 0;
        EXPECT_EQ(Bematech_FI_FlagsFiscais(f), 1);
        return f;
    }
    // Reads the status left by the previous command, so call it right after the refused call whose
    // reason is wanted; another command in between may replace it.
    void status(int& ack, int& st1, int& st2) { EXPECT_EQ(Bematech_FI_RetornoImpressora(ack, st1, st2), 1); }
    // One sale of a single item paid in cash; price in thousandths.
    void sell(const QString& price, const QString& tax = "01", const QString& qty = "0001000")
    {
        // A fatal failure in here leaves sell() but not the test that called it, so later
        // expectations still run and may fail as a consequence. Look at the first failure
        // reported.
        ASSERT_EQ(Bematech_FI_AbreCupom(""), 1);
        ASSERT_EQ(Bematech_FI_VendeItemDepartamento("1", "GASOLINA", tax, price, qty, "0000000000",
                                                    "0000000000", "02", "LT"), 1);
        ASSERT_EQ(Bematech_FI_IniciaFechamentoCupom("D", "$", "00000000000000"), 1);
        // The subtotal is read back as 14 digits in cents and handed over unchanged as the
        // payment. The cash therefore matches the total exactly, without change, whether the
        // printer rounds or truncates.
        QString sub(14, ' ');
        ASSERT_EQ(Bematech_FI_SubTotal(sub), 1);
        ASSERT_EQ(Bematech_FI_EfetuaFormaPagamento("Dinheiro        ", sub), 1);
        ASSERT_EQ(Bematech_FI_TerminaFechamentoCupom("Obrigado"), 1);
    }
};

TEST_F(BematechTest, CouponLifeMovesCountersTotalsFlagsAndTape)
{
    // Flags are a sum of bits, compared whole so that an unexpected extra bit fails too. The value
    // goes from 0 to 33 (1 + 32) on opening, and back to 0 once the coupon has been cancelled.
    EXPECT_EQ(flags(), 0);
    ASSERT_EQ(Bematech_FI_AbreCupom("12345678909"), 1);
    EXPECT_EQ(flags(), Flag_CupomAberto | Flag_PermiteCancelar);   // 33: "above 32 and below 128"
    EXPECT_EQ(ecf.coo(), 1);

    // 10,000 l at 5,999 is cut or rounded to cents; 2 x 3,50 with 0,50 discount; 1 cancelled item.
    ASSERT_EQ(Bematech_FI_VendeItemDepartamento("7", "GASOLINA COMUM", "01", "000005990", "0010000",
                                                "0000000000", "0000000000", "02", "LT"), 1);
    ASSERT_EQ(Bematech_FI_VendeItemDepartamento("55", "OLEO 1L", "FF", "000003500", "0002000",
                                                "0000000000", "0000000050", "03", "UN"), 1);
    ASSERT_EQ(Bematech_FI_VendeItemDepartamento("56", "FILTRO", "II", "000010000", "0001000",
                                                "0000000000", "0000000000", "03", "UN"), 1);
    // Cancels the last item sold, the 10,00 filter. It leaves the subtotal but stays in the gross
    // sales, which is why gross and net differ below.
    ASSERT_EQ(Bematech_FI_CancelaItemAnterior(), 1);
    QString sub(14, ' ');
    ASSERT_EQ(Bematech_FI_SubTotal(sub), 1);
    EXPECT_EQ(sub, "00000000006640");   // 59,90 + 7,00 - 0,50

    // "D" with "$" is a discount given as an amount, here 0,40 on 66,40, leaving 66,00 to pay.
    // Cheque 50,00 plus cash 20,00 makes 70,00, hence the change of 4,00.
    ASSERT_EQ(Bematech_FI_IniciaFechamentoCupom("D", "$", "00000000000040"), 1);
    EXPECT_EQ(flags(), Flag_CupomAberto | Flag_FechamentoIniciado | Flag_PermiteCancelar);
    ASSERT_EQ(Bematech_FI_EfetuaFormaPagamentoDescricaoForma("Cheque", "00000000005000", "BANCO 001"), 1);
    ASSERT_EQ(Bematech_FI_EfetuaFormaPagamento("Dinheiro        ", "00000000002000"), 1);
    EXPECT_EQ(ecf.change(), Currency::parse("4.00").value());
    ASSERT_EQ(Bematech_FI_TerminaFechamentoCupom("Volte sempre"), 1);
    EXPECT_EQ(flags(), Flag_PermiteCancelar);   // 32: the coupon may still be cancelled

    EXPECT_EQ(ecf.ccf(), 1);
    EXPECT_EQ(ecf.coo(), 1);
    EXPECT_EQ(ecf.grossSales(), Currency::parse("76.90").value());    // 59,90 + 7,00 + 10,00
    EXPECT_EQ(ecf.cancellations(), Currency(10));
    // Item and coupon discounts add up in one total: 0,50 + 0,40. The net is then 76,90 - 10,00 -
    // 0,90 = 66,00.
    EXPECT_EQ(ecf.discounts(), Currency::parse("0.90").value());
    EXPECT_EQ(ecf.netSales(), Currency::parse("66.00").value());
    // The closing discount belongs to no item, yet it has to be spread over the tax totals as
    // well, or their sum would exceed the net sales by 0,40.
    Currency taxSum;
    for (auto v : ecf.taxTotals()) taxSum += v;
    EXPECT_EQ(taxSum, ecf.netSales());
    QString pago(14, ' ');
    ASSERT_EQ(Bematech_FI_ValorPagoUltimoCupom(pago), 1);
    // What the customer handed over, 70,00 with the change still in it, not the 66,00 due.
    EXPECT_EQ(pago, "00000000007000");

    const QString tape = FiscalPrinterSim::tape();
    for (const char* line : {"CUPOM FISCAL", "CPF/CNPJ consumidor: 12345678909", "GASOLINA COMUM",
                             "cancelamento item 003", "desconto item", "SUBTOTAL R$", "TROCO R$", "Volte sempre",
                             "COO:000001"})
        EXPECT_TRUE(tape.contains(QString::fromUtf8(line))) << line;

    // Cancelling the closed coupon is a document of its own and takes the whole coupon back.
    ASSERT_EQ(Bematech_FI_CancelaCupom(), 1);
    EXPECT_EQ(ecf.coo(), 2);
    EXPECT_EQ(ecf.netSales(), Currency());
    // A cancellation does not reduce the gross sales; the amount moves from net to cancelled. The
    // grand total relies on this, since it grows by the gross.
    EXPECT_EQ(ecf.grossSales(), Currency::parse("76.90").value());
    EXPECT_TRUE(FiscalPrinterSim::tape().contains("CUPOM FISCAL CANCELADO"));
    EXPECT_EQ(flags(), 0);
    // The same coupon cannot be cancelled twice. The refusal answers -27, and the reason has to be
    // fetched from the second status byte.
    EXPECT_EQ(Bematech_FI_CancelaCupom(), -27);
    int ack = 0, st1 = 0, st2 = 0;
    status(ack, st1, st2);
    EXPECT_EQ(st2, ST2_CancelamentoNaoPermitido);
}

// The roll is 48 columns wide: a closing message longer than that goes on in the next lines, none
// of them wider; a cheque is authenticated in the slip slot and counted.
TEST_F(BematechTest, LongLinesWrapAtTheRollsWidthAndAChequeIsAuthenticated)
{
    // The part before the line break has 50 + 60 = 110 characters, so it needs at least three rows
    // of 48.
    const QString mensagem = QStringLiteral("Cheque Numero:123456  -  Telefone:11987654321  -  ") + QString(60, u'X') +
                             QStringLiteral("\nOBRIGADO E VOLTE SEMPRE");
    ASSERT_EQ(Bematech_FI_AbreCupom(""), 1);
    ASSERT_EQ(Bematech_FI_VendeItemDepartamento("1", "GASOLINA", "01", "000005000", "0001000", "0000000000",
                                                "0000000000", "02", "LT"), 1);
    ASSERT_EQ(Bematech_FI_IniciaFechamentoCupom("D", "$", "00000000000000"), 1);
    ASSERT_EQ(Bematech_FI_EfetuaFormaPagamento("Cheque          ", "00000000000500"), 1);
    ASSERT_EQ(Bematech_FI_TerminaFechamentoCupom(mensagem), 1);
    const QStringList linhas = FiscalPrinterSim::tape().split(u'\n');
    for (const QString& l : linhas) EXPECT_LE(l.size(), 48) << l.toStdString();
    // With the line breaks taken out of both texts, the message must be found whole: wrapping may
    // add breaks, but not drop or trim characters, not even the spaces where a row ends.
    const QString corrida = FiscalPrinterSim::tape().remove(u'\n');
    EXPECT_TRUE(corrida.contains(QString(mensagem).remove(u'\n'))) << "nothing of it is lost";
    EXPECT_TRUE(linhas.contains(QStringLiteral("OBRIGADO E VOLTE SEMPRE")));
    const int antes = ecf.authentications();
    ASSERT_EQ(Bematech_FI_ProgramaCaracterAutenticacao(
                  QStringLiteral("001,002,004,008,016,032,064,128,064,016,008,004,002,001,129,129,129,129")),
              1);
    ASSERT_EQ(Bematech_FI_Autenticacao(), 1);
    EXPECT_EQ(ecf.authentications(), antes + 1);
}

TEST_F(BematechTest, AnswersFillTheirBuffersAtFixedWidths)
{
    sell("000001000");
    // The functions write into the caller's strings, so each buffer is created beforehand at the
    // width of its answer. Keep the lengths when adding a call.
    QString numero(6, ' '), data(6, ' '), hora(6, ' '), trunc(1, ' '), serie(21, ' ');
    ASSERT_EQ(Bematech_FI_NumeroCupom(numero), 1);
    EXPECT_EQ(numero, "000001");
    ASSERT_EQ(Bematech_FI_DataHoraImpressora(data, hora), 1);
    EXPECT_EQ(data, "150624");
    EXPECT_EQ(hora, "100000");
    ASSERT_EQ(Bematech_FI_VerificaTruncamento(trunc), 1);
    EXPECT_EQ(trunc, "0");
    ASSERT_EQ(Bematech_FI_NumeroSerieMFD(serie), 1);
    EXPECT_EQ(serie.size(), 21);
    // Takes the last six characters of the trimmed serial and keeps the first five of them. The
    // same digits appear in the CAT52 file name checked at the end of these tests.
    EXPECT_EQ(serie.trimmed().mid(serie.trimmed().size() - 6, 5), "23344");   // before the terminator
    QString marca(16, ' '), modelo(21, ' '), tipo(8, ' ');
    ASSERT_EQ(Bematech_FI_MarcaModeloTipoImpressoraMFD(marca, modelo, tipo), 1);
    EXPECT_EQ(modelo.trimmed(), "MP-4000 TH FI");
    EXPECT_EQ(modelo.size(), 21);
    QString mov(6, ' ');
    ASSERT_EQ(Bematech_FI_DataMovimento(mov), 1);
    EXPECT_EQ(mov, "150624");
}

TEST_F(BematechTest, LastReductionTextHasItsFieldsAtThePositionsRead)
{
    ASSERT_EQ(Bematech_FI_AbreCupom(""), 1);
    ASSERT_EQ(Bematech_FI_VendeItemDepartamento("1", "GASOLINA", "01", "000010000", "0010000", "0000000000",
                                                "0000000000", "02", "LT"), 1);   // 100,00 at 17 %
    ASSERT_EQ(Bematech_FI_VendeItemDepartamento("2", "OLEO", "II", "000005000", "0001000", "0000000000",
                                                "0000000100", "03", "UN"), 1);   // 5,00 - 1,00 exempt
    ASSERT_EQ(Bematech_FI_VendeItemDepartamento("3", "FILTRO", "FF", "000003000", "0001000", "0000000000",
                                                "0000000000", "03", "UN"), 1);
    // Cancels by item number, not the latest item by position. The 3,00 stays in the grand total
    // and shows up in the cancellations field, while the FF total remains zero.
    ASSERT_EQ(Bematech_FI_CancelaItemGenerico("003"), 1);
    ASSERT_EQ(Bematech_FI_IniciaFechamentoCupom("A", "$", "00000000000200"), 1);
    ASSERT_EQ(Bematech_FI_EfetuaFormaPagamento("Dinheiro", "00000000010600"), 1);
    ASSERT_EQ(Bematech_FI_TerminaFechamentoCupom(""), 1);
    ASSERT_EQ(Bematech_FI_ReducaoZ("", ""), 1);

    // The answer is one fixed 631-character text whose fields are found by position alone, so a
    // field one character too long would shift all those after it.
    QString d(631, ' ');
    ASSERT_EQ(Bematech_FI_DadosUltimaReducao(d), 1);
    ASSERT_EQ(d.size(), 631);
    // Positions are counted from 1 with both ends included, as in Visual Basic's Mid: at(4, 21) is
    // mid(3, 18).
    auto at = [&](int from, int to) { return d.mid(from - 1, to - from + 1); };
    EXPECT_EQ(at(4, 21), "000000000000011000");   // GT: 100 + 5 + 3 + 2 surcharge
    EXPECT_EQ(at(23, 36), "00000000000300");
    EXPECT_EQ(at(38, 51), "00000000000100");
    // The surcharge of 2,00 is shared in proportion: 100/104 of it at 17 %.
    EXPECT_EQ(at(118, 131), "00000000010192");
    // The exempt item's share of the surcharge: 4,00 + 2,00 x 4/104 = 4,08. With the 101,92 above
    // it gives back the 106,00 paid, so the sharing loses no cent.
    EXPECT_EQ(at(342, 355), "00000000000408");
    EXPECT_EQ(at(356, 369), "00000000000000");
    EXPECT_EQ(at(370, 383), "00000000000000");
    // The coupon was document 1, and the reduction takes a number of its own, 2.
    EXPECT_EQ(at(579, 584), "000002");
    EXPECT_EQ(at(596, 601), "150624");
    EXPECT_EQ(at(603, 616), "00000000000200");
}

TEST_F(BematechTest, DayCycleKeepsTheGrandTotalGrowingByEachDaysGrossSales)
{
    struct Day { int d; QStringList prices; bool cancelOne; };
    // Day 17 is skipped altogether and day 18 has a reduction without sales. The grand total
    // should run 124,45, then 134,44, again 134,44, and finally 1.134,94; the cancelled last
    // coupons of days 16 and 19 still count.
    const QList<Day> days{{15, {"000001000", "000123450"}, false},
                          {16, {"000009990"}, true},
                          {18, {}, false},
                          {19, {"000000010", "000000500", "000999990"}, true}};
    Currency lastGt;
    int z = 0;
    for (const auto& day : days) {
        kvt::clock::set(QDateTime(QDate(2024, 6, day.d), QTime(9, 0)));
        for (const auto& p : day.prices) sell(p);
        if (day.cancelOne && !day.prices.isEmpty()) {
            ASSERT_EQ(Bematech_FI_CancelaCupom(), 1);
        }
        // Must be read before the reduction, which sets the day's totals back to zero, as the last
        // check of the loop confirms.
        const Currency gross = ecf.grossSales();
        EXPECT_EQ(ecf.netSales() + ecf.cancellations() + ecf.discounts(), gross);
        // The reduction is made before midnight of the same day. Otherwise the movement would be
        // left pending and the next day's first coupon refused.
        kvt::clock::set(QDateTime(QDate(2024, 6, day.d), QTime(23, 50)));
        ASSERT_EQ(Bematech_FI_ReducaoZ("", ""), 1);
        ++z;
        const auto mem = ecf.fiscalMemory();
        ASSERT_EQ(mem.size(), z);
        EXPECT_GE(mem.last().grandTotal, lastGt);
        EXPECT_EQ(mem.last().grandTotal - lastGt, mem.last().grossSales);
        EXPECT_EQ(mem.last().grossSales, gross);
        EXPECT_EQ(mem.last().crz, z);
        lastGt = mem.last().grandTotal;
        EXPECT_EQ(ecf.grossSales(), Currency());
    }
}

TEST_F(BematechTest, ReductionOfTheDayClosesItUntilMidnightAndAnOldDayIsPending)
{
    sell("000001000");
    // Only the clock moves: a movement left open on the 15th becomes pending once the date
    // changes, and coupons are refused until its reduction is made.
    kvt::clock::set(QDateTime(QDate(2024, 6, 16), QTime(8, 0)));
    QString pend(1, ' ');
    ASSERT_EQ(Bematech_FI_VerificaZPendente(pend), 1);
    EXPECT_EQ(pend, "1");
    EXPECT_EQ(Bematech_FI_AbreCupom(""), -27);
    // The pending Z closes yesterday's movement; today stays open.
    ASSERT_EQ(Bematech_FI_ReducaoZ("", ""), 1);
    EXPECT_EQ(ecf.fiscalMemory().last().movementDate, QDate(2024, 6, 15));
    ASSERT_EQ(Bematech_FI_VerificaZPendente(pend), 1);
    EXPECT_EQ(pend, "0");
    sell("000001000");
    ASSERT_EQ(Bematech_FI_ReducaoZ("", ""), 1);
    // This reduction closes the current day, unlike the pending one before it, so neither a coupon
    // nor a second reduction is accepted until the date changes. One second past midnight is
    // enough, with no command needed to reopen.
    EXPECT_EQ(flags() & Flag_ReducaoZFeita, Flag_ReducaoZFeita);
    EXPECT_EQ(Bematech_FI_AbreCupom(""), -27);
    EXPECT_EQ(Bematech_FI_ReducaoZ("", ""), -27);
    kvt::clock::set(QDateTime(QDate(2024, 6, 17), QTime(0, 0, 1)));
    EXPECT_EQ(flags(), 0);
    EXPECT_EQ(Bematech_FI_AbreCupom(""), 1);
}

TEST_F(BematechTest, TablesChangeOnlyBetweenAReductionAndTheNextDocument)
{
    ASSERT_EQ(Bematech_FI_NomeiaDepartamento(1, "RETIDOS   "), 1);
    sell("000001000");
    // Repeating a name already stored changes nothing and is accepted even with movement in the
    // day; a new name for department 2 is refused.
    EXPECT_EQ(Bematech_FI_NomeiaDepartamento(1, "RETIDOS   "), 1);   // the same name again
    EXPECT_EQ(Bematech_FI_NomeiaDepartamento(2, "COMBUST.  "), -27);
    EXPECT_EQ(Bematech_FI_ProgramaHorarioVerao(), -27);
    ASSERT_EQ(Bematech_FI_ReducaoZ("", ""), 1);
    EXPECT_EQ(Bematech_FI_NomeiaDepartamento(2, "COMBUST.  "), 1);
    // Department numbers start at 1 and the list at 0, so department 2 is entry 1. The padding
    // blanks are not kept.
    EXPECT_EQ(ecf.departments().at(1), "COMBUST.");
    ASSERT_EQ(Bematech_FI_ProgramaHorarioVerao(), 1);
    EXPECT_EQ(flags(), Flag_HorarioVerao | Flag_ReducaoZFeita);   // 12
    // Summer time puts the printer one hour ahead of the program's clock, 11:00 against 10:00.
    EXPECT_EQ(ecf.now(), QDateTime(QDate(2024, 6, 15), QTime(11, 0)));
}

TEST_F(BematechTest, StateSurvivesARestartInTheMiddleOfACoupon)
{
    ASSERT_EQ(Bematech_FI_AbreCupom(""), 1);
    ASSERT_EQ(Bematech_FI_VendeItemDepartamento("1", "GASOLINA", "01", "000005000", "0002000", "0000000000",
                                                "0000000000", "02", "LT"), 1);
    // A second simulator built in mid-coupon must find the open coupon, so the state cannot live
    // only in the first object. The cancellation below, made through the functions, has to reach
    // this object too.
    FiscalPrinterSim afterPowerCut;
    EXPECT_EQ(afterPowerCut.state(), DocState::CouponOpen);
    EXPECT_EQ(afterPowerCut.couponSubtotal(), Currency(10));
    EXPECT_EQ(flags(), 33);
    ASSERT_EQ(Bematech_FI_CancelaCupom(), 1);
    EXPECT_EQ(afterPowerCut.netSales(), Currency());
    // Cancelling a coupon still open takes no new document number, unlike cancelling a closed one,
    // which raised the count to 2 in the first test.
    EXPECT_EQ(afterPowerCut.coo(), 1);
}

TEST_F(BematechTest, TruncatingPrinterCutsTheItemTotal)
{
    sell("000003330", "01", "0003000");   // 3 x 3,33 = 9,99 either way
    // Applies to items sold from here on; totals already accumulated are not worked out again, so
    // the sums below grow coupon by coupon.
    ecf.setTruncation(true);
    sell("000001990", "01", "0001500");   // 2,985 cut to 2,98
    EXPECT_EQ(ecf.grossSales(), Currency::parse("12.97").value());
    ecf.setTruncation(false);
    sell("000001990", "01", "0001500");   // 2,985 rounded to 2,99
    EXPECT_EQ(ecf.grossSales(), Currency::parse("15.96").value());
}

TEST_F(BematechTest, FaultsGiveTheLibrarysAnswers)
{
    ecf.setFault(Fault::Off);
    // With the printer off, the check for it and an ordinary command answer differently, -6 and 0;
    // a caller must treat both as failures.
    EXPECT_EQ(Bematech_FI_VerificaImpressoraLigada(), -6);
    EXPECT_EQ(Bematech_FI_AbreCupom(""), 0);

    ecf.setFault(Fault::OutOfPaper);
    // Without paper the printer still counts as switched on. Only the refused command and the
    // first status byte tell what is wrong.
    EXPECT_EQ(Bematech_FI_VerificaImpressoraLigada(), 1);
    EXPECT_EQ(Bematech_FI_AbreCupom(""), -27);
    int ack = 0, st1 = 0, st2 = 0;
    status(ack, st1, st2);
    EXPECT_EQ(ack, 6);
    EXPECT_EQ(st1, ST1_FimDePapel);

    // Setting a fault replaces the previous one, and this one is used up by a single call: the
    // second opening succeeds. The coupon is then cancelled so that none stays open for the faults
    // that follow.
    ecf.setFault(Fault::RefuseNextCall);
    EXPECT_EQ(Bematech_FI_AbreCupom(""), -27);
    EXPECT_EQ(Bematech_FI_AbreCupom(""), 1);
    EXPECT_EQ(Bematech_FI_CancelaCupom(), 1);

    ecf.setFault(Fault::ZPending);
    QString pend(1, ' ');
    ASSERT_EQ(Bematech_FI_VerificaZPendente(pend), 1);
    EXPECT_EQ(pend, "1");
    EXPECT_EQ(Bematech_FI_AbreCupom(""), -27);

    ecf.setFault(Fault::DayClosed);
    EXPECT_EQ(flags(), Flag_ReducaoZFeita);

    ecf.setFault(Fault::LibraryMissing);
    // Caught by hand because the error's contents matter: 53 is Visual Basic's "File not found",
    // and the library name must come with it.
    try {
        Bematech_FI_VerificaImpressoraLigada();
        FAIL() << "no error";
    } catch (const LibraryMissing& e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_EQ(e.library(), "BEMAFI32.DLL");
    }
}

TEST_F(BematechTest, LinkedReceiptReportAndWithdrawalAreNonFiscalDocuments)
{
    sell("000010000");
    ASSERT_EQ(Bematech_FI_AbreComprovanteNaoFiscalVinculado("Nota Vinculada  ", "", ""), 1);
    ASSERT_EQ(Bematech_FI_UsaComprovanteNaoFiscalVinculado("PLACA ABC1234"), 1);
    ASSERT_EQ(Bematech_FI_FechaComprovanteNaoFiscalVinculado(), 1);
    ASSERT_EQ(Bematech_FI_Sangria("150,00"), 1);
    ASSERT_EQ(Bematech_FI_RelatorioGerencial(QString(60, 'X')), 1);
    ASSERT_EQ(Bematech_FI_FechaRelatorioGerencial(), 1);
    QString gnf(6, ' ');
    ASSERT_EQ(Bematech_FI_NumeroOperacoesNaoFiscais(gnf), 1);
    // Receipt, withdrawal and report count one each; the line of text added to the receipt is no
    // document. With the coupon of the sale that makes 4 documents, while the gross sales stay at
    // 10,00.
    EXPECT_EQ(gnf, "000003");
    EXPECT_EQ(ecf.coo(), 4);
    EXPECT_EQ(ecf.grossSales(), Currency(10));
    const QString tape = FiscalPrinterSim::tape();
    EXPECT_TRUE(tape.contains("PLACA ABC1234"));
    EXPECT_TRUE(tape.contains("SANGRIA"));
    // 60 characters break into 48 and 12, so reports wrap at the roll's width just as closing
    // messages do.
    EXPECT_TRUE(tape.contains(QString(48, 'X') + "\n" + QString(12, 'X') + "\n"));
    EXPECT_EQ(ecf.dayDocuments(QDate(2024, 6, 15)).size(), 4);
    QString dest(512, ' ');
    ASSERT_EQ(Bematech_FI_GeraRegistrosCAT52MFDEx("", "15/06/2024", dest), 1);
    // A blank buffer: the installation's CAT52 folder, under the printer's own file name.
    EXPECT_EQ(dest.trimmed(), "C:\\Varneto.Net\\Kvt\\Cat52\\BEJ23344.F6O.mfd");
}

}  // namespace
