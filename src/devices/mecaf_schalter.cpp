/*
 * Puts the calls of two printer libraries, mecaf and schalter, onto the same simulated printer. A
 * library call opens the printer afresh, turns its text arguments into amounts or dates, runs a
 * command and maps the Result to that library's own number. The printer's state therefore outlives
 * the call in the simulator's file, while three things stay in this process: the mecaf reply
 * waiting for ObtemRetorno, the count of simulated pending replies, and the schalter closing lines
 * that ecfImpLinha gathers for ecfFimTrans.
 */
#include "devices/mecaf_schalter.h"

#include "devices/fiscal_printer_sim.h"
#include "devices/sim_text.h"

namespace kvt::devices {

using namespace simtext;

namespace {

// Throws instead of answering a code, before any command runs, so a caller of either library has
// to expect an exception as well as a number.
FiscalPrinterSim open(const char* library)
{
    FiscalPrinterSim p;
    if (p.fault() == Fault::LibraryMissing) throw LibraryMissing(QString::fromLatin1(library));
    return p;
}

// A coupon counts as open from its opening until its closing is finished, through totalling and
// payment; linked receipts, reports and other non-fiscal documents do not count.
bool couponOpen(FiscalPrinterSim& p)
{
    const DocState s = p.state();
    return s == DocState::CouponOpen || s == DocState::Totalling || s == DocState::Paying || s == DocState::Closing;
}

QString gMecafReply;

// Refusals without a code of their own, such as WrongState, ZPending or BadParameter, all come out
// as -2, so the caller cannot tell them apart.
int mecafCode(Result r)
{
    switch (r) {
    case Result::Ok: return 0;
    case Result::Off: return -1;
    case Result::OutOfPaper: return -92;
    case Result::MemoryFault: return mecaf::ErroMemoriaFiscal;
    case Result::WriteError: return mecaf::ErroGravacao;
    default: return -2;
    }
}

// As in mecafCode, the remaining refusals share one number, here 3.
int schalterCode(Result r)
{
    switch (r) {
    case Result::Ok: return 0;
    case Result::Off: return 1;
    case Result::OutOfPaper: return 2;
    case Result::MemoryFault: return schalter::ErroMemoriaFiscal;
    case Result::WriteError: return schalter::ErroGravacao;
    default: return 3;
    }
}

// Text that decimalText cannot read becomes zero and the command still goes to the printer. The
// overloads that call decimalText themselves refuse such text instead.
Currency commaValue(const QString& t, int decimals) { return decimalText(t, decimals).value_or(Currency()); }

}  // namespace

namespace mecaf {

int OpenCif()
{
    auto p = open("ECF32M.DLL");
    if (auto r = p.check(); r != Result::Ok) return mecafCode(r);
    // The paper fault is asked for separately, since check() only tells whether the printer
    // answers and the fault concerns printing commands.
    return p.fault() == Fault::OutOfPaper ? -92 : 0;
}
// Opened only so that a missing library still raises its error; no command is sent.
int CloseCif() { open("ECF32M.DLL"); return 0; }

// Answers 40 characters of "0" and "1", five groups of eight. The text is left alone when the
// printer does not answer.
int TransStatus(int, QString& status)
{
    auto p = open("ECF32M.DLL");
    if (auto r = p.check(); r != Result::Ok) return mecafCode(r);
    bool bits[40] = {};
    const DocState doc = p.state();
    bits[0] = doc == DocState::Totalling || doc == DocState::Paying || doc == DocState::Closing;
    bits[1] = couponOpen(p);
    bits[5] = p.zPending();
    bits[7] = couponOpen(p) || p.lastCouponCancellable();
    QString t;
    // Each group is written from its highest bit down, so bits[7] comes first and bits[0] eighth.
    // A coupon just opened, with no Z pending, sets bits 1 and 7 and begins "10000010"; once it is
    // totalling the group reads "10000011".
    for (int g = 0; g < 5; ++g)
        for (int k = 7; k >= 0; --k) t += bits[g * 8 + k] ? '1' : '0';
    fill(status, t);
    return 0;
}

namespace {
int gRetornosPendentes = 0;
}

void SimulaRetornoPendente(int vezes) { gRetornosPendentes = vezes; }

int ObtemRetorno(QString& retorno)
{
    open("ECF32M.DLL");
    // Each simulated wait uses up one count and leaves both the caller's text and the stored reply
    // as they are, so the caller can ask again. With a count of 2, the third call delivers the
    // reply. Delivery does not clear it either: a further call gives the same text.
    if (gRetornosPendentes > 0) {
        --gRetornosPendentes;
        return -97;
    }
    fill(retorno, gMecafReply);
    return 0;
}

int AbreCupomFiscal() { auto p = open("ECF32M.DLL"); return mecafCode(p.openCoupon({})); }
int VendaItem(const QString& codigo, const QString& descricao, const QString& quantidade, const QString& precoUnitario,
              const QString& aliquota)
{
    auto p = open("ECF32M.DLL");
    return mecafCode(p.sellItem(codigo, descricao, aliquota, commaValue(quantidade, 3), commaValue(precoUnitario, 2), {}, {},
                                0, "UN"));
}
int VendaItem(int, const QString& quantidade, const QString& precoUnitario, const QString& aliquota, int,
              const QString& desconto, const QString& unidade, const QString& codigo, int, const QString& descricao,
              const QString&)
{
    auto p = open("ECF32M.DLL");
    const QString a = aliquota.trimmed().toUpper();
    // A leading T is dropped and the rest kept, so "T01" becomes "01"; any other code is cut to
    // its first letter, so "FF" becomes "F".
    const QString taxa = a.startsWith(u'T') ? a.mid(1) : a.left(1);
    const auto q = decimalText(quantidade, 3), v = decimalText(precoUnitario, 2), d = decimalText(desconto, 2);
    // Unreadable numbers, the discount included, are refused before the printer is asked, with the
    // same -2 as a refused command.
    if (!q || !v || !d) return -2;
    return mecafCode(p.sellItem(codigo, descricao, taxa, *q, *v, *d, {}, 0, unidade));
}
int CancelamentoItem(int item) { auto p = open("ECF32M.DLL"); return mecafCode(p.cancelItem(item)); }
int TotalizarCupom(const QString& descontoAcrescimo, const QString& valor)
{
    auto p = open("ECF32M.DLL");
    const Currency v = commaValue(valor, 2);
    // Only "A", in either case, makes the value a surcharge; any other text makes it a discount.
    return mecafCode(descontoAcrescimo.trimmed().toUpper() == "A" ? p.startClosing({}, v) : p.startClosing(v, {}));
}
int Pagamento(const QString& forma, const QString& valor)
{
    auto p = open("ECF32M.DLL");
    return mecafCode(p.pay(forma, commaValue(valor, 2)));
}
int FechaCupomFiscal(const QString& mensagem) { auto p = open("ECF32M.DLL"); return mecafCode(p.finishClosing(mensagem)); }
int CancelaCupomFiscal() { auto p = open("ECF32M.DLL"); return mecafCode(p.cancelCoupon()); }
int TotalizarCupom(int tipo, int, const QString& valor, const QString&)
{
    auto p = open("ECF32M.DLL");
    const auto v = decimalText(valor, 2);
    // The value must be readable even for a type that ignores it, the ones other than 'Z'
    // (discount) and '@' (surcharge).
    if (!v) return -2;
    if (tipo == 'Z') return mecafCode(p.startClosing(*v, {}));
    if (tipo == '@') return mecafCode(p.startClosing({}, *v));
    return mecafCode(p.startClosing({}, {}));
}
int Pagamento(const QString& codigo, const QString& valor, int)
{
    auto p = open("ECF32M.DLL");
    const auto forms = p.paymentForms();
    // Codes count from 1, so "02" picks index 1. Text that is not a number reads as 0 and gives
    // -1, which the range test refuses.
    const int i = codigo.trimmed().toInt() - 1;
    const auto v = decimalText(valor, 2);
    if (i < 0 || i >= forms.size() || !v) return -2;
    return mecafCode(p.pay(forms[i].name, *v));
}
int FechaCupomFiscal(const QString& cabecalho, const QString& mensagem)
{
    auto p = open("ECF32M.DLL");
    // What follows the first character of the header is the number of message characters to keep:
    // "048" there keeps 48. If it is not a number the length is 0 and no message is printed.
    const int tamanho = cabecalho.mid(1).toInt();
    return mecafCode(p.finishClosing(mensagem.left(tamanho)));
}
// Answers only whether the reading worked; the 23 characters wait in gMecafReply for ObtemRetorno.
// A refusal keeps the earlier reply.
int TransTotCont()
{
    auto p = open("ECF32M.DLL");
    if (auto r = p.check(); r != Result::Ok) return mecafCode(r);
    // The counters: Z (4), restarts (3), non-fiscal documents (4), the COO (6), fiscal coupons (6).
    gMecafReply = digits(p.crz(), 4) + digits(p.cro(), 3) + digits(p.gnf(), 4) + digits(p.coo(), 6) + digits(p.ccf(), 6);
    return 0;
}
// Shares the single reply with TransTotCont, so one reading must be fetched before the next is
// asked for.
int TransDataHora()
{
    auto p = open("ECF32M.DLL");
    if (auto r = p.check(); r != Result::Ok) return mecafCode(r);
    // "DATA " and the date as dd/mm/yy, a blank, and the time as hh:mm:ss.
    gMecafReply = QStringLiteral("DATA ") + p.now().toString("dd/MM/yy hh:mm:ss");
    return 0;
}
int LeituraX() { auto p = open("ECF32M.DLL"); return mecafCode(p.readingX()); }
int ReducaoZ(int) { auto p = open("ECF32M.DLL"); return mecafCode(p.reductionZ()); }
// Flips the current setting, so a second call undoes the first.
int ProgramaHorarioVerao() { auto p = open("ECF32M.DLL"); return mecafCode(p.setDaylightSaving(!p.daylightSaving())); }
int ProgramaLegenda(const QString& legenda) { auto p = open("ECF32M.DLL"); return mecafCode(p.programPaymentForm(legenda, false)); }
int LeMemFiscalData(const QString& dataInicial, const QString& dataFinal, int)
{
    auto p = open("ECF32M.DLL");
    return mecafCode(p.fiscalMemoryReport(dateText(dataInicial), dateText(dataFinal)));
}

}  // namespace mecaf

namespace schalter {

int ecfParamStatusImp(QString& texto1, QString& texto2, QString& texto3)
{
    auto p = open("dll32phi.dll");
    if (auto r = p.check(); r != Result::Ok) return schalterCode(r);
    // Stays a null character when the printer is idle with no Z pending, the day not closed and no
    // documents since the last Z.
    QChar state(0);
    switch (p.state()) {
    case DocState::CouponOpen: state = p.itemCount() > 0 ? 'A' : 'Z'; break;
    case DocState::Totalling:
    case DocState::Paying:
    case DocState::Closing: state = '{'; break;
    case DocState::Report:
    case DocState::LinkedReceipt:
    case DocState::NonFiscal: state = 'z'; break;
    case DocState::Idle:
        // The order decides when several hold: a pending Z hides a closed day, and a closed day
        // hides documents since the Z.
        if (p.zPending()) state = 'q';
        else if (p.dayClosed()) state = 's';
        else if (p.documentsSinceZ()) state = 'd';
        break;
    }
    fill(texto1, "0");
    fill(texto2, QString(state));
    fill(texto3, "0");
    return 0;
}

int ecfParamStatusCup(QString& numeroEcf, QString& tipoDocumento, QString& numeroCupom, QString& data, QString& hora,
                      QString& texto6, QString& texto7)
{
    auto p = open("dll32phi.dll");
    if (auto r = p.check(); r != Result::Ok) return schalterCode(r);
    fill(numeroEcf, "001");
    fill(tipoDocumento, couponOpen(p) ? "1" : "0");
    // The coupon's number: the open one's, or the one the next coupon takes.
    fill(numeroCupom, digits(couponOpen(p) ? p.coo() : p.coo() + 1, 6));
    fill(data, p.now().toString("dd/MM/yy"));
    fill(hora, p.now().toString("hhmmss"));
    // The open coupon's subtotal and the payment taken so far, in cents.
    const bool aberto = couponOpen(p);
    // Outside a coupon both amounts are sent as zero without asking the printer, whose lastCoupon
    // readings are separate.
    fill(texto6, cents(aberto ? p.couponSubtotal() : Currency(), 14));
    fill(texto7, cents(aberto ? p.couponPaid() : Currency(), 14));
    return 0;
}

int ecfImpCab(int) { auto p = open("dll32phi.dll"); return schalterCode(p.openCoupon({})); }
int ecfVendaItem3d(const QString& codigo, const QString& descricao, const QString& quantidade, const QString& preco,
                   const QString& aliquota)
{
    auto p = open("dll32phi.dll");
    return schalterCode(p.sellItem(codigo, descricao, aliquota, commaValue(quantidade, 3), commaValue(preco, 2), {}, {}, 0, "UN"));
}
int ecfVendaItem3d(const QString& codigo, const QString& descricao, const QString& quantidade, const QString& preco,
                   const QString& aliquota, const QString& unidade, const QString& casas)
{
    auto p = open("dll32phi.dll");
    // The caller says how many decimals the price has; text that is not a number counts as 0
    // decimals.
    const auto q = decimalText(quantidade, 3), v = decimalText(preco, casas.trimmed().toInt());
    if (!q || !v) return 3;
    return schalterCode(p.sellItem(codigo, descricao, aliquota, *q, *v, {}, {}, 0, unidade));
}
int ecfPagamento(int, const QString& codigo, const QString& valor, int)
{
    auto p = open("dll32phi.dll");
    // This library has no separate totalling call here, so the first payment starts the closing
    // without discount or surcharge. Later payments find the coupon past CouponOpen and skip this.
    if (p.state() == DocState::CouponOpen)
        if (auto r = p.startClosing({}, {}); r != Result::Ok) return schalterCode(r);
    const auto forms = p.paymentForms();
    const int i = codigo.trimmed().toInt() - 1;
    if (i < 0 || i >= forms.size()) return 3;
    return schalterCode(p.pay(forms[i].name, commaValue(valor, 2)));
}
// The lines printed during a coupon's closing, set under its payment when the transaction ends.
QStringList gLinhasFechamento;

int ecfImpLinha(const QString& texto)
{
    auto p = open("dll32phi.dll");
    const Result r = p.check();
    if (r != Result::Ok) return schalterCode(r);
    // A null text is refused, while an empty one is accepted and becomes a blank line in the
    // message.
    if (texto.isNull()) return 3;
    // Outside payment and closing the line is accepted with 0 but not kept.
    if (p.state() == DocState::Paying || p.state() == DocState::Closing) gLinhasFechamento << texto;
    return 0;
}
// Only checks that the printer answers: nothing is fed and no blank line joins the closing
// message.
int ecfLineFeed(int) { auto p = open("dll32phi.dll"); return schalterCode(p.check()); }
int ecfLineFeed(int, int linhas) { return ecfLineFeed(linhas); }
int ecfFimTrans(QString&)
{
    auto p = open("dll32phi.dll");
    const QString linhas = gLinhasFechamento.join(u'\n');
    // Cleared before the closing is tried, so the next coupon does not inherit these lines; a
    // repeated call after a refusal sends an empty message.
    gLinhasFechamento.clear();
    return schalterCode(p.finishClosing(linhas));
}
int ecfCancDoc(QString&) { auto p = open("dll32phi.dll"); return schalterCode(p.cancelCoupon()); }
int ecfLeituraX(const QString&) { auto p = open("dll32phi.dll"); return schalterCode(p.readingX()); }
int ecfReducaoZ(const QString&) { auto p = open("dll32phi.dll"); return schalterCode(p.reductionZ()); }
// The text is ignored; like ProgramaHorarioVerao, the call flips daylight saving.
int ecfAcertaData(const QString&) { auto p = open("dll32phi.dll"); return schalterCode(p.setDaylightSaving(!p.daylightSaving())); }
int ecfLeitMemFisc(int, const QString& dataInicial, const QString& dataFinal, int, int, const QString&)
{
    auto p = open("dll32phi.dll");
    return schalterCode(p.fiscalMemoryReport(dateText(dataInicial), dateText(dataFinal)));
}
int ecfAutentica(const QString&)
{
    auto p = open("dll32phi.dll");
    // Tested first because this call has its own number for missing paper, 127, where schalterCode
    // would give 2.
    if (p.fault() == Fault::OutOfPaper) return 127;
    return schalterCode(p.authenticate());
}

}  // namespace schalter

}  // namespace kvt::devices
