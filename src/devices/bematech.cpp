/*
 * Answers the library-style calls by building a FiscalPrinterSim for each one, running the
 * operation on it and turning its Result into a return code plus three status bytes. Those bytes
 * are the only state kept here; they outlive the call so that RetornoImpressora can report them,
 * while documents, totals and counters are asked of the simulator. Commands mostly go through
 * call(), whereas queries run check() first and then fill the caller's buffers with fixed-width
 * text. Arguments arrive as digit texts with implied decimals and are parsed before the simulator
 * sees them.
 */
#include "devices/bematech.h"

#include "devices/fiscal_printer_sim.h"
#include "devices/sim_text.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvt::devices::bematech {

using namespace kvt::devices::simtext;

namespace {

// The status of the last command, as the library keeps it for RetornoImpressora.
int gAck = 6, gSt1 = 0, gSt2 = 0;

// Runs before any work and before status() is reached, so a missing library leaves the bytes of
// the previous command as they were.
void enter(FiscalPrinterSim& p)
{
    if (p.fault() == Fault::LibraryMissing) throw LibraryMissing("BEMAFI32.DLL");
}

// Stores the bytes and hands the code back, so one return statement does both. A path that returns
// without it leaves the earlier bytes in place for RetornoImpressora.
int status(int ack, int st1, int st2, int code)
{
    gAck = ack; gSt1 = st1; gSt2 = st2;
    return code;
}

// Return code and status bytes of a simulator answer.
int answer(FiscalPrinterSim& p, Result r)
{
    // ACK 6 with a negative code means the printer was reached but refused; only Off gives ACK 0.
    // With -27 the reason is in the bytes: no paper, for example, gives ST1 128 and ST2 1.
    switch (r) {
    case Result::Ok: return status(6, 0, 0, 1);
    case Result::Off: return status(0, 0, 0, 0);
    case Result::OutOfPaper: return status(6, ST1_FimDePapel, ST2_ComandoNaoExecutado, -27);
    case Result::BadParameter: return status(6, 0, ST2_TipoParametroInvalido, -2);
    case Result::TaxNotProgrammed: return status(6, 0, ST2_AliquotaNaoProgramada, -3);
    case Result::CancelNotAllowed: return status(6, 0, ST2_CancelamentoNaoPermitido, -27);
    case Result::ClockBehind: return status(6, ST1_ErroRelogio, ST2_ComandoNaoExecutado, -27);
    case Result::MemoryFault:
        return status(6, ST1_ImpressoraEmErro, ST2_ErroMemoriaNaoVolatil | ST2_ComandoNaoExecutado, -27);
    case Result::WriteError: return status(6, 0, ST2_ComandoNaoExecutado, -8);
    case Result::WrongState: {
        // The four coupon stages all count as an open coupon. A command refused during Paying
        // gives 6, 2, 1 and -27; refused in a state outside these four, it gives 6, 0, 1 and -27.
        const DocState s = p.state();
        const bool open = s == DocState::CouponOpen || s == DocState::Totalling || s == DocState::Paying
                          || s == DocState::Closing;
        return status(6, open ? ST1_CupomAberto : 0, ST2_ComandoNaoExecutado, -27);
    }
    // A Result without its own case is still reported as a command not executed, never as success.
    default: return status(6, 0, ST2_ComandoNaoExecutado, -27);
    }
}

// The callable gets the printer only after enter() has passed. Every return in it must have the
// type Result, since the lambdas leave their return type to deduction.
template <typename F>
int call(F&& f)
{
    FiscalPrinterSim p;
    enter(p);
    return answer(p, f(p));
}

}  // namespace

int Bematech_FI_AbrePortaSerial()
{
    // No check() here: opening the port succeeds even with the printer switched off, and only the
    // library fault stops it. It also resets the stored bytes to 6, 0, 0, and closing the port
    // does the same.
    FiscalPrinterSim p;
    enter(p);
    return status(6, 0, 0, 1);
}

int Bematech_FI_FechaPortaSerial() { return Bematech_FI_AbrePortaSerial(); }

int Bematech_FI_VerificaImpressoraLigada()
{
    FiscalPrinterSim p;
    enter(p);
    const Result r = p.check();
    // This call has its own code for a printer that is off, -6, where answer() would give 0. Other
    // faults go through answer() as usual.
    if (r == Result::Off) return status(0, 0, 0, -6);
    if (r != Result::Ok) return answer(p, r);
    return status(6, 0, 0, 1);
}

