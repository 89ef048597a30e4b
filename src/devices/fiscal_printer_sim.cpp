#include "devices/fiscal_printer_sim.h"

#include "devices/sim_text.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QCryptographicHash>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace kvt::devices {

namespace {

constexpr int kMaxPaymentForms = 20;
constexpr int kMaxTaxRates = 16;
constexpr int kDepartments = 20;
constexpr int kTapeWidth = 48;

QString money(Currency c) { return c.toBR(2, true); }

QJsonValue cur(Currency c) { return QString::number(c.raw()); }
Currency cur(const QJsonValue& v) { return Currency::fromRaw(v.toString().toLongLong()); }

QString dt(const QDateTime& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }
QDateTime dt(const QJsonValue& v) { return QDateTime::fromString(v.toString(), Qt::ISODate); }
QString dd(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }
QDate dd(const QJsonValue& v) { return QDate::fromString(v.toString(), Qt::ISODate); }

QJsonObject mapToJson(const QMap<QString, Currency>& m)
{
    QJsonObject o;
    for (auto it = m.begin(); it != m.end(); ++it) o[it.key()] = cur(it.value());
    return o;
}
QMap<QString, Currency> mapFromJson(const QJsonObject& o)
{
    QMap<QString, Currency> m;
    for (auto it = o.begin(); it != o.end(); ++it) m[it.key()] = cur(it.value());
    return m;
}

QString rightAligned(const QString& left, const QString& right)
{
    int gap = kTapeWidth - left.size() - right.size();
    return left + QString(qMax(1, gap), ' ') + right;
}

}  // namespace

struct FiscalPrinterSim::State {
    int fault = 0;
    qint64 clockOffset = 0;
    bool truncation = false, dst = false;
    QString make = "BEMATECH", model = "MP-4000 TH FI", type = "ECF-IF", serial = "BE091010100011223344";
    int doc = 0;
    int coo = 0, ccf = 0, gnf = 0, grg = 0, crz = 0, cro = 1, cdc = 0;
    int ecfNumber = 1;
    PrinterUser user;
    bool requiresX = false;
    QDateTime xAt;          // of the last Leitura X
    int xCoo = 0;
    QDateTime lastMoment;   // of the last document printed; the clock may not go back before it
    QString consumerId, consumerName;   // of the open coupon
    Currency gt, gross, cancellations, discounts, surcharges, nonFiscal;
    QMap<QString, Currency> tax;
    QMap<QString, Currency> dept;
    QList<TaxRate> rates;
    QList<PaymentForm> forms;
    QStringList departments;
    QDate movementDate, lastZMovementDate;
    bool documentsSinceZ = false;
    // The open coupon, kept after its closing so that it can still be cancelled.
    QList<ItemSim> items;
    QMap<QString, Currency> couponTax;      // what this coupon added to each tax totalizer
    QMap<QString, Currency> couponPayments;
    Currency subDiscount, subSurcharge, paid, change, lastPaid;
    int couponCoo = 0;
    bool lastCouponCancellable = false;
    QList<ZRecord> memory;
    QList<DayDocument> documents;
    qint64 tapeSize = -1;   // bytes of the tape printed by the commands this state holds; -1 unknown
    int drawerOpenings = 0;
    int authentications = 0;

    // Of the command under way, never stored.
    bool damaged = false;       // the file could not be read: the memory failed
    QByteArray tapePending;     // what the command prints
    bool keep = false;          // stored although the command is refused (a fault it used up)

    QJsonObject toJson() const;
    static State fromJson(const QJsonObject& o);
    Currency couponTotal() const
    {
        Currency t;
        for (const auto& i : items)
            if (!i.cancelled) t += i.total - i.discount + i.surcharge;
        return t - subDiscount + subSurcharge;
    }
};

QJsonObject FiscalPrinterSim::State::toJson() const
{
    QJsonObject o;
    o["fault"] = fault; o["clockOffset"] = QString::number(clockOffset);
    o["truncation"] = truncation; o["dst"] = dst;
    o["make"] = make; o["model"] = model; o["type"] = type; o["serial"] = serial;
    o["doc"] = doc; o["coo"] = coo; o["ccf"] = ccf; o["gnf"] = gnf; o["grg"] = grg; o["crz"] = crz;
    o["cro"] = cro; o["cdc"] = cdc;
    o["drawerOpenings"] = drawerOpenings;
    o["authentications"] = authentications;
    o["ecfNumber"] = ecfNumber;
    o["user"] = QJsonObject{{"cnpj", user.cnpj}, {"ie", user.stateRegistration}, {"name", user.name},
                            {"address", user.address}};
    o["requiresX"] = requiresX; o["xAt"] = dt(xAt); o["xCoo"] = xCoo; o["lastMoment"] = dt(lastMoment);
    o["consumerId"] = consumerId; o["consumerName"] = consumerName;
    o["gt"] = cur(gt); o["gross"] = cur(gross); o["cancellations"] = cur(cancellations);
    o["discounts"] = cur(discounts); o["surcharges"] = cur(surcharges); o["nonFiscal"] = cur(nonFiscal);
    o["tax"] = mapToJson(tax); o["dept"] = mapToJson(dept);
    QJsonArray ra;
    for (const auto& r : rates) ra.append(QJsonObject{{"kind", r.kind}, {"pct", r.percentHundredths}});
    o["rates"] = ra;
    QJsonArray fa;
    for (const auto& f : forms) fa.append(QJsonObject{{"name", f.name}, {"linked", f.linked}, {"total", cur(f.dayTotal)}});
    o["forms"] = fa;
    o["departments"] = QJsonArray::fromStringList(departments);
    o["movementDate"] = dd(movementDate); o["lastZMovementDate"] = dd(lastZMovementDate);
    o["documentsSinceZ"] = documentsSinceZ;
    QJsonArray ia;
    for (const auto& i : items)
        ia.append(QJsonObject{{"code", i.code}, {"description", i.description}, {"tax", i.taxCode},
                              {"unit", i.unit}, {"price", cur(i.unitPrice)}, {"qty", cur(i.quantity)},
                              {"total", cur(i.total)}, {"discount", cur(i.discount)},
                              {"surcharge", cur(i.surcharge)}, {"dept", i.department}, {"cancelled", i.cancelled}});
    o["items"] = ia;
    o["couponTax"] = mapToJson(couponTax); o["couponPayments"] = mapToJson(couponPayments);
    o["subDiscount"] = cur(subDiscount); o["subSurcharge"] = cur(subSurcharge);
    o["paid"] = cur(paid); o["change"] = cur(change); o["lastPaid"] = cur(lastPaid);
    o["couponCoo"] = couponCoo; o["lastCouponCancellable"] = lastCouponCancellable;
    QJsonArray ma;
    for (const auto& z : memory)
        ma.append(QJsonObject{{"crz", z.crz}, {"coo", z.coo}, {"cro", z.cro}, {"movementDate", dd(z.movementDate)},
                              {"printedAt", dt(z.printedAt)}, {"gt", cur(z.grandTotal)}, {"gross", cur(z.grossSales)},
                              {"cancellations", cur(z.cancellations)}, {"discounts", cur(z.discounts)},
                              {"surcharges", cur(z.surcharges)}, {"tax", mapToJson(z.taxTotals)},
                              {"ccf", z.ccf}, {"gnf", z.gnf}, {"grg", z.grg}, {"cdc", z.cdc},
                              {"nonFiscal", cur(z.nonFiscal)}});
    o["memory"] = ma;
    QJsonArray da;
    for (const auto& d : documents)
        da.append(QJsonObject{{"coo", d.coo}, {"kind", d.kind}, {"at", dt(d.at)}, {"total", cur(d.total)},
                              {"cancelled", d.cancelled}, {"lines", QJsonArray::fromStringList(d.lines)},
                              {"ccf", d.ccf}, {"subDiscount", cur(d.subtotalDiscount)},
                              {"subSurcharge", cur(d.subtotalSurcharge)}, {"consumerId", d.consumerId},
                              {"consumerName", d.consumerName}});
    o["documents"] = da;
    o["tapeSize"] = QString::number(tapeSize);
    return o;
}

