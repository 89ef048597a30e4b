#include "devices/elgin.h"

#include "devices/bematech.h"
#include "devices/fiscal_printer_sim.h"
#include "devices/sim_text.h"

namespace kvt::devices::elgin {

using namespace kvt::devices::simtext;

namespace {

void enter(FiscalPrinterSim& p)
{
    if (p.fault() == Fault::LibraryMissing) throw LibraryMissing("Elgin.dll");
}
int answer(Result r) { return r == Result::Ok ? 1 : (r == Result::Off ? 0 : -1); }

template <typename F>
int call(F&& f)
{
    FiscalPrinterSim p;
    enter(p);
    return answer(f(p));
}
template <typename F>
int reading(F&& f)
{
    FiscalPrinterSim p;
    enter(p);
    if (auto r = p.check(); r != Result::Ok) return answer(r);
    f(p);
    return 1;
}

// Writes text at a 1-based position of a fixed-width answer.
void put(QString& t, int position, const QString& value) { t.replace(position - 1, value.size(), value); }

}  // namespace

int Elgin_VerificaImpressoraLigada() { return call([](FiscalPrinterSim& p) { return p.check(); }); }
int Elgin_FlagsFiscais(int& flag)
{
    FiscalPrinterSim p;
    enter(p);
    // The same bits as the Bematech printers; the simulator serves both.
    try {
        const int r = bematech::Bematech_FI_FlagsFiscais(flag);
        return r == 1 ? 1 : (r == 0 ? 0 : -1);
    } catch (const LibraryMissing&) {
        return 0;
    }
}
int Elgin_VerificaZPendente(int& flag)
{
    return reading([&](FiscalPrinterSim& p) { flag = p.zPending() ? 1 : 0; });
}
int Elgin_AbreCupomMFD(const QString& cpfCnpj, const QString& nome, const QString& endereco)
{
    return call([&](FiscalPrinterSim& p) { return p.openCoupon(cpfCnpj, nome, endereco); });
}
int Elgin_VendeItemDepartamento(const QString& codigo, const QString& descricao, const QString& aliquota,
                                const QString& valorUnitario, const QString& quantidade, const QString& acrescimo,
                                const QString& desconto, const QString& indiceDepartamento,
                                const QString& unidadeMedida)
{
    return call([&](FiscalPrinterSim& p) {
        auto price = decimalText(valorUnitario, 2);
        auto qty = decimalText(quantidade, 3);
        auto plus = decimalText(acrescimo.trimmed().isEmpty() ? "0" : acrescimo, 2);
        auto minus = decimalText(desconto.trimmed().isEmpty() ? "0" : desconto, 2);
        if (!price || !qty || !plus || !minus) return Result::BadParameter;
        return p.sellItem(codigo, descricao, aliquota, *qty, *price, *minus, *plus,
                          indiceDepartamento.trimmed().toInt(), unidadeMedida);
    });
}
int Elgin_AcrescimoDescontoItemMFD(const QString& item, const QString& acrescimoDesconto, const QString& tipo,
                                   const QString& valor)
{
    return call([&](FiscalPrinterSim& p) {
        auto v = decimalText(valor, 2);
        const QString ad = acrescimoDesconto.trimmed().toUpper();
        const QString t = tipo.trimmed();
        bool ok = false;
        const int n = item.trimmed().toInt(&ok);
        if (!v || !ok || (ad != "A" && ad != "D") || (t != "$" && t != "%") || *v <= Currency()) return Result::BadParameter;
        Currency amount = *v;
        if (t == "%") {
            // A percentage of the item's value as it stands (after earlier adjustments), in
            // hundredths of a per cent; a discount of more than the whole item is refused.
            if (ad == "D" && *v > Currency(100)) return Result::BadParameter;
            const Currency base = p.itemValue(n);
            if (base < Currency()) return Result::BadParameter;
            amount = (base * *v / Currency(100)).round(2, Rounding::HalfAwayFromZero);
            if (amount.isZero()) return Result::BadParameter;
        }
        return ad == "D" ? p.discountItem(n, amount, {}) : p.discountItem(n, {}, amount);
    });
}
int Elgin_CancelaItemGenerico(const QString& numeroItem)
{
    return call([&](FiscalPrinterSim& p) { return p.cancelItem(numeroItem.trimmed().toInt()); });
}
int Elgin_IniciaFechamentoCupomMFD(const QString& acrescimoDesconto, const QString& tipo,
                                   const QString& valorAcrescimo, const QString& valorDesconto)
{
    (void)acrescimoDesconto;
    return call([&](FiscalPrinterSim& p) {
        auto plus = decimalText(valorAcrescimo.trimmed().isEmpty() ? "0" : valorAcrescimo, 2);
        auto minus = decimalText(valorDesconto.trimmed().isEmpty() ? "0" : valorDesconto, 2);
        if (!plus || !minus) return Result::BadParameter;
        Currency a = *plus, d = *minus;
        if (tipo.trimmed() == "%") {
            const Currency sub = p.couponSubtotal();
            a = (sub * a / Currency(100)).round(2, Rounding::HalfAwayFromZero);
            d = (sub * d / Currency(100)).round(2, Rounding::HalfAwayFromZero);
        }
        return p.startClosing(d, a);
    });
}
int Elgin_SubTotal(QString& subTotal)
{
    return reading([&](FiscalPrinterSim& p) { fill(subTotal, cents(p.couponSubtotal(), 14)); });
}
int Elgin_EfetuaFormaPagamentoMFD(const QString& forma, const QString& valor, const QString& parcelas,
                                  const QString& descricao)
{
    (void)parcelas;
    return call([&](FiscalPrinterSim& p) {
        auto v = decimalText(valor, 2);
        return v ? p.pay(forma, *v, descricao) : Result::BadParameter;
    });
}
int Elgin_TerminaFechamentoCupom(const QString& mensagem)
{
    return call([&](FiscalPrinterSim& p) { return p.finishClosing(mensagem); });
}
int Elgin_CancelaCupomMFD(const QString&, const QString&, const QString&)
{
    return call([](FiscalPrinterSim& p) { return p.cancelCoupon(); });
}
int Elgin_NumeroCupom(QString& numero)
{
    return reading([&](FiscalPrinterSim& p) { fill(numero, digits(p.coo(), 6)); });
}
int Elgin_DataHoraImpressora(QString& data, QString& hora)
{
    return reading([&](FiscalPrinterSim& p) {
        fill(data, p.now().toString("ddMMyy"));
        fill(hora, p.now().toString("hhmmss"));
    });
}
int Elgin_LeituraX() { return call([](FiscalPrinterSim& p) { return p.readingX(); }); }
int Elgin_ReducaoZ(const QString& data, const QString& hora)
{
    return call([&](FiscalPrinterSim& p) {
        QDateTime adjust;
        if (!data.trimmed().isEmpty() && !hora.trimmed().isEmpty()) adjust = QDateTime(dateText(data), timeText(hora));
        return p.reductionZ(adjust);
    });
}

QString DadosUltimaReducaoMFDTexto()
{
    FiscalPrinterSim p;
    const auto mem = p.fiscalMemory();
    const ZRecord z = mem.isEmpty() ? ZRecord{} : mem.last();
    // Positions read by the system: GT 316-333, exempt 560-573 (ICMS) and 575-588 (ISS),
    // substitution 590-603, discounts 650-663, cancellations 710-723, movement date 1273-1278.
    QString t(1278, '0');
    put(t, 1, digits(z.crz, 4));
    put(t, 6, digits(z.coo, 6));
    put(t, 13, digits(z.cro, 4));
    put(t, 316, cents(z.grandTotal, 18));
    put(t, 560, cents(z.taxTotals.value("I"), 14));
    put(t, 575, cents(Currency(), 14));
    put(t, 590, cents(z.taxTotals.value("F"), 14));
    put(t, 605, cents(z.taxTotals.value("N"), 14));
    put(t, 650, cents(z.discounts, 14));
    put(t, 680, cents(z.surcharges, 14));
    put(t, 710, cents(z.cancellations, 14));
    put(t, 1273, z.movementDate.isValid() ? z.movementDate.toString("ddMMyy") : QString("000000"));
    return t;
}

int Elgin_DadosUltimaReducaoMFD(QString& dados)
{
    return reading([&](FiscalPrinterSim&) { fill(dados, DadosUltimaReducaoMFDTexto()); });
}
int Elgin_NumeroCaixa(QString& numero)
{
    return reading([&](FiscalPrinterSim& p) { fill(numero, digits(p.ecfNumber(), 4)); });
}
int Elgin_ProgramaHorarioVerao()
{
    return call([](FiscalPrinterSim& p) { return p.setDaylightSaving(!p.daylightSaving()); });
}
int Elgin_ProgramaFormaPagamentoMFD(const QString& forma, const QString& vinculado)
{
    return call([&](FiscalPrinterSim& p) { return p.programPaymentForm(forma, vinculado.trimmed() == "1"); });
}
int Elgin_VerificaFormasPagamentoMFD(QString& formas)
{
    return reading([&](FiscalPrinterSim& p) {
        QString t;
        for (const auto& f : p.paymentForms()) t += f.name.leftJustified(16).left(16) + cents(f.dayTotal, 20) + ",";
        fill(formas, t.leftJustified(919).left(919));
    });
}
int Elgin_AcionaGaveta() { return call([](FiscalPrinterSim& p) { return p.openDrawer(); }); }
int Elgin_LeituraMemoriaFiscalData(const QString& dataInicial, const QString& dataFinal, const QString& tipo)
{
    (void)tipo;
    return call([&](FiscalPrinterSim& p) { return p.fiscalMemoryReport(dateText(dataInicial), dateText(dataFinal)); });
}

}  // namespace kvt::devices::elgin