int Bematech_FI_FlagsFiscais(int& flag)
{
    FiscalPrinterSim p;
    enter(p);
    if (auto r = p.check(); r != Result::Ok) return answer(p, r);
    const DocState s = p.state();
    // The bits add up: in Paying the result is 1 + 32 + 2 = 35, plus 8 when the day is closed. In
    // Idle the cancel bit, 32, depends on whether the last coupon can still be cancelled. The
    // caller's flag is assigned only at the end, so a failed check leaves it unchanged.
    int f = 0;
    if (s == DocState::CouponOpen || s == DocState::Totalling || s == DocState::Paying || s == DocState::Closing)
        f |= Flag_CupomAberto | Flag_PermiteCancelar;
    if (s == DocState::Totalling || s == DocState::Paying || s == DocState::Closing) f |= Flag_FechamentoIniciado;
    if (s == DocState::Idle && p.lastCouponCancellable()) f |= Flag_PermiteCancelar;
    if (p.daylightSaving()) f |= Flag_HorarioVerao;
    if (p.dayClosed()) f |= Flag_ReducaoZFeita;
    flag = f;
    return status(6, 0, 0, 1);
}

int Bematech_FI_VerificaTruncamento(QString& flag)
{
    FiscalPrinterSim p;
    enter(p);
    // The buffer is filled only after the check passes. On a failure the caller keeps its old text
    // and has to go by the return code.
    if (auto r = p.check(); r != Result::Ok) return answer(p, r);
    fill(flag, p.truncation() ? "1" : "0");
    return status(6, 0, 0, 1);
}

int Bematech_FI_RetornoImpressora(int& ack, int& st1, int& st2)
{
    FiscalPrinterSim p;
    enter(p);
    // A printer in error still tells why.
    if (auto r = p.check(); r == Result::Off) return answer(p, r);
    else if (r != Result::Ok) answer(p, r);
    // On a healthy printer these are still the bytes of the previous command. That is why success
    // returns a plain 1: going through status() would replace them with 6, 0, 0 before the caller
    // saw them. A fault found by check() has already put its own bytes here.
    ack = gAck; st1 = gSt1; st2 = gSt2;
    return 1;
}

int Bematech_FI_VerificaZPendente(QString& statusRz)
{
    FiscalPrinterSim p;
    enter(p);
    if (auto r = p.check(); r != Result::Ok) return answer(p, r);
    fill(statusRz, p.zPending() ? "1" : "0");
    return status(6, 0, 0, 1);
}

int Bematech_FI_DataMovimento(QString& data)
{
    FiscalPrinterSim p;
    enter(p);
    if (auto r = p.check(); r != Result::Ok) return answer(p, r);
    const QDate d = p.movementDate();
    fill(data, d.isValid() ? d.toString("ddMMyy") : QString("000000"));
    return status(6, 0, 0, 1);
}

int Bematech_FI_DataMovimentoUltimaReducaoMFD(QString& data)
{
    FiscalPrinterSim p;
    enter(p);
    if (auto r = p.check(); r != Result::Ok) return answer(p, r);
    // The last record is taken as the latest reduction. The empty case must be handled first,
    // because last() needs at least one element.
    const auto mem = p.fiscalMemory();
    fill(data, mem.isEmpty() ? QString("000000") : mem.last().movementDate.toString("ddMMyy"));
    return status(6, 0, 0, 1);
}

int Bematech_FI_AbreCupom(const QString& cpfCnpj)
{
    return call([&](FiscalPrinterSim& p) { return p.openCoupon(cpfCnpj); });
}