FiscalPrinterSim::State FiscalPrinterSim::State::fromJson(const QJsonObject& o)
{
    State s;
    s.fault = o["fault"].toInt(); s.clockOffset = o["clockOffset"].toString().toLongLong();
    s.truncation = o["truncation"].toBool(); s.dst = o["dst"].toBool();
    s.make = o["make"].toString(); s.model = o["model"].toString(); s.type = o["type"].toString();
    s.serial = o["serial"].toString();
    s.doc = o["doc"].toInt(); s.coo = o["coo"].toInt(); s.ccf = o["ccf"].toInt(); s.gnf = o["gnf"].toInt();
    s.grg = o["grg"].toInt(); s.crz = o["crz"].toInt(); s.cro = o["cro"].toInt(); s.cdc = o["cdc"].toInt();
    s.drawerOpenings = o["drawerOpenings"].toInt();
    s.authentications = o["authentications"].toInt();
    s.ecfNumber = o["ecfNumber"].toInt(1);
    const QJsonObject u = o["user"].toObject();
    s.user = {u["cnpj"].toString(), u["ie"].toString(), u["name"].toString(), u["address"].toString()};
    s.requiresX = o["requiresX"].toBool(); s.xAt = dt(o["xAt"]); s.xCoo = o["xCoo"].toInt(); s.lastMoment = dt(o["lastMoment"]);
    s.consumerId = o["consumerId"].toString(); s.consumerName = o["consumerName"].toString();
    s.gt = cur(o["gt"]); s.gross = cur(o["gross"]); s.cancellations = cur(o["cancellations"]);
    s.discounts = cur(o["discounts"]); s.surcharges = cur(o["surcharges"]); s.nonFiscal = cur(o["nonFiscal"]);
    s.tax = mapFromJson(o["tax"].toObject()); s.dept = mapFromJson(o["dept"].toObject());
    for (const QJsonValue& av : o["rates"].toArray()) {
        const QJsonObject v = av.toObject();
        s.rates.append({v["kind"].toString(), v["pct"].toInt()});
    }
    for (const QJsonValue& av : o["forms"].toArray()) {
        const QJsonObject v = av.toObject();
        s.forms.append({v["name"].toString(), v["linked"].toBool(), cur(v["total"])});
    }
    for (const auto& v : o["departments"].toArray()) s.departments.append(v.toString());
    s.movementDate = dd(o["movementDate"]); s.lastZMovementDate = dd(o["lastZMovementDate"]);
    s.documentsSinceZ = o["documentsSinceZ"].toBool();
    for (const QJsonValue& av : o["items"].toArray()) {
        const QJsonObject v = av.toObject();
        ItemSim i;
        i.code = v["code"].toString(); i.description = v["description"].toString();
        i.taxCode = v["tax"].toString(); i.unit = v["unit"].toString();
        i.unitPrice = cur(v["price"]); i.quantity = cur(v["qty"]); i.total = cur(v["total"]);
        i.discount = cur(v["discount"]); i.surcharge = cur(v["surcharge"]);
        i.department = v["dept"].toInt(); i.cancelled = v["cancelled"].toBool();
        s.items.append(i);
    }
    s.couponTax = mapFromJson(o["couponTax"].toObject());
    s.couponPayments = mapFromJson(o["couponPayments"].toObject());
    s.subDiscount = cur(o["subDiscount"]); s.subSurcharge = cur(o["subSurcharge"]);
    s.paid = cur(o["paid"]); s.change = cur(o["change"]); s.lastPaid = cur(o["lastPaid"]);
    s.couponCoo = o["couponCoo"].toInt(); s.lastCouponCancellable = o["lastCouponCancellable"].toBool();
    for (const QJsonValue& av : o["memory"].toArray()) {
        const QJsonObject v = av.toObject();
        ZRecord z;
        z.crz = v["crz"].toInt(); z.coo = v["coo"].toInt(); z.cro = v["cro"].toInt();
        z.movementDate = dd(v["movementDate"]); z.printedAt = dt(v["printedAt"]);
        z.grandTotal = cur(v["gt"]); z.grossSales = cur(v["gross"]); z.cancellations = cur(v["cancellations"]);
        z.discounts = cur(v["discounts"]); z.surcharges = cur(v["surcharges"]);
        z.taxTotals = mapFromJson(v["tax"].toObject());
        z.ccf = v["ccf"].toInt(); z.gnf = v["gnf"].toInt(); z.grg = v["grg"].toInt(); z.cdc = v["cdc"].toInt();
        z.nonFiscal = cur(v["nonFiscal"]);
        s.memory.append(z);
    }
    for (const QJsonValue& av : o["documents"].toArray()) {
        const QJsonObject v = av.toObject();
        DayDocument d;
        d.coo = v["coo"].toInt(); d.kind = v["kind"].toString(); d.at = dt(v["at"]);
        d.total = cur(v["total"]); d.cancelled = v["cancelled"].toBool();
        for (const auto& l : v["lines"].toArray()) d.lines.append(l.toString());
        d.ccf = v["ccf"].toInt(); d.subtotalDiscount = cur(v["subDiscount"]);
        d.subtotalSurcharge = cur(v["subSurcharge"]);
        d.consumerId = v["consumerId"].toString(); d.consumerName = v["consumerName"].toString();
        s.documents.append(d);
    }
    s.tapeSize = o.contains("tapeSize") ? o["tapeSize"].toString().toLongLong() : -1;
    return s;
}

// ---------------------------------------------------------------------------------------------

FiscalPrinterSim::FiscalPrinterSim() = default;

QString FiscalPrinterSim::stateFile() { return QStringLiteral("C:\\FiscalPrinterSim\\state.json"); }
QString FiscalPrinterSim::tapeFile() { return QStringLiteral("C:\\FiscalPrinterSim\\tape.txt"); }

namespace {

// The state file: one header line "FiscalPrinterSim 2 <length> <SHA-256>" and the state as JSON of
// that length and digest. A file cut or changed anywhere fails the header's test; files of the
// first form (JSON alone) are still read.
constexpr char kMagic[] = "FiscalPrinterSim";
constexpr int kFormat = 2;

void (*gCommitProbe)(const char*) = nullptr;
void probe(const char* point)
{
    if (gCommitProbe) gCommitProbe(point);
}

QByteArray digest(const QByteArray& body) { return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex(); }

QByteArray sealed(const QByteArray& body)
{
    return QByteArray(kMagic) + ' ' + QByteArray::number(kFormat) + ' ' + QByteArray::number(body.size()) + ' '
           + digest(body) + '\n' + body;
}

// The JSON of a state file; nullopt when the file is damaged.
std::optional<QJsonObject> unsealed(const QByteArray& bytes)
{
    QByteArray body;
    if (bytes.startsWith(QByteArray(kMagic) + ' ')) {
        const qsizetype eol = bytes.indexOf('\n');
        if (eol < 0) return std::nullopt;
        const QList<QByteArray> head = bytes.left(eol).split(' ');
        body = bytes.mid(eol + 1);
        bool ok = false;
        if (head.size() != 4 || head[1] != QByteArray::number(kFormat) || head[2].toLongLong(&ok) != body.size() || !ok
            || head[3] != digest(body))
            return std::nullopt;
    } else if (bytes.startsWith('{')) {
        body = bytes;
    } else {
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return doc.object();
}

// Writes all of `bytes` at the end of an open file; with a probe set, in two halves around it.
bool writeAll(QFileDevice& f, const QByteArray& bytes, const char* halfway)
{
    qsizetype first = gCommitProbe ? bytes.size() / 2 : bytes.size();
    if (f.write(bytes.constData(), first) != first) return false;
    probe(halfway);
    return f.write(bytes.constData() + first, bytes.size() - first) == bytes.size() - first;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The printer's port: one command at a time, whichever program sends it. An exclusive lock on a
// file beside the state, held for the whole command and released by the system if the program dies.
class PortLock {
public:
    explicit PortLock(const QString& local)
        : fd_(::open(QFile::encodeName(local).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644))
    {
        if (fd_ >= 0) {
            while (::flock(fd_, LOCK_EX) != 0)
                if (errno != EINTR) {
                    ::close(fd_);
                    fd_ = -1;
                    break;
                }
        }
    }
    ~PortLock()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;
    bool held() const { return fd_ >= 0; }
private:
    int fd_;
};

}  // namespace

void FiscalPrinterSim::setCommitProbe(void (*probeAt)(const char* point)) { gCommitProbe = probeAt; }

FiscalPrinterSim::State FiscalPrinterSim::load()
{
    QFile f(paths::toLocal(stateFile()));
    if (f.exists()) {
        // A file that is there but cannot be read whole is a memory that failed, never a new printer.
        State s;
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            if (f.error() == QFileDevice::NoError)
                if (const auto o = unsealed(bytes)) return State::fromJson(*o);
        }
        s.damaged = true;
        return s;
    }
    // A new printer as the technician leaves it at a station: tax rates and the payment forms the
    // sale screens close with (each brand's names for cash, cheques, cards, the credit note, TEF).
    State s;
    s.rates = {{"T", 1700}, {"T", 1200}, {"T", 700}, {"T", 2500}, {"S", 500}};
    for (const char* n : {"Dinheiro", "Cheque", "Cartao Credito", "Nota Vinculada", "TEF",
                          "Ch. A Vista", "Ch. Pre-Datado", "CONSULTA CHEQUE", "Cartao TecBan",
                          "Cheque TecBan", "Cartao"})
        s.forms.append({QString::fromLatin1(n), QString::fromLatin1(n) != "Dinheiro", {}});
    for (int i = 0; i < kDepartments; ++i) s.departments.append(QString());
    return s;
}

// The tape first, then the state: the state names how much of the tape it has seen, so a stop
// between the two leaves a tail that no state owns, cut off at the next command.
bool FiscalPrinterSim::commit(State& s)
{
    const QString tapeLocal = paths::toLocal(tapeFile());
    QFile tape(tapeLocal);
    qint64 size = tape.exists() ? tape.size() : 0;
    if (s.tapeSize >= 0 && size > s.tapeSize) {
        if (!tape.resize(s.tapeSize)) return false;
        size = s.tapeSize;
    }
    if (!s.tapePending.isEmpty()) {
        bool written = tape.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)
                       && writeAll(tape, s.tapePending, "tape-half") && ::fsync(tape.handle()) == 0;
        tape.close();
        if (!written) {
            tape.resize(size);
            return false;
        }
    }
    s.tapeSize = size + s.tapePending.size();
    probe("tape-written");
    const QString local = paths::toLocal(stateFile());
    QSaveFile f(local);
    // Unbuffered, so that a full disk shows at the write and not as a cut file renamed into place.
    bool saved = f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
                 && writeAll(f, sealed(QJsonDocument(s.toJson()).toJson(QJsonDocument::Compact)), "state-half")
                 && ::fsync(f.handle()) == 0;
    if (saved) {
        saved = f.commit();
    } else {
        f.cancelWriting();
    }
    if (!saved) {
        tape.resize(size);
        return false;
    }
    syncFolder(QFileInfo(local).absolutePath());
    probe("state-written");
    return true;
}

