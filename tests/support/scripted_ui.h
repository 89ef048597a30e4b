#pragma once
// The scripted ui of the tests: records every message (text, style, title) and answers from a
// queue of expectations; any message not expected fails the test, and so does an expectation left
// unused when the fixture ends.

#include "platform/ui.h"

#include <QString>
#include <deque>
#include <functional>
#include <type_traits>
#include <vector>

class QDialog;

namespace kvt::test {

struct ShownMessage {
    QString text;
    int style = 0;
    QString title;
    int answer = 0;
};

class ScriptedUi : public kvt::ui::Ui {
public:
    ScriptedUi();             // installs itself
    ~ScriptedUi() override;   // uninstalls; fails the test on expectations not met

    // The next message must contain `textPart` (empty: any text); it is answered with `answer`.
    ScriptedUi& expectMessage(const QString& textPart, int answer = kvt::ui::vbOK);
    // The same, `meanwhile` run while the message is on the screen (another workstation at work
    // while the user reads).
    ScriptedUi& expectMessage(const QString& textPart, int answer, std::function<void()> meanwhile);
    // A message containing `textPart` that may be shown once, at any point, or not at all (where
    // only the program's run tells, e.g. which of two tills loses a race); answered with `answer`.
    ScriptedUi& allowMessage(const QString& textPart, int answer = kvt::ui::vbOK);
    // The next input box is answered with `typed`.
    ScriptedUi& expectInput(const QString& promptPart, const QString& typed);
    // The next input box is a masked one (a password) and is answered with `typed`.
    ScriptedUi& expectPassword(const QString& promptPart, const QString& typed);
    // A modal screen whose objectName is `name` is handed to `driver`, which plays the user: it
    // closes the screen through the screen's own controls, and the program gets the screen's own
    // result. A screen the driver leaves open fails the test.
    ScriptedUi& expectModal(const QString& name, std::function<void(QDialog*)> driver);
    // A driver answering a code of its own would hand the program an answer no screen gave.
    template <class Driver>
        requires(!std::is_void_v<std::invoke_result_t<Driver&, QDialog*>>)
    ScriptedUi& expectModal(const QString&, Driver)
    {
        static_assert(!sizeof(Driver), "a modal driver closes the screen through its controls and returns nothing");
        return *this;
    }
    ScriptedUi& expectFile(const QString& localPath);

    const std::vector<ShownMessage>& messages() const { return shown_; }
    QString lastMessage() const { return shown_.empty() ? QString() : shown_.back().text; }
    bool allExpectationsMet() const { return queue_.empty(); }
    int busyDepth() const { return busy_; }

    int messageBox(const QString& text, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& def) override;
    QString passwordBox(const QString& prompt, const QString& title) override;
    int showModal(QDialog* screen) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& folder, const QString& filter) override;
    void setBusy(bool busy) override;
    // A message box while a database transaction is open fails the test (then is answered as usual).
    int messageInTransaction(const QString& text, int style, const QString& title) override;

private:
    struct Expectation {
        enum Kind { Message, Input, Password, Modal, File } kind;
        QString match;
        int answer = 0;
        QString typed;
        std::function<void(QDialog*)> driver;
        std::function<void()> meanwhile;
    };
    std::deque<Expectation> queue_;
    std::vector<Expectation> allowed_;
    std::vector<ShownMessage> shown_;
    int busy_ = 0;
    int unexpected_ = 0;
    kvt::ui::Ui* previous_ = nullptr;
};

}  // namespace kvt::test