int Bematech_FI_VendeItemDepartamento(const QString& codigo, const QString& descricao, const QString& aliquota,
                                      const QString& valorUnitario, const QString& quantidade,
                                      const QString& acrescimo, const QString& desconto,
                                      const QString& indiceDepartamento, const QString& unidadeMedida)
{
    FiscalPrinterSim p;
    enter(p);
    auto price = decimalText(valorUnitario, 3);
    auto qty = decimalText(quantidade, 3);
    // A blank surcharge or discount counts as zero; price and quantity get no such default.
    auto plus = decimalText(acrescimo.trimmed().isEmpty() ? "0" : acrescimo, 2);
    auto minus = decimalText(desconto.trimmed().isEmpty() ? "0" : desconto, 2);
    bool ok = false;
    const int dept = indiceDepartamento.trimmed().isEmpty() ? 0 : indiceDepartamento.trimmed().toInt(&ok);
    // ok stays false when the department is blank, so blankness is tested again here: blank means
    // department 0, while a text that is not a number is refused.
    if (!price || !qty || !plus || !minus || (!indiceDepartamento.trimmed().isEmpty() && !ok))
        return answer(p, Result::BadParameter);
    // The simulator takes quantity before price and discount before surcharge, the reverse of this
    // function's own parameters. Swapping them would compile without complaint.
    return answer(p, p.sellItem(codigo.left(13), descricao.left(29), aliquota, *qty, *price, *minus, *plus, dept,
                                unidadeMedida.left(2)));
}

int Bematech_FI_ProgramaFormaPagamentoMFD(const QString& forma, const QString& vinculado)
{
    // The name is cut to 16 characters here, in the payment and in the linked receipt alike, so a
    // longer name still matches the form it was programmed under.
    return call([&](FiscalPrinterSim& p) { return p.programPaymentForm(forma.left(16), vinculado.trimmed() == u"1"); });
}

int Bematech_FI_CancelaItemAnterior()
{
    // Item 0 asks the simulator for the previous item.
    return call([](FiscalPrinterSim& p) { return p.cancelItem(0); });
}

int Bematech_FI_CancelaItemGenerico(const QString& numeroItem)
{
    bool ok = false;
    const int n = numeroItem.trimmed().toInt(&ok);
    // Zero is refused because cancelItem(0) has the meaning used by CancelaItemAnterior; a text of
    // zeros would otherwise cancel the previous item.
    return call([&](FiscalPrinterSim& p) { return ok && n > 0 ? p.cancelItem(n) : Result::BadParameter; });
}

int Bematech_FI_IniciaFechamentoCupom(const QString& acrescimoDesconto, const QString& tipo, const QString& valor)
{
    return call([&](FiscalPrinterSim& p) {
        const QString ad = acrescimoDesconto.trimmed().toUpper();
        const QString t = tipo.trimmed();
        if ((ad != "A" && ad != "D") || (t != "$" && t != "%")) return Result::BadParameter;
        auto v = decimalText(valor, 2);
        if (!v) return Result::BadParameter;
        Currency amount = *v;
        // The percentage has two implied decimals: "1000" is 10.00, so a subtotal of 50.00 gives
        // 50.00 * 10.00 / 100 = 5.00. Halves are rounded away from zero to whole cents.
        if (t == "%") amount = (p.couponSubtotal() * *v / Currency(100)).round(2, Rounding::HalfAwayFromZero);
        // startClosing takes the discount first and the surcharge second; the side not in use is
        // passed empty.
        return ad == "D" ? p.startClosing(amount, {}) : p.startClosing({}, amount);
    });
}

int Bematech_FI_SubTotal(QString& subTotal)
{
    FiscalPrinterSim p;
    enter(p);
    if (auto r = p.check(); r != Result::Ok) return answer(p, r);
    // A subtotal of 37.50 is answered as "00000000003750".
    fill(subTotal, cents(p.couponSubtotal(), 14));
    return status(6, 0, 0, 1);
}

int Bematech_FI_EfetuaFormaPagamento(const QString& forma, const QString& valor)
{
    return Bematech_FI_EfetuaFormaPagamentoDescricaoForma(forma, valor, QString());
}

int Bematech_FI_EfetuaFormaPagamentoDescricaoForma(const QString& forma, const QString& valor,
                                                   const QString& descricao)
{
    return call([&](FiscalPrinterSim& p) {
        auto v = decimalText(valor, 2);
        if (!v) return Result::BadParameter;
        return p.pay(forma.left(16), *v, descricao.left(80));
    });
}

int Bematech_FI_TerminaFechamentoCupom(const QString& mensagem)
{
    return call([&](FiscalPrinterSim& p) { return p.finishClosing(mensagem.left(384)); });
}