Result FiscalPrinterSim::transact(const std::function<Result(State&)>& body)
{
    const QString folder = QFileInfo(paths::toLocal(stateFile())).absolutePath();
    if (!QDir().mkpath(folder)) return Result::WriteError;
    PortLock lock(folder + "/state.lock");
    if (!lock.held()) return Result::WriteError;
    State s = load();
    if (s.damaged) return Result::MemoryFault;   // the file is kept as it is, for the technician
    const Result r = body(s);
    if (r != Result::Ok && !s.keep) return r;
    return commit(s) ? r : Result::WriteError;
}

void FiscalPrinterSim::control(const std::function<void(State&)>& change)
{
    transact([&](State& s) {
        change(s);
        return Result::Ok;
    });
}

void FiscalPrinterSim::print(State& s, const QStringList& lines)
{
    const QDateTime at = QDateTime(kvt::clock::now()).addSecs(s.clockOffset);
    s.lastMoment = at;
    QString text = QString(kTapeWidth, '-') + '\n'
                   + rightAligned(at.toString("dd/MM/yyyy hh:mm:ss"), QString("COO:%1").arg(s.coo, 6, 10, QChar('0'))) + '\n';
    // The roll is kTapeWidth columns wide: a longer line goes on at the start of the next.
    for (const auto& l : lines)
        for (const QString& parte : l.split('\n')) {
            for (qsizetype i = kTapeWidth; i < parte.size(); i += kTapeWidth) text += parte.mid(i - kTapeWidth, kTapeWidth) + '\n';
            text += parte.mid(parte.isEmpty() ? 0 : ((parte.size() - 1) / kTapeWidth) * kTapeWidth) + '\n';
        }
    s.tapePending += text.toUtf8();
}

