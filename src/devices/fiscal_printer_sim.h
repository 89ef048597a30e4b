#pragma once
// One simulated fiscal printer (ECF) under the drive root, which every brand's function set drives.
// Its whole state lives in a file that is rewritten (temporary file + rename) after every command;
// every document it prints is appended as text to a tape file. A restart of the program, or another
// program on the same root (the shared-printer service), sees the same printer.
// - Each command runs under a lock on the state, as a real printer's port takes one command at a
//   time: two programs selling at once lose nothing.
// - Each command is all or nothing across state and tape: the tape is written first and the state
//   records how much of it is its own, so a stop at any point shows the command done (memory and
//   tape) or not done, and a tape tail of a command that never reached the state is cut away.
// - A command whose state or tape cannot be written (a full disk) is refused with WriteError and
//   leaves both as they were.
// - A state file that is there but damaged or cut is a fiscal memory that failed: every command is
//   refused with MemoryFault and the file is left untouched; it is never taken for a new printer.

#include "platform/currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace kvt::devices {

// A device library that is not installed: the Windows error "file not found" (53), raised at a
// call as the system's callers expect.
class LibraryMissing : public std::runtime_error {
public:
    explicit LibraryMissing(const QString& library)
        : std::runtime_error(("Arquivo não encontrado: " + library).toStdString()), library_(library) {}
    int number() const { return 53; }
    QString description() const { return QStringLiteral("Arquivo não encontrado"); }
    QString library() const { return library_; }
private:
    QString library_;
};

// Faults set by tests and by the demo; kept in the state file so that they survive a restart.
enum class Fault {
    None,
    Off,             // switched off: no answer to any command
    OutOfPaper,      // refuses every printing command
    ZPending,        // the movement of the previous day waits for its Redução Z
    DayClosed,       // today's Redução Z was already printed
    RefuseNextCall,  // the next command is refused once
    LibraryMissing,  // the brand's library raises error 53 at every call
};


enum class DocState { Idle, CouponOpen, Totalling, Paying, Closing, NonFiscal, LinkedReceipt, Report };

enum class Result {
    Ok,
    Off,
    OutOfPaper,
    WrongState,       // command not allowed in the printer's state
    ZPending,
    DayClosed,
    BadParameter,
    TaxNotProgrammed,
    PaymentNotProgrammed,
    CancelNotAllowed,
    Refused,          // injected refusal
    TablesLocked,     // programming outside the window between a Z and the next document
    XRequired,        // the fiscal day wants its Leitura X before the first coupon
    ClockBehind,      // the clock is earlier than the last document recorded: nothing is printed
    MemoryFault,      // the state file is damaged: the printer answers nothing else until repaired
    WriteError,       // the command could not be recorded (full disk): nothing was done
};

struct ItemSim {
    QString code, description, taxCode, unit;
    Currency unitPrice, quantity, total, discount, surcharge;
    int department = 0;
    bool cancelled = false;
};

struct TaxRate {
    QString kind;    // "T" ICMS or "S" ISS
    int percentHundredths = 0;   // 1700 = 17,00 %
};

struct PaymentForm {
    QString name;            // as programmed, up to 16 characters
    bool linked = false;     // accepts a linked non-fiscal receipt
    Currency dayTotal;
};

// One record of the fiscal memory: what a Redução Z stores.
struct ZRecord {
    int crz = 0, coo = 0, cro = 0;
    QDate movementDate;
    QDateTime printedAt;
    Currency grandTotal, grossSales, cancellations, discounts, surcharges;
    QMap<QString, Currency> taxTotals;   // "01".."16", "F", "I", "N"
    int ccf = 0, gnf = 0, grg = 0, cdc = 0;
    Currency nonFiscal;
};

// A document of the day, for the CAT52 file.
struct DayDocument {
    int coo = 0;
    QString kind;   // "CF" coupon, "NF" non-fiscal, "RG" report, "LX", "RZ", "CC" linked receipt
    QDateTime at;
    Currency total;
    bool cancelled = false;
    // items: code|description|tax|qty|price|total|cancelled|discount|surcharge|unit
    QStringList lines;
    int ccf = 0;                           // coupons only
    Currency subtotalDiscount, subtotalSurcharge;
    QString consumerId, consumerName;
};

// The holder of the printer (E02 of the CAT52 file).
struct PrinterUser {
    QString cnpj, stateRegistration, name, address;
};

class FiscalPrinterSim {
public:
    // The printer kept under C:\FiscalPrinterSim of the current drive root.
    FiscalPrinterSim();
    static QString stateFile();   // Windows paths
    static QString tapeFile();

    // Test and demo controls.
    void setFault(Fault f);
    Fault fault();
    void setClockOffsetSeconds(qint64 seconds);
    void setTruncation(bool on);
    void setModel(const QString& make, const QString& model, const QString& type);
    void setSerialNumber(const QString& serial);
    void setEcfNumber(int number);            // the printer's number at the station (caixa)
    void setUser(const PrinterUser& user);
    // Printers that want a Leitura X at the start of every fiscal day, before its first coupon.
    void setRequiresReadingX(bool on);
    // Tape as written so far (local file content).
    static QString tape();
    // Called at the steps of every command's recording: "tape-half" (half the tape text written),
    // "tape-written", "state-half" (half the new state written), "state-written". Tests stop the
    // process there to see that each command is all or nothing. Null: none.
    static void setCommitProbe(void (*probe)(const char* point));