int Bematech_FI_CancelaCupom()
{
    return call([](FiscalPrinterSim& p) { return p.cancelCoupon(); });
}

int Bematech_FI_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor,
                                                  const QString& numeroCupom)
{
    return call([&](FiscalPrinterSim& p) {
        Currency v;
        // A blank value is passed on as a default amount, while a text that cannot be parsed is
        // refused. The coupon number has no such test: blank or not numeric becomes 0.
        if (!valor.trimmed().isEmpty()) {
            auto parsed = decimalText(valor, 2);
            if (!parsed) return Result::BadParameter;
            v = *parsed;
        }
        return p.openLinkedReceipt(forma.left(16), v, numeroCupom.trimmed().toInt());
    });
}

int Bematech_FI_UsaComprovanteNaoFiscalVinculado(const QString& texto)
{
    // Anything beyond 618 characters is dropped, so a longer receipt has to be sent in several
    // calls.
    return call([&](FiscalPrinterSim& p) { return p.printText(texto.left(618)); });
}

int Bematech_FI_FechaComprovanteNaoFiscalVinculado()
{
    return call([](FiscalPrinterSim& p) { return p.closeDocument(); });
}

int Bematech_FI_RelatorioGerencial(const QString& texto)
{
    return call([&](FiscalPrinterSim& p) {
        // Opens and prints in one call; if opening is refused, nothing is printed. The report is
        // not closed here, that is left to FechaRelatorioGerencial.
        if (auto r = p.openReport(); r != Result::Ok) return r;
        return p.printText(texto.left(618));
    });
}

int Bematech_FI_FechaRelatorioGerencial()
{
    return call([](FiscalPrinterSim& p) { return p.closeDocument(); });
}

int Bematech_FI_AbreRelatorioGerencialMFD(const QString& indice)
{
    (void)indice;
    // The index has no effect: whichever is given, the same report is opened.
    return call([](FiscalPrinterSim& p) { return p.openReport(); });
}

int Bematech_FI_UsaRelatorioGerencialMFD(const QString& texto)
{
    return call([&](FiscalPrinterSim& p) { return p.printText(texto.left(618)); });
}

int Bematech_FI_Sangria(const QString& valor)
{
    return call([&](FiscalPrinterSim& p) {
        auto v = decimalText(valor, 2);
        return v ? p.withdrawal(*v) : Result::BadParameter;
    });
}

int Bematech_FI_AcionaGaveta()
{
    return call([](FiscalPrinterSim& p) { return p.openDrawer(); });
}

int Bematech_FI_NumeroCupom(QString& numero)
{
    FiscalPrinterSim p;
    enter(p);
    if (auto r = p.check(); r != Result::Ok) return answer(p, r);
    fill(numero, digits(p.coo(), 6));
    return status(6, 0, 0, 1);
}

int Bematech_FI_DataHoraImpressora(QString& data, QString& hora)
{
    FiscalPrinterSim p;
    enter(p);
    if (auto r = p.check(); r != Result::Ok) return answer(p, r);
    // Read once, so that date and time belong to the same moment even around midnight.
    const QDateTime n = p.now();
    fill(data, n.toString("ddMMyy"));
    fill(hora, n.toString("hhmmss"));
    return status(6, 0, 0, 1);
}

int Bematech_FI_LeituraX()
{
    return call([](FiscalPrinterSim& p) { return p.readingX(); });
}

int Bematech_FI_ImprimeDepartamentos()
{
    return call([](FiscalPrinterSim& p) {
        const auto names = p.departments();
        const auto totals = p.departmentTotals();
        QStringList lines{"DEPARTAMENTOS"};
        // Names are indexed from 0 but totals are keyed from 1, hence i + 1. A department is
        // listed when it has a name or a total, so sales in an unnamed one still show.
        for (int i = 0; i < names.size(); ++i)
            if (!names[i].isEmpty() || totals.contains(i + 1))
                lines << QString("%1 %2 %3").arg(i + 1, 2, 10, QChar('0')).arg(names[i].leftJustified(10))
                             .arg(totals.value(i + 1).toBR(2));
        if (auto r = p.openReport(); r != Result::Ok) return r;
        if (auto r = p.printText(lines.join('\n')); r != Result::Ok) return r;
        return p.closeDocument();
    });
}