QString FiscalPrinterSim::tape()
{
    const State s = load();   // before the tape: what it has seen is on the tape already
    QFile f(paths::toLocal(tapeFile()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(s.damaged || s.tapeSize < 0 ? f.readAll() : f.read(s.tapeSize));
}

bool FiscalPrinterSim::memoryFault() { return load().damaged; }

namespace {
QDate printerToday(qint64 offset) { return kvt::clock::now().addSecs(offset).date(); }

bool zPendingOf(int fault, const QDate& movement, qint64 offset)
{
    return fault == int(Fault::ZPending) || (movement.isValid() && movement < printerToday(offset));
}
bool dayClosedOf(int fault, const QDate& lastZMovement, qint64 offset)
{
    return fault == int(Fault::DayClosed) || (lastZMovement.isValid() && lastZMovement == printerToday(offset));
}
}  // namespace

// The Leitura X that opens a fiscal day: printed today, after the last Redução Z.
bool FiscalPrinterSim::xRequiredOf(const State& s)
{
    if (!s.requiresX) return false;
    if (!s.xAt.isValid() || s.xAt.date() != printerToday(s.clockOffset)) return true;
    return !s.memory.isEmpty() && s.xCoo < s.memory.last().coo;
}

Result FiscalPrinterSim::guard(State& s, bool prints)
{
    if (s.damaged) return Result::MemoryFault;
    if (s.fault == int(Fault::Off)) return Result::Off;
    if (s.fault == int(Fault::RefuseNextCall)) {
        s.fault = int(Fault::None);
        s.keep = true;
        return Result::Refused;
    }
    if (prints && s.fault == int(Fault::OutOfPaper)) return Result::OutOfPaper;
    // A clock set back before the last document would make the journal run backwards: the printer
    // prints nothing until its clock has passed that moment again.
    if (prints && s.lastMoment.isValid() && kvt::clock::now().addSecs(s.clockOffset) < s.lastMoment)
        return Result::ClockBehind;
    return Result::Ok;
}

// Controls -----------------------------------------------------------------------------------

void FiscalPrinterSim::setFault(Fault f) { control([&](State& s) { s.fault = int(f); }); }
Fault FiscalPrinterSim::fault() { return Fault(load().fault); }
void FiscalPrinterSim::setClockOffsetSeconds(qint64 seconds) { control([&](State& s) { s.clockOffset = seconds; }); }
void FiscalPrinterSim::setTruncation(bool on) { control([&](State& s) { s.truncation = on; }); }
void FiscalPrinterSim::setModel(const QString& mk, const QString& md, const QString& tp)
{
    control([&](State& s) { s.make = mk; s.model = md; s.type = tp; });
}
void FiscalPrinterSim::setSerialNumber(const QString& serial) { control([&](State& s) { s.serial = serial; }); }
void FiscalPrinterSim::setEcfNumber(int number) { control([&](State& s) { s.ecfNumber = number; }); }
void FiscalPrinterSim::setUser(const PrinterUser& user) { control([&](State& s) { s.user = user; }); }
void FiscalPrinterSim::setRequiresReadingX(bool on) { control([&](State& s) { s.requiresX = on; }); }

// Readings -----------------------------------------------------------------------------------

QDateTime FiscalPrinterSim::now() { return kvt::clock::now().addSecs(load().clockOffset); }
DocState FiscalPrinterSim::state() { return DocState(load().doc); }
int FiscalPrinterSim::coo() { return load().coo; }
int FiscalPrinterSim::ccf() { return load().ccf; }
int FiscalPrinterSim::gnf() { return load().gnf; }
int FiscalPrinterSim::grg() { return load().grg; }
int FiscalPrinterSim::crz() { return load().crz; }
int FiscalPrinterSim::cro() { return load().cro; }
int FiscalPrinterSim::cdc() { return load().cdc; }
Currency FiscalPrinterSim::grandTotal() { return load().gt; }
Currency FiscalPrinterSim::grossSales() { return load().gross; }
Currency FiscalPrinterSim::netSales() { State s = load(); return s.gross - s.cancellations - s.discounts; }
Currency FiscalPrinterSim::cancellations() { return load().cancellations; }
Currency FiscalPrinterSim::discounts() { return load().discounts; }
Currency FiscalPrinterSim::surcharges() { return load().surcharges; }
QMap<QString, Currency> FiscalPrinterSim::taxTotals() { return load().tax; }
QMap<int, Currency> FiscalPrinterSim::departmentTotals()
{
    QMap<int, Currency> m;
    const auto d = load().dept;
    for (auto it = d.begin(); it != d.end(); ++it) m[it.key().toInt()] = it.value();
    return m;
}
QList<TaxRate> FiscalPrinterSim::taxRates() { return load().rates; }
QList<PaymentForm> FiscalPrinterSim::paymentForms() { return load().forms; }
QStringList FiscalPrinterSim::departments() { return load().departments; }
bool FiscalPrinterSim::daylightSaving() { return load().dst; }
bool FiscalPrinterSim::truncation() { return load().truncation; }
bool FiscalPrinterSim::zPending() { State s = load(); return zPendingOf(s.fault, s.movementDate, s.clockOffset); }
bool FiscalPrinterSim::dayClosed() { State s = load(); return dayClosedOf(s.fault, s.lastZMovementDate, s.clockOffset); }
bool FiscalPrinterSim::zDoneToday()
{
    State s = load();
    return !s.memory.isEmpty() && s.memory.last().printedAt.date() == printerToday(s.clockOffset);
}
QDate FiscalPrinterSim::movementDate() { return load().movementDate; }
QList<ZRecord> FiscalPrinterSim::fiscalMemory() { return load().memory; }
QList<DayDocument> FiscalPrinterSim::dayDocuments(const QDate& day)
{
    QList<DayDocument> out;
    for (const auto& d : load().documents)
        if (d.at.date() == day) out.append(d);
    return out;
}
Currency FiscalPrinterSim::couponSubtotal() { return load().couponTotal(); }
Currency FiscalPrinterSim::couponPaid() { return load().paid; }
Currency FiscalPrinterSim::lastCouponPaid() { return load().lastPaid; }
Currency FiscalPrinterSim::change() { return load().change; }
int FiscalPrinterSim::itemCount() { return int(load().items.size()); }
Currency FiscalPrinterSim::itemValue(int n)
{
    const State s = load();
    if (s.doc != int(DocState::CouponOpen) || n < 1 || n > s.items.size() || s.items[n - 1].cancelled)
        return Currency(-1);
    const ItemSim& i = s.items[n - 1];
    return i.total - i.discount + i.surcharge;
}
QString FiscalPrinterSim::make() { return load().make; }
QString FiscalPrinterSim::model() { return load().model; }
QString FiscalPrinterSim::type() { return load().type; }
QString FiscalPrinterSim::serialNumber() { return load().serial; }
bool FiscalPrinterSim::documentsSinceZ() { return load().documentsSinceZ; }
int FiscalPrinterSim::ecfNumber() { return load().ecfNumber; }
PrinterUser FiscalPrinterSim::user() { return load().user; }
bool FiscalPrinterSim::requiresReadingX() { return load().requiresX; }
bool FiscalPrinterSim::xRequired() { return xRequiredOf(load()); }
bool FiscalPrinterSim::clockBehind()
{
    State s = load();
    return s.lastMoment.isValid() && kvt::clock::now().addSecs(s.clockOffset) < s.lastMoment;
}
QDateTime FiscalPrinterSim::lastDocumentAt() { return load().lastMoment; }
bool FiscalPrinterSim::lastCouponCancellable() { return load().lastCouponCancellable; }

// Commands -----------------------------------------------------------------------------------

Result FiscalPrinterSim::check()
{
    const State s = load();
    if (s.damaged) return Result::MemoryFault;
    return s.fault == int(Fault::Off) ? Result::Off : Result::Ok;
}

Result FiscalPrinterSim::openCoupon(const QString& consumerId, const QString& name, const QString& address)
{
    return transact([&](State& s) {
        if (auto r = guard(s, true); r != Result::Ok) return r;
        if (s.doc != int(DocState::Idle)) return Result::WrongState;
        if (zPendingOf(s.fault, s.movementDate, s.clockOffset)) return Result::ZPending;
        if (dayClosedOf(s.fault, s.lastZMovementDate, s.clockOffset)) return Result::DayClosed;
        if (xRequiredOf(s)) return Result::XRequired;
        s.coo++;
        if (!s.movementDate.isValid()) s.movementDate = printerToday(s.clockOffset);
        s.documentsSinceZ = true;
        s.doc = int(DocState::CouponOpen);
        s.consumerId = consumerId.trimmed(); s.consumerName = name.trimmed();
        s.items.clear(); s.couponTax.clear(); s.couponPayments.clear();
        s.subDiscount = s.subSurcharge = s.paid = s.change = Currency();
        s.couponCoo = s.coo;
        s.lastCouponCancellable = false;
        QStringList lines{"CUPOM FISCAL", QString("CCF:%1").arg(s.ccf + 1, 6, 10, QChar('0'))};
        if (!consumerId.trimmed().isEmpty()) lines << "CPF/CNPJ consumidor: " + consumerId.trimmed();
        if (!name.trimmed().isEmpty()) lines << "Nome: " + name.trimmed();
        if (!address.trimmed().isEmpty()) lines << "Endereço: " + address.trimmed();
        lines << "ITEM CÓDIGO DESCRIÇÃO QTD.UN.VL UNIT( R$) ST VL ITEM( R$)";
        print(s, lines);
        DayDocument d;
        d.coo = s.coo; d.kind = "CF"; d.at = kvt::clock::now().addSecs(s.clockOffset);
        d.ccf = s.ccf + 1; d.consumerId = s.consumerId; d.consumerName = s.consumerName;
        s.documents.append(d);
        return Result::Ok;
    });
}

namespace {
// "FF", "II", "NN"; an index "01".."16"; or a rate "1700" found among the programmed ones.
QString resolveTax(const QList<TaxRate>& rates, const QString& code)
{
    const QString c = code.trimmed().toUpper();
    if (c == "FF" || c == "F1" || c == "F") return "F";
    if (c == "II" || c == "I1" || c == "I") return "I";
    if (c == "NN" || c == "N1" || c == "N") return "N";
    bool ok = false;
    const int n = c.toInt(&ok);
    if (!ok) return {};
    if (c.size() == 2) return n >= 1 && n <= rates.size() ? QString("%1").arg(n, 2, 10, QChar('0')) : QString();
    for (int i = 0; i < rates.size(); ++i)
        if (rates[i].percentHundredths == n) return QString("%1").arg(i + 1, 2, 10, QChar('0'));
    return {};
}

void addTax(FiscalPrinterSim::State& s, const QString& code, Currency v)
{
    s.tax[code] += v;
    s.couponTax[code] += v;
}
}  // namespace

Result FiscalPrinterSim::sellItem(const QString& code, const QString& description, const QString& taxCode,
                                  Currency quantity, Currency unitPrice, Currency discount, Currency surcharge,
                                  int department, const QString& unit)
{
    return transact([&](State& s) {
        if (auto r = guard(s, true); r != Result::Ok) return r;
        if (s.doc != int(DocState::CouponOpen)) return Result::WrongState;
        const QString tax = resolveTax(s.rates, taxCode);
        if (tax.isEmpty()) return Result::TaxNotProgrammed;
        if (quantity <= Currency() || unitPrice < Currency() || department < 0 || department > kDepartments)
            return Result::BadParameter;
        ItemSim i;
        i.code = code.trimmed(); i.description = description.trimmed(); i.taxCode = tax; i.unit = unit.trimmed();
        i.quantity = quantity; i.unitPrice = unitPrice; i.department = department;
        i.total = (quantity * unitPrice).round(2, s.truncation ? Rounding::Cut : Rounding::HalfAwayFromZero);
        if (discount > i.total) return Result::BadParameter;
        i.discount = discount; i.surcharge = surcharge;
        s.items.append(i);
        s.gross += i.total + surcharge; s.gt += i.total + surcharge;
        s.discounts += discount; s.surcharges += surcharge;
        addTax(s, tax, i.total - discount + surcharge);
        if (department > 0) s.dept[QString::number(department)] += i.total - discount + surcharge;
        QStringList lines{QString("%1 %2 %3").arg(s.items.size(), 3, 10, QChar('0')).arg(i.code, i.description),
                          rightAligned(QString("%1 %2 X %3").arg(quantity.toBR(3, false), i.unit, unitPrice.toBR(2, false)),
                                       tax + " " + money(i.total))};
        if (!discount.isZero()) lines << rightAligned("desconto item", "-" + money(discount));
        if (!surcharge.isZero()) lines << rightAligned("acréscimo item", "+" + money(surcharge));
        print(s, lines);
        return Result::Ok;
    });
}

Result FiscalPrinterSim::discountItem(int item, Currency discount, Currency surcharge)
{
    return transact([&](State& s) {
        if (auto r = guard(s, true); r != Result::Ok) return r;
        if (s.doc != int(DocState::CouponOpen)) return Result::WrongState;
        if (item < 1 || item > s.items.size()) return Result::BadParameter;
        ItemSim& i = s.items[item - 1];
        if (i.cancelled || discount > i.total - i.discount + i.surcharge) return Result::BadParameter;
        i.discount += discount; i.surcharge += surcharge;
        s.discounts += discount; s.surcharges += surcharge;
        s.gross += surcharge; s.gt += surcharge;
        addTax(s, i.taxCode, surcharge - discount);
        if (i.department > 0) s.dept[QString::number(i.department)] += surcharge - discount;
        QStringList lines;
        if (!discount.isZero()) lines << rightAligned(QString("desconto item %1").arg(item, 3, 10, QChar('0')), "-" + money(discount));
        if (!surcharge.isZero()) lines << rightAligned(QString("acréscimo item %1").arg(item, 3, 10, QChar('0')), "+" + money(surcharge));
        print(s, lines);
        return Result::Ok;
    });
}

Result FiscalPrinterSim::cancelItem(int item)
{
    return transact([&](State& s) {
        if (auto r = guard(s, true); r != Result::Ok) return r;
        if (s.doc != int(DocState::CouponOpen)) return Result::WrongState;
        if (item == 0) item = int(s.items.size());
        if (item < 1 || item > s.items.size() || s.items[item - 1].cancelled) return Result::CancelNotAllowed;
        ItemSim& i = s.items[item - 1];
        const Currency value = i.total - i.discount + i.surcharge;
        i.cancelled = true;
        s.cancellations += value;
        addTax(s, i.taxCode, -value);
        if (i.department > 0) s.dept[QString::number(i.department)] -= value;
        print(s, {rightAligned(QString("cancelamento item %1").arg(item, 3, 10, QChar('0')), "-" + money(value))});
        return Result::Ok;
    });
}

Result FiscalPrinterSim::startClosing(Currency discount, Currency surcharge)
{
    return transact([&](State& s) {
        if (auto r = guard(s, true); r != Result::Ok) return r;
        // A second adjustment of the subtotal (a surcharge after the discount) is taken while
        // nothing has been paid yet.
        const bool again = s.doc == int(DocState::Totalling) && s.paid.isZero();
        if (s.doc != int(DocState::CouponOpen) && !again) return Result::WrongState;
        const Currency before = s.couponTotal();
        if (discount < Currency() || surcharge < Currency() || discount > before) return Result::BadParameter;
        // The subtotal's adjustment is shared among the coupon's tax codes in proportion to their
        // amounts, the rounding remainder going to the last code, so that the totalizers add up.
        auto distribute = [&](Currency value, int sign) {
            if (value.isZero() || before.isZero()) return;
            QMap<QString, Currency> base;
            for (const auto& i : s.items)
                if (!i.cancelled) base[i.taxCode] += i.total - i.discount + i.surcharge;
            Currency whole;
            for (const Currency& b : base) whole += b;
            if (whole.isZero()) whole = before;
            Currency left = value;
            auto keys = base.keys();
            for (int k = 0; k < keys.size(); ++k) {
                Currency part = k + 1 == keys.size() ? left : (value * base[keys[k]] / whole).round(2, Rounding::Cut);
                left -= part;
                addTax(s, keys[k], sign > 0 ? part : -part);
            }
        };
        distribute(discount, -1);
        distribute(surcharge, +1);
        s.subDiscount = again ? s.subDiscount + discount : discount;
        s.subSurcharge = again ? s.subSurcharge + surcharge : surcharge;
        s.discounts += discount; s.surcharges += surcharge; s.gross += surcharge; s.gt += surcharge;
        s.doc = int(DocState::Totalling);
        QStringList lines{rightAligned("SUBTOTAL R$", money(before))};
        if (!discount.isZero()) lines << rightAligned("desconto subtotal", "-" + money(discount));
        if (!surcharge.isZero()) lines << rightAligned("acréscimo subtotal", "+" + money(surcharge));
        lines << rightAligned("TOTAL R$", money(s.couponTotal()));
        print(s, lines);
        return Result::Ok;
    });
}

Result FiscalPrinterSim::pay(const QString& form, Currency value, const QString& description)
{
    return transact([&](State& s) {
        if (auto r = guard(s, true); r != Result::Ok) return r;
        if (s.doc != int(DocState::Totalling) && s.doc != int(DocState::Paying)) return Result::WrongState;
        if (value <= Currency()) return Result::BadParameter;
        int found = -1;
        for (int i = 0; i < s.forms.size(); ++i)
            if (s.forms[i].name.compare(form.trimmed(), Qt::CaseInsensitive) == 0) found = i;
        if (found < 0) return Result::PaymentNotProgrammed;
        s.forms[found].dayTotal += value;
        s.couponPayments[s.forms[found].name] += value;
        s.paid += value;
        s.doc = s.paid >= s.couponTotal() ? int(DocState::Closing) : int(DocState::Paying);
        QStringList lines{rightAligned(s.forms[found].name, money(value))};
        if (!description.trimmed().isEmpty()) lines << description.trimmed();
        if (s.doc == int(DocState::Closing)) {
            s.change = s.paid - s.couponTotal();
            // Change goes back in cash.
            if (!s.change.isZero()) {
                s.forms[0].dayTotal -= s.change;
                lines << rightAligned("TROCO R$", money(s.change));
            }
        }
        print(s, lines);
        return Result::Ok;
    });
}

namespace {
QStringList itemLines(const QList<ItemSim>& items)
{
    QStringList out;
    for (const auto& i : items)
        out << QStringList{i.code, i.description, i.taxCode, QString::number(i.quantity.raw()),
                           QString::number(i.unitPrice.raw()), QString::number(i.total.raw()),
                           i.cancelled ? "1" : "0", QString::number(i.discount.raw()),
                           QString::number(i.surcharge.raw()), i.unit}.join('|');
    return out;
}
}  // namespace

Result FiscalPrinterSim::finishClosing(const QString& message)
{
    return transact([&](State& s) {
        if (auto r = guard(s, true); r != Result::Ok) return r;
        if (s.doc != int(DocState::Closing)) return Result::WrongState;
        s.ccf++;
        s.doc = int(DocState::Idle);
        s.lastPaid = s.paid;
        s.lastCouponCancellable = true;
        QStringList lines;
        for (const auto& l : message.split('\n'))
            if (!l.trimmed().isEmpty()) lines << l.trimmed();
        lines << "ECF-IF " + s.serial;
        print(s, lines);
        for (auto& d : s.documents)
            if (d.coo == s.couponCoo && d.kind == "CF") {
                d.total = s.couponTotal();
                d.subtotalDiscount = s.subDiscount; d.subtotalSurcharge = s.subSurcharge;
                d.lines = itemLines(s.items);
            }
        return Result::Ok;
    });
}

Result FiscalPrinterSim::cancelCoupon()
{
    return transact([&](State& s) {
        if (auto r = guard(s, true); r != Result::Ok) return r;
        return cancelOpenCoupon(s);
    });
}

// The open coupon, or the last one while nothing followed it, cancelled on the state `s`.
Result FiscalPrinterSim::cancelOpenCoupon(State& s)
{
    const bool open = s.doc == int(DocState::CouponOpen) || s.doc == int(DocState::Totalling)
                      || s.doc == int(DocState::Paying) || s.doc == int(DocState::Closing);
    if (!open && !(s.doc == int(DocState::Idle) && s.lastCouponCancellable)) return Result::CancelNotAllowed;
    const Currency total = s.couponTotal();
    const Currency openDiscount = s.subDiscount, openSurcharge = s.subSurcharge;
    const QStringList openLines = itemLines(s.items);
    for (auto it = s.couponTax.begin(); it != s.couponTax.end(); ++it) s.tax[it.key()] -= it.value();
    for (const auto& i : s.items)
        if (!i.cancelled && i.department > 0) s.dept[QString::number(i.department)] -= i.total - i.discount + i.surcharge;
    for (auto it = s.couponPayments.begin(); it != s.couponPayments.end(); ++it)
        for (auto& f : s.forms)
            if (f.name == it.key()) f.dayTotal -= it.value();
    if (!s.change.isZero()) s.forms[0].dayTotal += s.change;
    s.cancellations += total;
    s.couponTax.clear(); s.couponPayments.clear();
    for (auto& i : s.items) i.cancelled = true;
    s.subDiscount = s.subSurcharge = Currency();
    for (auto& d : s.documents)
        if (d.coo == s.couponCoo && d.kind == "CF") {
            d.cancelled = true;
            if (open) {
                // Cancelled before its closing: the document keeps what was sold on it.
                d.total = total;
                d.subtotalDiscount = openDiscount; d.subtotalSurcharge = openSurcharge;
                d.lines = openLines;
            }
        }
    if (!open) {
        s.coo++;   // the cancellation of a closed coupon is a document of its own
        DayDocument d;
        d.coo = s.coo; d.kind = "CC"; d.at = kvt::clock::now().addSecs(s.clockOffset); d.total = total;
        s.documents.append(d);
    } else {
        s.ccf++;
    }
    s.doc = int(DocState::Idle);
    s.lastCouponCancellable = false;
    s.paid = s.change = Currency();
    print(s, {"CUPOM FISCAL CANCELADO", QString("COO do cupom: %1").arg(s.couponCoo, 6, 10, QChar('0')),
              rightAligned("VALOR CANCELADO R$", money(total))});
    return Result::Ok;
}

namespace {
bool nonFiscalAllowed(const FiscalPrinterSim::State& s)
{
    return s.doc == int(DocState::Idle);
}
}  // namespace

Result FiscalPrinterSim::openLinkedReceipt(const QString& form, Currency value, int coo)
{
    return transact([&](State& s) {
        if (auto r = guard(s, true); r != Result::Ok) return r;
        if (!nonFiscalAllowed(s)) return Result::WrongState;
        bool found = false;
        for (const auto& f : s.forms)
            if (f.name.compare(form.trimmed(), Qt::CaseInsensitive) == 0) found = true;
        if (!found) return Result::PaymentNotProgrammed;
        s.coo++; s.gnf++; s.cdc++;
        s.documentsSinceZ = true;
        if (!s.movementDate.isValid()) s.movementDate = printerToday(s.clockOffset);
        s.doc = int(DocState::LinkedReceipt);
        s.lastCouponCancellable = false;
        print(s, {"COMPROVANTE NÃO FISCAL VINCULADO",
                  QString("COO do cupom: %1").arg(coo > 0 ? coo : s.couponCoo, 6, 10, QChar('0')),
                  rightAligned(form.trimmed(), value.isZero() ? QString() : money(value))});
        s.documents.append({s.coo, "CC", kvt::clock::now().addSecs(s.clockOffset), value, false, {}});
        return Result::Ok;
    });
}

Result FiscalPrinterSim::openReport()
{
    return transact([&](State& s) {
        if (auto r = guard(s, true); r != Result::Ok) return r;
        if (s.doc == int(DocState::Report)) return Result::Ok;
        if (!nonFiscalAllowed(s)) return Result::WrongState;
        if (zPendingOf(s.fault, s.movementDate, s.clockOffset)) return Result::ZPending;
        s.coo++; s.grg++; s.gnf++;
        s.documentsSinceZ = true;
        if (!s.movementDate.isValid()) s.movementDate = printerToday(s.clockOffset);
        s.doc = int(DocState::Report);
        s.lastCouponCancellable = false;
        print(s, {"RELATÓRIO GERENCIAL"});
        s.documents.append({s.coo, "RG", kvt::clock::now().addSecs(s.clockOffset), {}, false, {}});
        return Result::Ok;
    });
}

Result FiscalPrinterSim::printText(const QString& text)
{
    return transact([&](State& s) {
        if (auto r = guard(s, true); r != Result::Ok) return r;
        if (s.doc != int(DocState::Report) && s.doc != int(DocState::LinkedReceipt)) return Result::WrongState;
        QStringList lines;
        for (const auto& part : QString(text).replace("\r\n", "\n").split('\n')) {
            QString rest = part;
            do {
                lines << rest.left(kTapeWidth);
                rest = rest.mid(kTapeWidth);
            } while (!rest.isEmpty());
        }
        print(s, lines);
        return Result::Ok;
    });
}

Result FiscalPrinterSim::closeDocument()
{
    return transact([&](State& s) {
        if (auto r = guard(s, true); r != Result::Ok) return r;
        if (s.doc != int(DocState::Report) && s.doc != int(DocState::LinkedReceipt)
            && s.doc != int(DocState::NonFiscal))
            return Result::WrongState;
        s.doc = int(DocState::Idle);
        print(s, {"FIM DO DOCUMENTO"});
        return Result::Ok;
    });
}

Result FiscalPrinterSim::withdrawal(Currency value)
{
    return transact([&](State& s) {
        if (auto r = guard(s, true); r != Result::Ok) return r;
        if (!nonFiscalAllowed(s)) return Result::WrongState;
        if (value <= Currency()) return Result::BadParameter;
        if (zPendingOf(s.fault, s.movementDate, s.clockOffset)) return Result::ZPending;
        s.coo++; s.gnf++;
        s.documentsSinceZ = true;
        if (!s.movementDate.isValid()) s.movementDate = printerToday(s.clockOffset);
        s.nonFiscal += value;
        s.lastCouponCancellable = false;
        print(s, {"COMPROVANTE NÃO FISCAL", rightAligned("SANGRIA", money(value))});
        s.documents.append({s.coo, "NF", kvt::clock::now().addSecs(s.clockOffset), value, false, {}});
        return Result::Ok;
    });
}

namespace {
// The day's totals as the X and the Z print them: the gross sale, what came off it, the net sale
// and the grand total, then each tax code's figure.
QStringList totaisDoDia(const FiscalPrinterSim::State& s)
{
    QStringList lines{rightAligned("VENDA BRUTA DIÁRIA", money(s.gross)),
                      rightAligned("CANCELAMENTOS", money(s.cancellations)),
                      rightAligned("DESCONTOS", money(s.discounts)),
                      rightAligned("VENDA LÍQUIDA", money(s.gross - s.cancellations - s.discounts)),
                      rightAligned("GT FINAL", money(s.gt))};
    for (auto it = s.tax.begin(); it != s.tax.end(); ++it) lines << rightAligned(it.key(), money(it.value()));
    return lines;
}
}  // namespace

Result FiscalPrinterSim::readingX()
{
    return transact([&](State& s) {
        if (auto r = guard(s, true); r != Result::Ok) return r;
        if (!nonFiscalAllowed(s)) return Result::WrongState;
        s.coo++;
        s.documentsSinceZ = true;
        if (!s.movementDate.isValid() && !dayClosedOf(s.fault, s.lastZMovementDate, s.clockOffset))
            s.movementDate = printerToday(s.clockOffset);
        s.lastCouponCancellable = false;
        s.xAt = kvt::clock::now().addSecs(s.clockOffset);
        s.xCoo = s.coo;
        print(s, QStringList{"LEITURA X"} + totaisDoDia(s));
        s.documents.append({s.coo, "LX", kvt::clock::now().addSecs(s.clockOffset), {}, false, {}});
        return Result::Ok;
    });
}

Result FiscalPrinterSim::reductionZ(const QDateTime& adjust)
{
    return transact([&](State& s) {
        if (auto r = guard(s, true); r != Result::Ok) return r;
        if (s.doc == int(DocState::Report) || s.doc == int(DocState::LinkedReceipt)) s.doc = int(DocState::Idle);
        // An open coupon is cancelled by the Z, as the printer does: in the same command, so that a
        // stop in between never leaves the coupon cancelled without its Z.
        if (s.doc != int(DocState::Idle))
            if (auto r = cancelOpenCoupon(s); r != Result::Ok) return r;
        if (dayClosedOf(s.fault, s.lastZMovementDate, s.clockOffset) && !zPendingOf(s.fault, s.movementDate, s.clockOffset))
            return Result::DayClosed;
        if (adjust.isValid()) {
            // Within the hour: a printer adjusts its clock by at most minutes at the Z.
            // Never back before the last document: the journal keeps its order.
            const qint64 diff = kvt::clock::now().addSecs(s.clockOffset).secsTo(adjust);
            if (qAbs(diff) <= 3600 && !(s.lastMoment.isValid() && adjust < s.lastMoment)) s.clockOffset += diff;
        }
        s.coo++; s.crz++;
        ZRecord z;
        z.crz = s.crz; z.coo = s.coo; z.cro = s.cro;
        z.movementDate = s.movementDate.isValid() ? s.movementDate : printerToday(s.clockOffset);
        z.printedAt = kvt::clock::now().addSecs(s.clockOffset);
        z.grandTotal = s.gt; z.grossSales = s.gross; z.cancellations = s.cancellations;
        z.discounts = s.discounts; z.surcharges = s.surcharges; z.taxTotals = s.tax;
        z.ccf = s.ccf; z.gnf = s.gnf; z.grg = s.grg; z.cdc = s.cdc; z.nonFiscal = s.nonFiscal;
        s.memory.append(z);
        QStringList lines{"REDUÇÃO Z", QString("Movimento do dia: %1").arg(z.movementDate.toString("dd/MM/yyyy")),
                          QString("CRZ:%1  CRO:%2").arg(s.crz, 4, 10, QChar('0')).arg(s.cro, 3, 10, QChar('0'))};
        print(s, lines + totaisDoDia(s));
        s.documents.append({s.coo, "RZ", z.printedAt, s.gross, false, {}});
        // The detail memory keeps what the CAT52 files of recent days need; older days are dropped so
        // that the state file stays small.
        const QDate oldest = z.printedAt.date().addDays(-62);
        s.documents.erase(std::remove_if(s.documents.begin(), s.documents.end(),
                                         [&](const DayDocument& d) { return d.at.date() < oldest; }),
                          s.documents.end());
        s.lastZMovementDate = z.movementDate;
        s.movementDate = QDate();
        s.documentsSinceZ = false;
        s.gross = s.cancellations = s.discounts = s.surcharges = s.nonFiscal = Currency();
        s.tax.clear(); s.dept.clear();
        for (auto& f : s.forms) f.dayTotal = Currency();
        s.lastCouponCancellable = false;
        if (s.fault == int(Fault::ZPending)) s.fault = int(Fault::None);
        return Result::Ok;
    });
}

Result FiscalPrinterSim::fiscalMemoryReport(const QDate& from, const QDate& to)
{
    return transact([&](State& s) {
        if (auto r = guard(s, true); r != Result::Ok) return r;
        if (!nonFiscalAllowed(s)) return Result::WrongState;
        if (!from.isValid() || !to.isValid() || to < from) return Result::BadParameter;
        s.coo++;
        QStringList lines{"LEITURA DA MEMÓRIA FISCAL",
                          QString("Período: %1 a %2").arg(from.toString("dd/MM/yyyy"), to.toString("dd/MM/yyyy"))};
        for (const auto& z : s.memory)
            if (z.movementDate >= from && z.movementDate <= to)
                lines << rightAligned(QString("CRZ %1 %2").arg(z.crz, 4, 10, QChar('0')).arg(z.movementDate.toString("dd/MM/yyyy")),
                                      money(z.grossSales));
        print(s, lines);
        return Result::Ok;
    });
}

Result FiscalPrinterSim::nameDepartment(int index, const QString& name)
{
    return transact([&](State& s) {
        if (auto r = guard(s, false); r != Result::Ok) return r;
        if (index < 1 || index > kDepartments) return Result::BadParameter;
        const QString n = name.left(10).trimmed();
        if (s.departments[index - 1] == n) return Result::Ok;
        if (s.documentsSinceZ || s.doc != int(DocState::Idle)) return Result::TablesLocked;
        s.departments[index - 1] = n;
        return Result::Ok;
    });
}

Result FiscalPrinterSim::programPaymentForm(const QString& name, bool linked)
{
    return transact([&](State& s) {
        if (auto r = guard(s, false); r != Result::Ok) return r;
        const QString n = name.left(16).trimmed();
        if (n.isEmpty()) return Result::BadParameter;
        for (const auto& f : s.forms)
            if (f.name.compare(n, Qt::CaseInsensitive) == 0) return Result::Ok;
        if (s.documentsSinceZ || s.doc != int(DocState::Idle)) return Result::TablesLocked;
        if (s.forms.size() >= kMaxPaymentForms) return Result::BadParameter;
        s.forms.append({n, linked, {}});
        return Result::Ok;
    });
}

Result FiscalPrinterSim::programTaxRate(const QString& kind, int percentHundredths)
{
    return transact([&](State& s) {
        if (auto r = guard(s, false); r != Result::Ok) return r;
        if ((kind != "T" && kind != "S") || percentHundredths <= 0 || percentHundredths >= 10000) return Result::BadParameter;
        if (s.documentsSinceZ || s.doc != int(DocState::Idle)) return Result::TablesLocked;
        if (s.rates.size() >= kMaxTaxRates) return Result::BadParameter;
        s.rates.append({kind, percentHundredths});
        return Result::Ok;
    });
}

Result FiscalPrinterSim::setDaylightSaving(bool on)
{
    return transact([&](State& s) {
        if (auto r = guard(s, false); r != Result::Ok) return r;
        if (s.dst == on) return Result::Ok;
        if (s.documentsSinceZ || s.doc != int(DocState::Idle)) return Result::TablesLocked;
        s.dst = on;
        s.clockOffset += on ? 3600 : -3600;
        return Result::Ok;
    });
}

Result FiscalPrinterSim::openDrawer()
{
    return transact([&](State& s) {
        const Result r = guard(s, false);
        if (r == Result::Ok) ++s.drawerOpenings;
        return r;
    });
}

int FiscalPrinterSim::drawerOpenings() { return load().drawerOpenings; }

Result FiscalPrinterSim::authenticate()
{
    return transact([&](State& s) {
        const Result r = guard(s, false);
        if (r == Result::Ok) ++s.authentications;
        return r;
    });
}

int FiscalPrinterSim::authentications() { return load().authentications; }

// CAT52 file (Ato COTEPE/ICMS 17/04) -----------------------------------------------------------

namespace {

QString alpha(const QString& text, int width) { return text.left(width).leftJustified(width, ' '); }
QString num(qint64 value, int width) { return simtext::digits(value, width); }
// A value of four decimals as digits with `decimals` implied decimals, cut.
QString scaled(Currency value, int decimals, int width)
{
    qint64 raw = value.raw();
    for (int i = decimals; i < 4; ++i) raw /= 10;
    return num(raw, width);
}
QString onlyDigits(const QString& text)
{
    QString d;
    for (QChar c : text)
        if (c.isDigit()) d += c;
    return d.isEmpty() ? QStringLiteral("0") : d;
}
QString numText(const QString& text, int width) { return onlyDigits(text).right(width).rightJustified(width, '0'); }
QChar dayDigit(int n) { return n < 10 ? QChar('0' + n) : QChar(n + 55); }

// "01T1700" for a rate totalizer, "F1", "I1", "N1" for substitution, exempt and not levied.
QString totalizerCode(const QList<TaxRate>& rates, const QString& tax)
{
    if (tax == "F" || tax == "I" || tax == "N") return tax + "1";
    const int i = tax.toInt();
    if (i < 1 || i > rates.size()) return tax;
    return num(i, 2) + rates[i - 1].kind + num(rates[i - 1].percentHundredths, 4);
}

}  // namespace

QString FiscalPrinterSim::cat52ModelCode(const QString& model)
{
    // The Ato's codes of the Bematech models; the first matching beginning wins.
    struct Code { const char* start; bool exact; const char* code; };
    static const Code codes[] = {
        {"MP-20 FI II", false, "BE6"},   {"MP-40 FI II", false, "BE8"},   {"MP-25 FI", true, "BEB"},
        {"MP-50 FI", false, "BEC"},      {"MP-2000 TH FI", false, "BED"}, {"MP-2100 TH FI", false, "BEE"},
        {"MP-3000 TH FI", false, "BEF"}, {"MP-6000 TH FI", false, "BEG"}, {"MP-6100 TH FI", false, "BEH"},
        {"MP-4000 TH FI", false, "BEJ"},
    };
    const QString m = model.trimmed();
    for (const auto& c : codes) {
        const QString start = QString::fromLatin1(c.start);
        if (c.exact ? m == start : m.startsWith(start)) return QString::fromLatin1(c.code);
    }
    return QStringLiteral("BEX");
}

QString FiscalPrinterSim::cat52DayCode(const QDate& day)
{
    return QString(dayDigit(day.day())) + dayDigit(day.month()) + dayDigit(day.year() % 100);
}

QString FiscalPrinterSim::cat52FileName(const QDate& day)
{
    const State s = load();
    return cat52ModelCode(s.model) + s.serial.leftJustified(20).left(20).right(5) + "." + cat52DayCode(day) + ".mfd";
}

QByteArray FiscalPrinterSim::atoCotepe1704(const QDate& day)
{
    const State s = load();
    const QString fab = alpha(s.serial, 20) + " ";   // serial number, additional fiscal memory
    const QString model = alpha(s.model, 20);
    const QString userNo = "01";

    // The Redução Z that closed the movement of the day, and the documents of that movement.
    int zIndex = -1;
    for (int i = 0; i < s.memory.size(); ++i)
        if (s.memory[i].movementDate == day) zIndex = i;
    const ZRecord* z = zIndex >= 0 ? &s.memory[zIndex] : nullptr;
    const int fromCoo = zIndex > 0 ? s.memory[zIndex - 1].coo : 0;
    QList<DayDocument> docs;
    for (const auto& d : s.documents) {
        const bool in = z ? d.coo > fromCoo && d.coo <= z->coo : d.at.date() == day;
        if (in) docs.append(d);
    }

    QStringList lines;
    // E01: the ECF.
    lines << "E01" + fab + alpha(s.type, 7) + alpha(s.make, 20) + model + alpha("01.00.00", 10) + "20000101"
                 + "000000" + num(s.ecfNumber, 3) + numText(s.user.cnpj, 14) + "TDM"
                 + num(z ? z->crz : s.crz, 6) + num(z ? z->crz : s.crz, 6) + day.toString("yyyyMMdd")
                 + day.toString("yyyyMMdd") + alpha("01.00.00", 8) + alpha("AC1704 01.00.00", 15);
    // E02: the holder of the printer.
    const QDate registered = s.memory.isEmpty() ? day : s.memory.first().printedAt.date();
    lines << "E02" + fab + model + numText(s.user.cnpj, 14) + alpha(s.user.stateRegistration, 14)
                 + alpha(s.user.name, 40) + alpha(s.user.address, 120) + registered.toString("yyyyMMdd") + "000000"
                 + num(s.cro, 6) + num(0, 18) + userNo;
    // E11: counters and the grand totalizer, as they stood at the Z (or stand now).
    lines << "E11" + fab + model + num(z ? z->crz : s.crz, 6) + num(z ? z->cro : s.cro, 6)
                 + num(z ? z->coo : s.coo, 6) + num(z ? z->gnf : s.gnf, 6) + num(z ? z->ccf : s.ccf, 6) + num(0, 6)
                 + num(0, 6) + num(z ? z->grg : s.grg, 6) + num(0, 6) + num(z ? z->cdc : s.cdc, 6)
                 + simtext::cents(z ? z->grandTotal : s.gt, 18);
    if (z) {
        const QString head = model + userNo + num(z->crz, 6);
        // E12: the Redução Z.
        lines << "E12" + fab + head + num(z->coo, 6) + num(z->cro, 6) + z->movementDate.toString("yyyyMMdd")
                     + z->printedAt.toString("yyyyMMdd") + z->printedAt.toString("hhmmss")
                     + simtext::cents(z->grossSales, 14) + "N";
        // E13: the partial totalizers.
        auto e13 = [&](const QString& code, Currency v) {
            lines << "E13" + fab + head + alpha(code, 7) + simtext::cents(v, 13);
        };
        for (int i = 1; i <= s.rates.size(); ++i) e13(totalizerCode(s.rates, num(i, 2)), z->taxTotals.value(num(i, 2)));
        e13("F1", z->taxTotals.value("F"));
        e13("I1", z->taxTotals.value("I"));
        e13("N1", z->taxTotals.value("N"));
        e13("OPNF", z->nonFiscal);
        e13("DT", z->discounts);
        e13("AT", z->surcharges);
        e13("Can-T", z->cancellations);
    }
    // E14 and E15: the coupons and their items.
    for (const auto& d : docs) {
        if (d.kind != "CF") continue;
        Currency subtotal;
        QStringList items;
        int n = 0;
        for (const auto& l : d.lines) {
            const QStringList f = l.split('|');
            if (f.size() < 10) continue;
            ++n;
            const Currency qty = Currency::fromRaw(f[3].toLongLong()), price = Currency::fromRaw(f[4].toLongLong());
            const Currency total = Currency::fromRaw(f[5].toLongLong());
            const Currency disc = Currency::fromRaw(f[7].toLongLong()), plus = Currency::fromRaw(f[8].toLongLong());
            const bool cancelled = f[6] == "1";
            const Currency net = total - disc + plus;
            if (!cancelled) subtotal += net;
            const int priceDecimals = price.raw() % 100 == 0 ? 2 : 3;
            items << "E15" + fab + model + userNo + num(d.coo, 6) + num(d.ccf, 6) + num(n, 3) + alpha(f[0], 14)
                         + alpha(f[1], 100) + scaled(qty, 3, 7) + alpha(f[9], 3) + scaled(price, priceDecimals, 8)
                         + simtext::cents(disc, 8) + simtext::cents(plus, 8) + simtext::cents(net, 14)
                         + alpha(totalizerCode(s.rates, f[2]), 7) + (cancelled ? "S" : "N")
                         + scaled(cancelled ? qty : Currency(), 3, 7) + simtext::cents(cancelled ? net : Currency(), 13)
                         + simtext::cents(cancelled ? plus : Currency(), 13) + (s.truncation ? "T" : "A") + "3"
                         + QString::number(priceDecimals);
        }
        const QString order = !d.subtotalDiscount.isZero() ? "D" : (!d.subtotalSurcharge.isZero() ? "A" : " ");
        lines << "E14" + fab + model + userNo + num(d.ccf, 6) + num(d.coo, 6) + d.at.toString("yyyyMMdd")
                     + simtext::cents(subtotal, 14) + simtext::cents(d.subtotalDiscount, 13) + "V"
                     + simtext::cents(d.subtotalSurcharge, 13) + "V" + simtext::cents(d.total, 14)
                     + (d.cancelled ? "S" : "N") + simtext::cents(d.cancelled ? d.subtotalSurcharge : Currency(), 13)
                     + order + alpha(d.consumerName, 40) + numText(d.consumerId, 14);
        lines << items;
    }
    QString text;
    for (const auto& l : lines) text += l + "\r\n";
    return codec::toWindows1252(text);
}

bool FiscalPrinterSim::writeAtoCotepe1704(const QDate& day, const QString& windowsPath)
{
    const QString local = paths::toLocal(windowsPath);
    QDir().mkpath(QFileInfo(local).absolutePath());
    QSaveFile f(local);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(atoCotepe1704(day));
    return f.commit();
}

QString resultText(Result r)
{
    switch (r) {
    case Result::Ok: return "ok";
    case Result::Off: return "off";
    case Result::OutOfPaper: return "out of paper";
    case Result::WrongState: return "wrong state";
    case Result::ZPending: return "Z pending";
    case Result::DayClosed: return "day closed";
    case Result::BadParameter: return "bad parameter";
    case Result::TaxNotProgrammed: return "tax rate not programmed";
    case Result::PaymentNotProgrammed: return "payment form not programmed";
    case Result::CancelNotAllowed: return "cancel not allowed";
    case Result::Refused: return "refused";
    case Result::TablesLocked: return "tables locked";
    case Result::XRequired: return "Leitura X required";
    case Result::ClockBehind: return "clock behind the last document";
    case Result::MemoryFault: return "fiscal memory fault";
    case Result::WriteError: return "write error";
    }
    return {};
}

}  // namespace kvt::devices
