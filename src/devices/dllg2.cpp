/*
 * Imitates a driver that is fed by named parameters and then told to execute a named command. The
 * parameters gather in gDriver, run picks the printer action by the command's name, and the error
 * code and value text stay in gDriver until they are fetched. Reading a register takes two steps,
 * since DLLG2_Registrador must first note which register the following read command is meant for.
 * Parameters outlive a command, so a caller clears them before filling in the next one. The Ato
 * COTEPE generator works apart from this and writes its files straight from the printer.
 */
#include "devices/dllg2.h"

#include "devices/fiscal_printer_sim.h"
#include "devices/sim_text.h"

#include "platform/paths.h"

#include <QFile>
#include <QMap>

namespace kvt::devices::dllg2 {

using namespace kvt::devices::simtext;

namespace {

// One instance serves all callers: the exported functions ignore their handle, so two started
// drivers would share parameters, error and value.
struct Driver {
    // Keys are held in upper case, which makes parameter names insensitive to case.
    QMap<QString, QString> params;
    int error = 0;
    QString value;
    // Set by DLLG2_Registrador and not cleared by a command or a driver start, so repeating a read
    // command reads the same register again.
    QString pendingRegister;
    // Only stored and handed back; no log is written here.
    QString logFile = QStringLiteral("C:\\DLLG2.log");
};
Driver gDriver;
// 0 means nothing is simulated. Another value is used up by the next "EmiteReducaoZ".
int gCodigoReducaoZ = 0;
QString gErroInesperado;
int gAbertos = 0;
// Free text printed once a coupon is paid, set at its end under the payment lines.
QString gTextoRodape;

// Results without a case, Off among them, become ErroRecusado, so a failure is never reported as
// 0.
int codeOf(Result r)
{
    switch (r) {
    case Result::Ok: return 0;
    case Result::OutOfPaper: return ErroPapel;
    case Result::WrongState: return ErroEstado;
    case Result::ZPending: return ErroReducaoPendente;
    case Result::DayClosed: return ErroDiaFechado;
    case Result::TaxNotProgrammed: return ErroAliquota;
    case Result::PaymentNotProgrammed: return ErroMeioPagamento;
    case Result::BadParameter: return ErroParametro;
    case Result::XRequired: return ErroLeituraXPendente;
    case Result::ClockBehind: return ErroRelogio;
    case Result::MemoryFault: return ErroMemoriaFiscal;
    case Result::WriteError: return ErroGravacao;
    default: return ErroRecusado;
    }
}

// A parameter that was not supplied reads as an empty string, the same as one supplied empty.
QString param(const QString& name) { return gDriver.params.value(name.toUpper()); }
// A missing, blank or unreadable number becomes zero, with no error raised here; whether zero is
// acceptable is left to the printer call that receives it.
Currency amount(const QString& name)
{
    const QString t = param(name).trimmed();
    if (t.isEmpty()) return {};
    return Currency::parseBR(t).value_or(Currency());
}
bool flag(const QString& name) { return param(name).trimmed() == "1" || param(name).trimmed().compare("true", Qt::CaseInsensitive) == 0; }

// Codes from 0 up are positions counted from zero, while the printer's rates count from one: 0
// gives "01" and 2 gives "03". The three negative codes stand for the letter pairs. Text that is
// no number converts to 0 and so gives "01".
QString taxOf(const QString& codAliquota)
{
    const int i = codAliquota.trimmed().toInt();
    if (i == -2) return "FF";
    if (i == -3) return "II";
    if (i == -4) return "NN";
    return digits(i + 1, 2);
}

// The document the printer holds, one bit each: 1 none, 2 a coupon in its sale (its subtotal
// adjusted or not), 4 its payment begun, 8 paid in full and awaiting its end, 16 a non-fiscal
// document, 32 a management report, 64 a linked receipt.
int estadoFiscal(DocState d)
{
    switch (d) {
    case DocState::Idle: return 1;
    case DocState::CouponOpen:
    case DocState::Totalling: return 2;
    case DocState::Paying: return 4;
    case DocState::Closing: return 8;
    case DocState::NonFiscal: return 16;
    case DocState::Report: return 32;
    case DocState::LinkedReceipt: return 64;
    }
    return 1;
}

// Reached only after the printer's check came back Ok. Command names must match exactly, case
// included, and an unknown one ends as BadParameter. Only the Le... commands for date, hour and
// registers fill gDriver.value.
Result run(FiscalPrinterSim& p, const QString& cmd)
{
    if (cmd == "AbreCupomFiscal") return p.openCoupon(param("IdConsumidor"), param("NomeConsumidor"), param("EnderecoConsumidor"));
    if (cmd == "VendeItem")
        return p.sellItem(param("CodProduto"), param("NomeProduto"), taxOf(param("CodAliquota")), amount("Quantidade"),
                          amount("PrecoUnitario"), {}, {}, param("CodDepartamento").toInt(), param("Unidade"));
    if (cmd == "AcresceItemFiscal") {
        // The sign chooses the direction: -1,50 becomes a discount of 1.50 and 1,50 a surcharge.
        // The discount is negated because it is passed as a positive amount.
        const Currency v = amount("ValorAcrescimo");
        return v < Currency() ? p.discountItem(param("NumItem").toInt(), -v, {}) : p.discountItem(param("NumItem").toInt(), {}, v);
    }
    if (cmd == "CancelaItemFiscal") return p.cancelItem(param("NumItem").toInt());
    if (cmd == "AcresceSubtotal") {
        const Currency v = amount("ValorAcrescimo");
        return v < Currency() ? p.startClosing(-v, {}) : p.startClosing({}, v);
    }
    if (cmd == "PagaCupom") {
        // A payment may follow the items directly. The closing is then started here without
        // adjustment; once "AcresceSubtotal" has moved the coupon on from CouponOpen, this step is
        // skipped so that its adjustment is not followed by a second start.
        if (p.state() == DocState::CouponOpen)
            if (auto r = p.startClosing({}, {}); r != Result::Ok) return r;
        QString forma = param("NomeMeioPagamento");
        // The name wins over the code. Without a name the code is an index from zero into the
        // programmed forms, so 1 takes the second; a missing code converts to 0 and takes the
        // first.
        if (forma.isEmpty()) {
            const auto forms = p.paymentForms();
            const int i = param("CodMeioPagamento").toInt();
            if (i < 0 || i >= forms.size()) return Result::PaymentNotProgrammed;
            forma = forms[i].name;
        }
        return p.pay(forma, amount("Valor"), param("TextoAdicional"));
    }
    if (cmd == "EncerraDocumento") {
        // One command ends every kind of document. Reports and linked receipts are simply closed,
        // a coupon with no payment begun is refused, and the remaining states go to finishClosing,
        // which decides for itself.
        const DocState s = p.state();
        if (s == DocState::Report || s == DocState::LinkedReceipt) return p.closeDocument();
        if (s == DocState::CouponOpen || s == DocState::Totalling) return Result::WrongState;
        // Copied and cleared before finishing, so the text cannot turn up on the following coupon.
        // It is gone even if finishClosing refuses. The footer comes first, then the promotional
        // text on a new line.
        const QString rodape = gTextoRodape;
        gTextoRodape.clear();
        return p.finishClosing(rodape.isEmpty() ? param("TextoPromocional") : rodape + u'\n' + param("TextoPromocional"));
    }
    if (cmd == "CancelaCupom") return p.cancelCoupon();
    if (cmd == "AbreCreditoDebito")
        return p.openLinkedReceipt(param("NomeMeioPagamento"), amount("Valor"), param("COO").toInt());
    if (cmd == "ImprimeTexto") {
        // After full payment the text is held back for "EncerraDocumento" instead of being
        // printed. Pieces are joined without a separator: "AB" and then "CD" give "ABCD".
        if (p.state() == DocState::Closing) {
            if (auto r = p.check(); r != Result::Ok) return r;
            gTextoRodape += param("TextoLivre");
            return Result::Ok;
        }
        return p.printText(param("TextoLivre"));
    }
    if (cmd == "DefineGerencial") return Result::Ok;
    if (cmd == "AbreGerencial") return p.openReport();
    if (cmd == "DefineMeioPagamento") return p.programPaymentForm(param("NomeMeioPagamento"), flag("PermiteVinculado"));
    if (cmd == "LeMeioPagamento") {
        // The error code alone is the answer: 0 if a form has that name in any case,
        // ErroMeioPagamento if not.
        for (const auto& f : p.paymentForms())
            if (f.name.compare(param("NomeMeioPagamento").trimmed(), Qt::CaseInsensitive) == 0) return Result::Ok;
        return Result::PaymentNotProgrammed;
    }
    if (cmd == "EmiteLeituraX") return p.readingX();
    if (cmd == "EmiteReducaoZ") return p.reductionZ();
    // A toggle, not a setting: sending it twice returns to the former state.
    if (cmd == "AcertaHorarioVerao") return p.setDaylightSaving(!p.daylightSaving());
    if (cmd == "EmiteLeituraMF")
        return p.fiscalMemoryReport(dateText(param("DataInicial")), dateText(param("DataFinal")));
    if (cmd == "AbreGaveta") return p.openDrawer();
    if (cmd == "LeData") { gDriver.value = "ValorData=\"" + p.now().toString("dd/MM/yyyy") + "\""; return Result::Ok; }
    if (cmd == "LeHora") { gDriver.value = "ValorHora=\"" + p.now().toString("hh:mm:ss") + "\""; return Result::Ok; }
    if (cmd == "LeInteiro") {
        // The indicators are added up as bits, so a pending Z with a document open gives 128 + 1 =
        // 129. A register without a branch here reads as 0.
        int v = 0;
        if (gDriver.pendingRegister == "Indicadores") {
            if (p.fault() == Fault::OutOfPaper) v += 256;
            if (p.zPending()) v += 128;
            if (p.state() != DocState::Idle) v += 1;
        } else if (gDriver.pendingRegister == "COO") {
            v = p.coo();
        } else if (gDriver.pendingRegister == "ECF") {
            v = p.ecfNumber();   // the printer's number at the station
        } else if (gDriver.pendingRegister == "EstadoFiscal") {
            v = estadoFiscal(p.state());
        }
        gDriver.value = "ValorInteiro=" + QString::number(v);
        return Result::Ok;
    }
    if (cmd == "LeIndicador") {
        bool on = false;
        if (gDriver.pendingRegister == "SemPapel") on = p.fault() == Fault::OutOfPaper;
        gDriver.value = "ValorNumericoIndicador=" + QString(on ? "1" : "0");
        return Result::Ok;
    }
    if (cmd == "LeMoeda") {
        // The open coupon's net total (items with their adjustments, less the subtotal's), with a
        // decimal comma; 0 with no coupon open.
        Currency v;
        const DocState d = p.state();
        if (gDriver.pendingRegister == "TotalDocLiquido" &&
            (d == DocState::CouponOpen || d == DocState::Totalling || d == DocState::Paying || d == DocState::Closing))
            v = p.couponSubtotal();
        gDriver.value = "ValorMoeda=" + v.round(2, Rounding::HalfAwayFromZero).toBR(2, false);
        return Result::Ok;
    }
    if (cmd == "LeTexto") {
        gDriver.value = "ValorTexto=" + (gDriver.pendingRegister == "DadosUltimaReducaoZ" ? DadosUltimaReducaoZTexto() : QString());
        return Result::Ok;
    }
    return Result::BadParameter;
}

}  // namespace

// Parameters and error are reset even when a blank port is then refused with -1, but only a
// successful start is counted. The library fault is thrown before anything changes.
int DLLG2_IniciaDriver(const QString& porta)
{
    FiscalPrinterSim p;
    if (p.fault() == Fault::LibraryMissing) throw LibraryMissing("DLLG2.dll");
    gDriver.params.clear();
    gDriver.error = 0;
    if (porta.trimmed().isEmpty()) return -1;
    ++gAbertos;
    return 0;
}

int DLLG2_EncerraDriver(int)
{
    // Stops at zero, so closing more often than starting cannot make the count negative.
    if (gAbertos > 0) --gAbertos;
    return 0;
}

void SimulaCodigoReducaoZ(int codigo) { gCodigoReducaoZ = codigo; }
void SimulaErroInesperado(const QString& comando) { gErroInesperado = comando; }
int DriversAbertos() { return gAbertos; }

int DLLG2_LimpaParametros(int)
{
    gDriver.params.clear();
    return 0;
}

int DLLG2_AdicionaParametro(int, const QString& nome, const QString& valor, int)
{
    // A name given twice keeps its last value. The type argument is not used.
    gDriver.params[nome.toUpper()] = valor;
    return 0;
}

// Returns 1 whenever the printer answered, even if it refused the command, so success must be
// judged by DLLG2_ObtemCodigoErro. Only a printer that is off gives -1. The simulated failures
// come before the printer is asked.
int DLLG2_ExecutaComando(int, const QString& comando)
{
    if (!gErroInesperado.isEmpty() && gErroInesperado == comando) {
        // Cleared before the throw, so the failure strikes once and a retry of the same command
        // goes through.
        gErroInesperado.clear();
        throw LibraryMissing("DLLG2.dll");
    }
    if (gCodigoReducaoZ != 0 && comando == "EmiteReducaoZ") {
        gDriver.value.clear();
        gDriver.error = gCodigoReducaoZ;
        gCodigoReducaoZ = 0;
        return 1;
    }
    FiscalPrinterSim p;
    const Result ready = p.check();
    if (ready == Result::Off) {
        gDriver.error = ErroRecusado;
        return -1;
    }
    if (ready != Result::Ok) {   // the printer answers, in error
        gDriver.value.clear();
        gDriver.error = codeOf(ready);
        return 1;
    }
    // Emptied first, so a command that reads nothing does not leave an earlier answer to be taken
    // for its own.
    gDriver.value.clear();
    gDriver.error = codeOf(run(p, comando));
    return 1;
}

int DLLG2_ObtemCodigoErro(int) { return gDriver.error; }

QString DLLG2_ObtemRetornos(int) { return gDriver.value; }

int DLLG2_Registrador(int, const QString& registrador, QString& comando, int tamanho)
{
    QString cmd;
    if (registrador == "Indicadores" || registrador == "COO" || registrador == "ECF" || registrador == "EstadoFiscal")
        cmd = "LeInteiro";
    else if (registrador == "SemPapel") cmd = "LeIndicador";
    else if (registrador == "DadosUltimaReducaoZ") cmd = "LeTexto";
    else if (registrador == "TotalDocLiquido") cmd = "LeMoeda";
    else return -1;
    // Noted only for a known register; an unknown one returns -1 above and leaves the previous
    // register in place.
    gDriver.pendingRegister = registrador;
    // Padded with blanks or cut to exactly tamanho characters: with 12, "LeInteiro;" gets two
    // blanks. The name must be cut at the separator before it is executed, because run compares
    // whole names.
    fill(comando, (cmd + ";").leftJustified(tamanho).left(tamanho));
    return 0;
}

int DLLG2_DefineArquivoLog(int, const QString& arquivo)
{
    gDriver.logFile = arquivo;
    return 0;
}

QString DLLG2_ObtemNomeLog(int) { return gDriver.logFile; }

QString ArquivoResultadoAtoCotepe(const QString& arquivo)
{
    QString pasta = arquivo.left(arquivo.lastIndexOf('\\'));   // the folder of the file
    pasta = pasta.left(pasta.lastIndexOf('\\') + 1);           // and the one above it
    return pasta + "LEITURAMFD.FMT";
}

int Gera_AtoCotepe1704(const QString& porta, const QString& tipo, const QString& arquivo,
                       const QString& dataRegistro)
{
    FiscalPrinterSim p;
    if (p.fault() == Fault::LibraryMissing) throw LibraryMissing("DLLG2_Gerador.dll");
    const QString resultado = ArquivoResultadoAtoCotepe(arquivo.trimmed());
    // Done ahead of the argument and printer checks, so even a call that ends in -1 or 0 leaves no
    // older result behind.
    QFile::remove(paths::toLocal(resultado));
    if (porta.trimmed().isEmpty() || tipo.trimmed().isEmpty() || arquivo.trimmed().isEmpty()) return -1;
    // Any printer fault gives 0, not only a printer that is off.
    if (p.check() != Result::Ok) return 0;
    const QDate dia = dateText(dataRegistro);
    if (!dia.isValid()) return -1;
    // The same day is written twice, first to the target and then to the result file. 1 needs
    // both; if the second fails, the target already exists although -1 is returned.
    if (!p.writeAtoCotepe1704(dia, arquivo.trimmed())) return -1;
    return p.writeAtoCotepe1704(dia, resultado) ? 1 : -1;
}

QString DadosUltimaReducaoZTexto()
{
    FiscalPrinterSim p;
    const auto mem = p.fiscalMemory();
    // Before the first Z reduction the memory is empty, and a default record fills the same
    // layout.
    const ZRecord z = mem.isEmpty() ? ZRecord{} : mem.last();
    // GT 4-21, cancellations 22-35, discounts 36-49, exempt 50-63, substitution 78-91,
    // movement date 464-469.
    QString t(470, '0');
    // Positions count from one, hence the -1. Each value replaces as many characters as it has, so
    // the text keeps its 470: 18 digits put at 4 cover 4 to 21.
    auto put = [&](int position, const QString& v) { t.replace(position - 1, v.size(), v); };
    put(1, digits(z.crz, 3));
    put(4, cents(z.grandTotal, 18));
    put(22, cents(z.cancellations, 14));
    put(36, cents(z.discounts, 14));
    put(50, cents(z.taxTotals.value("I"), 14));
    put(64, cents(z.taxTotals.value("N"), 14));
    put(78, cents(z.taxTotals.value("F"), 14));
    put(464, z.movementDate.isValid() ? z.movementDate.toString("ddMMyy") : QString("000000"));
    return t;
}

}  // namespace kvt::devices::dllg2