int Bematech_FI_ReducaoZ(const QString& data, const QString& hora)
{
    return call([&](FiscalPrinterSim& p) {
        // The clock is adjusted only when both texts are given; with either one blank, adjust
        // stays invalid and the reduction goes ahead without a clock change. An unreadable date or
        // time refuses the command before the reduction starts.
        QDateTime adjust;
        if (!data.trimmed().isEmpty() && !hora.trimmed().isEmpty()) {
            const QDate d = dateText(data);
            const QTime t = timeText(hora);
            if (!d.isValid() || !t.isValid()) return Result::BadParameter;
            adjust = QDateTime(d, t);
        }
        return p.reductionZ(adjust);
    });
}

// Neither enter() nor check() runs here and the status bytes are not touched, so the text is built
// without regard to the library or printer fault. With no reduction recorded, a default record is
// laid out, keeping the positions the same.
QString DadosUltimaReducaoTexto()
{
    FiscalPrinterSim p;
    const auto mem = p.fiscalMemory();
    const ZRecord z = mem.isEmpty() ? ZRecord{} : mem.last();
    const auto rates = p.taxRates();
    // Fields at the positions the system reads: GT 4-21, cancellations 23-36, discounts 38-51,
    // tax-rate table 53-116, the 16 tax totals 118-341, exempt 342-355, not levied 356-369,
    // substitution 370-383, COO 579-584, movement date 596-601, surcharges 603-616.
    QString t = "00,";
    // Positions count from 1: "00," fills 1-3, the 18 digits of the grand total 4-21 and the comma
    // 22. A field of another width would shift those after it.
    t += cents(z.grandTotal, 18) + "," + cents(z.cancellations, 14) + "," + cents(z.discounts, 14) + ",";
    // Slots without a programmed rate are written as "0000", so the table stays 16 * 4 = 64
    // characters wide. A rate of 17% is "1700".
    for (int i = 0; i < 16; ++i) t += i < rates.size() ? digits(rates[i].percentHundredths, 4) : QString("0000");
    t += ",";
    // The totals are keyed by two-digit index, "01" to "16"; one without an entry takes the
    // default amount and still fills its 14 digits.
    for (int i = 1; i <= 16; ++i) t += cents(z.taxTotals.value(digits(i, 2)), 14);
    t += cents(z.taxTotals.value("I"), 14) + cents(z.taxTotals.value("N"), 14) + cents(z.taxTotals.value("F"), 14);
    t += ",";                                           // 384
    t += cents(z.grossSales, 14) + ",";                 // 385-398
    t += digits(z.crz, 4) + "," + digits(z.cro, 4) + ",";   // 400-403, 405-408
    // The fields so far end at 409; zeros fill up to 578 so that the COO starts at 579.
    // leftJustified only pads here, it does not cut a longer text.
    t = t.leftJustified(578, '0');
    t += digits(z.coo, 6) + ",";                        // 579-584
    t += digits(z.crz, 4) + ",";                        // 586-589
    t += QString("0000") + ",";                         // 591-594
    t += (z.movementDate.isValid() ? z.movementDate.toString("ddMMyy") : QString("000000")) + ",";  // 596-601
    t += cents(z.surcharges, 14) + ",";                 // 603-616
    // The last comma is at 617; fourteen more zeros bring the text to its fixed length.
    t = t.leftJustified(631, '0');
    return t;
}

int Bematech_FI_DadosUltimaReducao(QString& dados)
{
    FiscalPrinterSim p;
    enter(p);
    if (auto r = p.check(); r != Result::Ok) return answer(p, r);
    fill(dados, DadosUltimaReducaoTexto());
    return status(6, 0, 0, 1);
}

int Bematech_FI_ProgramaHorarioVerao()
{
    // Works as a switch: a second call turns daylight saving back off, so a caller who wants a
    // certain state should look at FlagsFiscais first.
    return call([](FiscalPrinterSim& p) { return p.setDaylightSaving(!p.daylightSaving()); });
}

int Bematech_FI_NomeiaDepartamento(int indice, const QString& departamento)
{
    // Ten characters is also the column width ImprimeDepartamentos pads the names to.
    return call([&](FiscalPrinterSim& p) { return p.nameDepartment(indice, departamento.left(10)); });
}