    // Readings.
    QDateTime now();                // the printer's own clock
    DocState state();
    int coo(); int ccf(); int gnf(); int grg(); int crz(); int cro(); int cdc();
    Currency grandTotal();
    Currency grossSales();          // of the day in progress
    Currency netSales();
    Currency cancellations(); Currency discounts(); Currency surcharges();
    QMap<QString, Currency> taxTotals();
    QMap<int, Currency> departmentTotals();
    QList<TaxRate> taxRates();
    QList<PaymentForm> paymentForms();
    QStringList departments();      // 20 names, blank when not named
    bool daylightSaving();
    bool truncation();
    bool zPending();
    bool dayClosed();
    bool zDoneToday();
    QDate movementDate();           // null when no document since the last Z
    QList<ZRecord> fiscalMemory();
    QList<DayDocument> dayDocuments(const QDate& day);
    Currency couponSubtotal();      // of the open coupon, after item and subtotal adjustments
    Currency couponPaid();
    Currency lastCouponPaid();
    Currency change();              // of the last closed coupon
    int itemCount();                // items of the open (or last) coupon
    // Value of item n (from 1) of the open coupon after its adjustments; negative when there is
    // no such item or it is cancelled.
    Currency itemValue(int n);
    QString make(); QString model(); QString type(); QString serialNumber();
    int ecfNumber();
    PrinterUser user();
    bool requiresReadingX();
    bool xRequired();               // a coupon now would be refused for want of the Leitura X
    bool clockBehind();             // the clock is earlier than the last document recorded
    QDateTime lastDocumentAt();
    bool documentsSinceZ();
    bool lastCouponCancellable();   // the last coupon closed and nothing printed since
    bool memoryFault();             // the state file is there but cannot be read
    int drawerOpenings();           // cash drawer openings since the printer was installed
    int authentications();          // documents authenticated in its slip slot since then

    // Commands. Each answers Ok or why it was refused; nothing changes on a refusal.
    Result check();                 // the printer answers (off, library faults aside)
    Result openCoupon(const QString& consumerId, const QString& name = {}, const QString& address = {});
    Result sellItem(const QString& code, const QString& description, const QString& taxCode,
                    Currency quantity, Currency unitPrice, Currency discount, Currency surcharge,
                    int department, const QString& unit);
    Result discountItem(int item, Currency discount, Currency surcharge);
    Result cancelItem(int item);    // 0 = the last item sold
    Result startClosing(Currency discount, Currency surcharge);
    Result pay(const QString& form, Currency value, const QString& description = {});
    Result finishClosing(const QString& message);
    Result cancelCoupon();          // the open coupon, or the last one while nothing followed it
    Result openLinkedReceipt(const QString& form, Currency value, int coo);
    Result openReport();
    Result printText(const QString& text);   // in a linked receipt or a report
    Result closeDocument();                   // closes a linked receipt or a report
    Result withdrawal(Currency value);        // sangria: a non-fiscal operation
    Result readingX();
    Result reductionZ(const QDateTime& adjust = {});
    Result fiscalMemoryReport(const QDate& from, const QDate& to);
    Result nameDepartment(int index, const QString& name);
    Result programPaymentForm(const QString& name, bool linked);
    Result programTaxRate(const QString& kind, int percentHundredths);
    Result setDaylightSaving(bool on);
    Result openDrawer();
    Result authenticate();          // prints the authentication on the document in the slot

    // The day's file of the detail memory in the Ato COTEPE/ICMS 17/04 layout (the CAT52 file):
    // E01, E02, E11, then for a day closed by its Redução Z the E12 and one E13 per partial
    // totalizer, then E14 per coupon and E15 per item of the day's movement. Fixed width, CRLF,
    // Windows-1252. The movement of `day` is the one its Redução Z closed (whenever that Z was
    // printed); a day not yet reduced gives the documents printed on it and no E12/E13.
    QByteArray atoCotepe1704(const QDate& day);
    // Writes that file to a Windows path (folders created); false when it cannot be written.
    bool writeAtoCotepe1704(const QDate& day, const QString& windowsPath);
    // The CAT52 file name of a day as the printer names it: its model code (Bematech codes of
    // the Ato), the last five digits of its serial number, ".", the day code, ".mfd".
    QString cat52FileName(const QDate& day);
    static QString cat52ModelCode(const QString& model);
    static QString cat52DayCode(const QDate& day);

    // The persisted state (internal to the simulator's source).
    struct State;

private:
    static State load();
    // One command: under the port lock, loads the file, runs `body` on the state and records the
    // state and what it printed when the body answers Ok (or keeps a fault it used up).
    Result transact(const std::function<Result(State&)>& body);
    void control(const std::function<void(State&)>& change);
    bool commit(State& s);
    Result guard(State& s, bool prints);
    static bool xRequiredOf(const State& s);
    static void print(State& s, const QStringList& lines);
    static Result cancelOpenCoupon(State& s);
};

QString resultText(Result r);

}  // namespace kvt::devices
