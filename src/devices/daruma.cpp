/*
 * Carries out each Daruma command on a FiscalPrinterSim built for that one call, and turns its
 * Result into the 1, 0 or -1 that the caller gets. Commands go through call, queries through
 * reading, and both end in answer, which also records the extended error in gErro. That error is
 * the only thing this code itself keeps between calls, and the two status functions read it back
 * through lastStatus without resetting it. A coupon is opened, sold into, put into closing, paid
 * and finished by separate calls in that order.
 */
#include "devices/daruma.h"

#include "devices/fiscal_printer_sim.h"
#include "devices/sim_text.h"

namespace kvt::devices::daruma {

using namespace kvt::devices::simtext;

namespace {

// Overwritten by each command or query that reaches answer, success included, so the reason for a
// refusal must be fetched before the next one is sent.
int gErro = 0;   // extended error of the last command

// Runs before the printer is used. It throws instead of returning a code, so a missing library
// leaves gErro and the output arguments as they were.
void enter(FiscalPrinterSim& p, const char* library)
{
    if (p.fault() == Fault::LibraryMissing) throw LibraryMissing(QString::fromLatin1(library));
}

// Sets gErro and the return value together, so the two agree. Results without a case of their own,
// such as WrongState or PaymentNotProgrammed, share error 5 and return -1. Only Off gives 0.
int answer(Result r)
{
    switch (r) {
    case Result::Ok: gErro = 0; return 1;
    case Result::Off: gErro = 1; return 0;
    case Result::OutOfPaper: gErro = 2; return -1;
    case Result::ZPending: gErro = 88; return -1;
    case Result::DayClosed: gErro = 89; return -1;
    case Result::TaxNotProgrammed: gErro = 4; return -1;
    case Result::BadParameter: gErro = 3; return -1;
    case Result::MemoryFault: gErro = ErroMemoriaFiscal; return -1;
    case Result::WriteError: gErro = ErroGravacao; return -1;
    default: gErro = 5; return -1;
    }
}

// Runs a command whose lambda returns a Result. There is no check beforehand, so a printer fault
// shows only if the lambda's own printer call reports it. The library name serves just for the
// exception.
template <typename F>
int call(F&& f, const char* library = "Daruma32.dll")
{
    FiscalPrinterSim p;
    enter(p, library);
    return answer(f(p));
}

// Runs a query whose lambda returns nothing. Because the check comes first, a printer in error
// leaves the caller's output strings untouched; a successful query resets gErro to 0.
template <typename F>
int reading(F&& f, const char* library = "Daruma32.dll")
{
    FiscalPrinterSim p;
    enter(p, library);
    if (auto r = p.check(); r != Result::Ok) return answer(r);
    f(p);
    return answer(Result::Ok);
}

// True from the opening of the coupon through its payment until it is finished. A report, a linked
// receipt or a non-fiscal document does not count as a coupon.
bool couponOpen(FiscalPrinterSim& p)
{
    const DocState s = p.state();
    return s == DocState::CouponOpen || s == DocState::Totalling || s == DocState::Paying || s == DocState::Closing;
}

}  // namespace

int Daruma_FI_VerificaImpressoraLigada() { return call([](FiscalPrinterSim& p) { return p.check(); }); }
int Daruma_FI_VerificaTruncamento(QString& flag)
{
    return reading([&](FiscalPrinterSim& p) { fill(flag, p.truncation() ? "1" : "0"); });
}
int Daruma_FI_StatusCupomFiscal(QString& status)
{
    return reading([&](FiscalPrinterSim& p) { fill(status, couponOpen(p) ? "1" : "0"); });
}
int Daruma_FI_SaldoAPagar(QString& saldo)
{
    return reading([&](FiscalPrinterSim& p) {
        // A subtotal of 25.00 with 10.00 paid leaves 15.00. Paying 30.00 would give -5.00, which
        // is reported as zero, since the field holds digits and no sign.
        const Currency left = p.couponSubtotal() - p.couponPaid();
        fill(saldo, cents(left > Currency() ? left : Currency(), 14));
    });
}
namespace {
// The status of the last command; a printer in error still tells it.
template <typename F>
int lastStatus(F&& f)
{
    FiscalPrinterSim p;
    enter(p, "Daruma32.dll");
    const Result r = p.check();
    // With the printer off, f is not run and the outputs keep their values. Any other fault
    // replaces gErro before f reads it, yet the function still returns 1. When the check is Ok,
    // gErro is left alone, so f sees the previous command's error.
    if (r == Result::Off) return answer(r);
    if (r != Result::Ok) answer(r);
    f();
    return 1;
}
}  // namespace
int Daruma_FI_RetornoImpressora(int& ack, int& st1, int& st2)
{
    return lastStatus([&] {
        // Three patterns come out: 6, 0, 0 without error; 21, 128, 0 when gErro is 2 (out of
        // paper); 21, 0, 1 for any other error.
        ack = gErro == 0 ? 6 : 21;
        st1 = gErro == 2 ? 128 : 0;
        st2 = gErro == 0 || gErro == 2 ? 0 : 1;
    });
}
int Daruma_FI_RetornaErroExtendido(QString& erro)
{
    // Kept because lastStatus overwrites gErro with 1 when the printer is off. If the last command
    // left 88, this call returns 0 and puts 88 back, so it can still be read once the printer
    // answers again.
    const int e = gErro;
    const int r = lastStatus([&] { fill(erro, digits(gErro, 3)); });
    if (r == 0) gErro = e;
    return r;
}
int Daruma_FI_VerificaZPendente(QString& status)
{
    return reading([&](FiscalPrinterSim& p) { fill(status, p.zPending() ? "1" : "0"); });
}
int Daruma_FI_AbreCupom(const QString& cpfCnpj)
{
    return call([&](FiscalPrinterSim& p) { return p.openCoupon(cpfCnpj); });
}
int Daruma_FI_VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                        const QString& tipoQuantidade, const QString& quantidade, int casasDecimais,
                        const QString& valorUnitario, const QString& tipoDesconto, const QString& desconto)
{
    return call([&](FiscalPrinterSim& p) {
        const QString tipo = tipoQuantidade.trimmed().toUpper();
        // Anything but "I" counts as a fraction, an empty type included.
        const bool fracao = tipo != u"I";
        // "I", "F" and an empty type name no unit, so the item prints as "UN". Any other type is
        // itself the unit, cut to two letters: "LTS" becomes "LT".
        const QString unidade = tipo.isEmpty() || tipo == u"I" || tipo == u"F" ? QStringLiteral("UN") : tipo.left(2);
        // The number of decimal places is held between 0 and 3, and a whole quantity takes 0
        // whatever casasDecimais says.
        auto qty = decimalText(quantidade, fracao ? qBound(0, casasDecimais, 3) : 0);
        auto price = decimalText(valorUnitario, 2);
        auto disc = decimalText(desconto.trimmed().isEmpty() ? "0" : desconto, 2);
        if (!qty || !price || !disc) return Result::BadParameter;
        // An amount is used as given, but a percentage is taken from the line total already
        // rounded to cents. For 1.5 at 3.33 the product 4.995 becomes 5.00, and a rate of 10 gives
        // a discount of 0.50.
        Currency d = *disc;
        if (tipoDesconto.trimmed() == "%")
            d = ((*qty * *price).round(2, Rounding::HalfAwayFromZero) * *disc / Currency(100)).round(2, Rounding::HalfAwayFromZero);
        return p.sellItem(codigo, descricao, aliquota, *qty, *price, d, {}, 0, unidade);
    });
}
int Daruma_FI_CancelaItemAnterior() { return call([](FiscalPrinterSim& p) { return p.cancelItem(0); }); }
int Daruma_FI_IniciaFechamentoCupom(const QString& acrescimoDesconto, const QString& tipo, const QString& valor)
{
    return call([&](FiscalPrinterSim& p) {
        auto v = decimalText(valor, 2);
        const QString ad = acrescimoDesconto.trimmed().toUpper();
        if (!v || (ad != "A" && ad != "D")) return Result::BadParameter;
        Currency amount = *v;
        // A percentage applies to the subtotal at this moment: 5 on 80.00 gives 4.00. The amount
        // then goes first to startClosing as a discount or second as a surcharge.
        if (tipo.trimmed() == "%") amount = (p.couponSubtotal() * *v / Currency(100)).round(2, Rounding::HalfAwayFromZero);
        return ad == "D" ? p.startClosing(amount, {}) : p.startClosing({}, amount);
    });
}
int Daruma_FI_EfetuaFormaPagamentoDescricaoForma(const QString& forma, const QString& valor, const QString& descricao)
{
    return call([&](FiscalPrinterSim& p) {
        auto v = decimalText(valor, 2);
        return v ? p.pay(forma, *v, descricao) : Result::BadParameter;
    });
}
int Daruma_FI_TerminaFechamentoCupom(const QString& mensagem)
{
    return call([&](FiscalPrinterSim& p) { return p.finishClosing(mensagem); });
}
int Daruma_FI_CancelaCupom() { return call([](FiscalPrinterSim& p) { return p.cancelCoupon(); }); }
int Daruma_FI_NumeroCupom(QString& numero)
{
    // The coupon open, or the number the next coupon takes (the screens use it as it comes).
    return reading([&](FiscalPrinterSim& p) { fill(numero, digits(couponOpen(p) ? p.coo() : p.coo() + 1, 6)); });
}
int Daruma_FI_UltimoItemVendido(QString& numero)
{
    return reading([&](FiscalPrinterSim& p) { fill(numero, digits(p.itemCount(), 4)); });
}
int Daruma_FI_DataHoraImpressora(QString& data, QString& hora)
{
    return reading([&](FiscalPrinterSim& p) {
        // Read once, so that date and time belong to the same instant even around midnight.
        const QDateTime n = p.now();
        fill(data, n.toString("ddMMyy"));
        fill(hora, n.toString("hhmmss"));
    });
}
int Daruma_FI_LeituraX() { return call([](FiscalPrinterSim& p) { return p.readingX(); }); }
int Daruma_FI_ReducaoZAjustaDataHora(const QString& data, const QString& hora)
{
    return call([&](FiscalPrinterSim& p) {
        // Stays a null QDateTime unless both texts are filled in; a date without a time, or the
        // reverse, asks for no adjustment.
        QDateTime adjust;
        if (!data.trimmed().isEmpty() && !hora.trimmed().isEmpty()) adjust = QDateTime(dateText(data), timeText(hora));
        return p.reductionZ(adjust);
    });
}
int Daruma_FI_ProgramaFormasPagamento(const QString& formas)
{
    return call([&](FiscalPrinterSim& p) {
        // Stops at the first form refused, without undoing those programmed before it. Empty parts
        // are skipped, so "A;;B" programs two forms and an empty list succeeds with none.
        for (const QString& f : formas.split(';', Qt::SkipEmptyParts))
            if (auto r = p.programPaymentForm(f, true); r != Result::Ok) return r;
        return Result::Ok;
    });
}
int Daruma_FI_AbreRelatorioGerencial() { return call([](FiscalPrinterSim& p) { return p.openReport(); }); }
int Daruma_FI_RelatorioGerencial(const QString& texto)
{
    return call([&](FiscalPrinterSim& p) {
        // Asked before every text, even if a report was opened earlier, and a refusal here means
        // that nothing is printed.
        if (auto r = p.openReport(); r != Result::Ok) return r;
        return p.printText(texto);
    });
}
int Daruma_FI_FechaRelatorioGerencial() { return call([](FiscalPrinterSim& p) { return p.closeDocument(); }); }
int Daruma_TEF_FechaRelatorio() { return Daruma_FI_FechaRelatorioGerencial(); }