int Bematech_FI_LeituraMemoriaFiscalData(const QString& dataInicial, const QString& dataFinal)
{
    return call([&](FiscalPrinterSim& p) { return p.fiscalMemoryReport(dateText(dataInicial), dateText(dataFinal)); });
}

int Bematech_FI_ProgramaCaracterAutenticacao(const QString& parametros)
{
    (void)parametros;
    // Nothing is programmed; the answer only tells whether the printer is ready.
    return call([](FiscalPrinterSim& p) { return p.check(); });
}

int Bematech_FI_Autenticacao()
{
    return call([](FiscalPrinterSim& p) { return p.authenticate(); });
}

int Bematech_FI_GeraRegistrosCAT52MFDEx(const QString& arquivoOrigem, const QString& data, QString& arquivoDestino)
{
    (void)arquivoOrigem;   // the detail memory is read from the printer itself
    FiscalPrinterSim p;
    enter(p);
    if (auto r = p.check(); r != Result::Ok) return answer(p, r);
    const QDate day = dateText(data);
    if (!day.isValid()) return status(6, 0, ST2_TipoParametroInvalido, -2);
    // The buffer is both input and output: the wanted path, blanks trimmed, goes in and the path
    // really used comes out. It is rewritten only after the file has been written.
    QString target = arquivoDestino.trimmed();
    // The folder constant ends in a backslash, so the file name can be appended directly.
    if (target.isEmpty()) target = QString::fromLatin1(kPastaCat52) + p.cat52FileName(day);
    if (!p.writeAtoCotepe1704(day, target)) return status(6, 0, ST2_ComandoNaoExecutado, -8);
    fill(arquivoDestino, target);
    return status(6, 0, 0, 1);
}

int Bematech_FI_NumeroSerieMFD(QString& numeroSerie)
{
    FiscalPrinterSim p;
    enter(p);
    if (auto r = p.check(); r != Result::Ok) return answer(p, r);
    // Padding and then cutting gives exactly 20 characters whatever the length of the serial
    // number; the terminator is the 21st.
    fill(numeroSerie, p.serialNumber().leftJustified(20).left(20) + QChar(0));
    return status(6, 0, 0, 1);
}

int Bematech_FI_MarcaModeloTipoImpressoraMFD(QString& marca, QString& modelo, QString& tipo)
{
    FiscalPrinterSim p;
    enter(p);
    if (auto r = p.check(); r != Result::Ok) return answer(p, r);
    // Make, model and type come back as 15, 20 and 7 characters, padded with blanks and without a
    // terminator, so the caller has to trim them.
    fill(marca, p.make().leftJustified(15).left(15));
    fill(modelo, p.model().leftJustified(20).left(20));
    fill(tipo, p.type().leftJustified(7).left(7));
    return status(6, 0, 0, 1);
}

int Bematech_FI_NumeroOperacoesNaoFiscais(QString& numero)
{
    FiscalPrinterSim p;
    enter(p);
    if (auto r = p.check(); r != Result::Ok) return answer(p, r);
    fill(numero, digits(p.gnf(), 6));
    return status(6, 0, 0, 1);
}

int Bematech_FI_ValorPagoUltimoCupom(QString& valor)
{
    FiscalPrinterSim p;
    enter(p);
    if (auto r = p.check(); r != Result::Ok) return answer(p, r);
    fill(valor, cents(p.lastCouponPaid(), 14));
    return status(6, 0, 0, 1);
}

int Bematech_FI_UltimoItemVendido(QString& numero)
{
    FiscalPrinterSim p;
    enter(p);
    if (auto r = p.check(); r != Result::Ok) return answer(p, r);
    fill(numero, digits(p.itemCount(), 4));
    return status(6, 0, 0, 1);
}

int Bematech_FI_Descontos(QString& valor)
{
    FiscalPrinterSim p;
    enter(p);
    if (auto r = p.check(); r != Result::Ok) return answer(p, r);
    fill(valor, cents(p.discounts(), 14));
    return status(6, 0, 0, 1);
}

int Bematech_FI_ProgramaIdAplicativoMFD(const QString& id)
{
    (void)id;
    // The identifier is not stored; like ProgramaCaracterAutenticacao, this only reports the state
    // of the printer.
    return call([](FiscalPrinterSim& p) { return p.check(); });
}

}  // namespace kvt::devices::bematech
