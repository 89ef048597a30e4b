#pragma once
// Message box, input box, file and printer dialogs, the hourglass and modal screens: one interface,
// the Qt dialogs in the program and a scripted double in tests (tests/support/scripted_ui.h).
// While any of them is shown the program's timers do not tick (see timer.h).

#include <QString>
#include <QStringList>
#include <QObject>

class QWidget;
class QDialog;

namespace kvt::ui {

// Styles and answers of the system's message box, with their values.
enum : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

class Ui {
public:
    virtual ~Ui() = default;
    // Answers one of vbOK ... vbNo.
    virtual int messageBox(const QString& text, int style, const QString& title) = 0;
    // The typed text; empty when cancelled.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& def) = 0;
    // The same with what is typed masked (a password); empty when cancelled.
    virtual QString passwordBox(const QString& prompt, const QString& title) { return inputBox(prompt, title, {}); }
    // Shows a screen modally and answers its result code (QDialog::Accepted/Rejected, or the
    // screen's own). The screen stays owned by the caller.
    virtual int showModal(QDialog* screen) = 0;
    // File dialogs: the chosen local path, empty when cancelled.
    virtual QString openFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& folder, const QString& filter) = 0;
    // Hourglass on/off (nested calls count).
    virtual void setBusy(bool busy) = 0;
    // MsgBox calls this instead of messageBox() while a database transaction is open (a user's
    // think time must never hold a lock). The program still shows the message, so it is never
    // lost; the test double fails the test.
    virtual int messageInTransaction(const QString& text, int style, const QString& title)
    {
        return messageBox(text, style, title);
    }
};

// The implementation in use (Qt dialogs unless a test installed its double).
Ui& current();
void install(Ui* ui);       // nullptr restores the Qt implementation
Ui& qtUi();

// The system's calls.
int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& def = QString());
// How the input box shows what is typed.
enum class InputMode { Normal, Password };
QString InputBox(const QString& prompt, const QString& title, const QString& def, InputMode mode);
int ShowModal(QDialog* screen);
// Width in pixels a window needs for its whole title to show in the title bar (the text and the
// bar's icon and buttons).
int titleWidth(const QString& title);
// Keeps a window at least that wide.
void fitTitle(QWidget* window);

// Caption of the message boxes when none is given (the program's title).
void setApplicationTitle(const QString& title);
QString applicationTitle();

// Holds the hourglass for a scope.
class BusyCursor {
public:
    BusyCursor() { current().setBusy(true); }
    ~BusyCursor() { current().setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Counts the modal dialogs on screen; timers are held while it is not zero, except the timers of
// the modal screen on top itself (its own steps, its badge reader ...). A message box or input box
// has no screen of ours: every timer is held.
class ModalScope {
public:
    explicit ModalScope(QWidget* screen = nullptr);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    static int depth();
    // How many have been opened since the start: a handler that told the user something (a message,
    // a question, a modal screen) changed it.
    static int opened();
    // The screen of the innermost scope, or nullptr.
    static QWidget* top();
    // Whether a timer owned by `owner` may tick now.
    static bool mayTick(const QObject* owner);

private:
    QWidget* previous_;
};

}  // namespace kvt::ui