int eBuscarPortaVelocidade_ECF_Daruma()
{
    return call([](FiscalPrinterSim& p) { return p.check(); }, "DarumaFrameWork.dll");
}
int rVerificarReducaoZ_ECF_Daruma(QString& status)
{
    return reading([&](FiscalPrinterSim& p) { fill(status, p.zPending() ? "1" : "0"); }, "DarumaFrameWork.dll");
}
int iCFAbrir_ECF_Daruma(const QString& cpfCnpj, const QString& nome, const QString& endereco)
{
    return call([&](FiscalPrinterSim& p) { return p.openCoupon(cpfCnpj, nome, endereco); }, "DarumaFrameWork.dll");
}
int eDefinirProduto_Daruma(const QString& produto)
{
    // Only an empty product is refused. The printer is not consulted, so this returns 1 and clears
    // gErro even with the printer off.
    return call([&](FiscalPrinterSim&) { return produto.isEmpty() ? Result::BadParameter : Result::Ok; },
                "DarumaFrameWork.dll");
}
int regAlterarValor_Daruma(const QString& chave, const QString& valor)
{
    (void)valor;
    // Nothing is stored: valor is ignored, and any key that is not empty is accepted.
    return call([&](FiscalPrinterSim&) { return chave.isEmpty() ? Result::BadParameter : Result::Ok; },
                "DarumaFrameWork.dll");
}

}  // namespace kvt::devices::daruma
