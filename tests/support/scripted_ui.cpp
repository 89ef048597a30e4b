/*
 * Answers the program's dialogs during a test from one queue of expectations shared by messages,
 * input boxes, modal screens and files, so the order across these kinds is checked too. A call
 * that matches the front entry pops it and takes its answer; one that doesn't leaves the queue as
 * it is, fails the test and gets a declining answer. Messages have a second, unordered list that
 * is tried after the queue. The object installs itself as the current Ui when built; its
 * destructor restores the earlier one and reports what is still queued.
 */
#include "scripted_ui.h"

#include <algorithm>
#include <QDialog>
#include <QPointer>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace kvt::test {

namespace {

using namespace kvt::ui;

// The answer to a message nobody expected: the one that leaves everything as it was.
int safeAnswer(int style)
{
    // Only the low three bits select the button set; the rest of the style is masked off, so 36 is
    // handled as 4.
    switch (style & 0x7) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel: return vbCancel;
    case vbYesNo: return vbNo;
    case vbAbortRetryIgnore: return vbAbort;
    default: return vbOK;
    }
}

const char* kindName(int kind)
{
    // The numbers follow the order of Expectation::Kind, which is private to ScriptedUi and can't
    // be named here. Reordering that enum means reordering these cases.
    switch (kind) {
    case 0: return "message";
    case 1: return "input";
    case 2: return "masked input";
    case 3: return "modal";
    default: return "file";
    }
}

// Code that asks again until it gets an answer would otherwise never end.
void countUnexpected(int& unexpected)
{
    // ADD_FAILURE doesn't stop the test, so a retry loop would keep running; the 1001st unexpected
    // dialog ends the process. The count covers the whole life of the ScriptedUi.
    if (++unexpected > 1000)
        qFatal("ScriptedUi: more than 1000 unexpected dialogs; the code under test loops on them");
}

}  // namespace

// An expectation that does not match stays queued: the call is reported as unexpected, and what
// the test did expect can still come after it.

ScriptedUi::ScriptedUi()
    : previous_(&kvt::ui::current())
{
    // previous_ is read in the initializer list, before this call; read afterwards it would point
    // to this object.
    kvt::ui::install(this);
}

ScriptedUi::~ScriptedUi()
{
    // If another Ui has been installed since, it stays in place.
    if (&kvt::ui::current() == this)
        kvt::ui::install(previous_);
    // Entries left in allowed_ are not reported, since those messages are optional.
    if (!queue_.empty()) {
        QString list;
        for (const Expectation& e : queue_)
            list += QStringLiteral("\n  %1 \"%2\"").arg(QString::fromUtf8(kindName(e.kind)), e.match);
        ADD_FAILURE() << "expected but never shown:" << list.toStdString();
    }
}

ScriptedUi& ScriptedUi::expectMessage(const QString& textPart, int answer)
{
    queue_.push_back({Expectation::Message, textPart, answer, {}, {}});
    return *this;
}

ScriptedUi& ScriptedUi::expectMessage(const QString& textPart, int answer, std::function<void()> meanwhile)
{
    queue_.push_back({Expectation::Message, textPart, answer, {}, {}, std::move(meanwhile)});
    return *this;
}

ScriptedUi& ScriptedUi::allowMessage(const QString& textPart, int answer)
{
    allowed_.push_back({Expectation::Message, textPart, answer, {}, {}});
    return *this;
}

ScriptedUi& ScriptedUi::expectInput(const QString& promptPart, const QString& typed)
{
    queue_.push_back({Expectation::Input, promptPart, 0, typed, {}});
    return *this;
}

ScriptedUi& ScriptedUi::expectPassword(const QString& promptPart, const QString& typed)
{
    queue_.push_back({Expectation::Password, promptPart, 0, typed, {}});
    return *this;
}

ScriptedUi& ScriptedUi::expectModal(const QString& name, std::function<void(QDialog*)> driver)
{
    queue_.push_back({Expectation::Modal, name, 0, {}, std::move(driver)});
    return *this;
}

ScriptedUi& ScriptedUi::expectFile(const QString& localPath)
{
    // The path travels in `typed`, and `match` stays empty because openFile compares only the
    // kind.
    queue_.push_back({Expectation::File, {}, 0, localPath, {}});
    return *this;
}

int ScriptedUi::messageBox(const QString& text, int style, const QString& title)
{
    ShownMessage shown{text, style, title, 0};
    // Only the front entry is tried. An empty match is contained in any text, so it accepts every
    // message.
    if (!queue_.empty() && queue_.front().kind == Expectation::Message
        && text.contains(queue_.front().match)) {
        shown.answer = queue_.front().answer;
        // The callback is moved out and its entry popped before it runs, so dialogs it brings up
        // are matched against the next expectation.
        const std::function<void()> meanwhile = std::move(queue_.front().meanwhile);
        queue_.pop_front();
        if (meanwhile) meanwhile();
    } else if (auto a = std::find_if(allowed_.begin(), allowed_.end(),
                                     [&text](const Expectation& e) { return text.contains(e.match); });
               a != allowed_.end()) {
        shown.answer = a->answer;
        // Each entry serves one message; two equal messages need two allowMessage calls.
        allowed_.erase(a);
    } else {
        shown.answer = safeAnswer(style);
        const QString wanted = queue_.empty()
            ? QStringLiteral("nothing")
            : QStringLiteral("%1 \"%2\"").arg(QString::fromUtf8(kindName(queue_.front().kind)),
                                              queue_.front().match);
        ADD_FAILURE() << "unexpected message box: \"" << text.toStdString() << "\" (style "
                      << style << ", title \"" << title.toStdString() << "\"); expected "
                      << wanted.toStdString();
        countUnexpected(unexpected_);
    }
    // Unexpected messages are recorded as well. Those shown by `meanwhile` come before the message
    // it interrupted.
    shown_.push_back(shown);
    return shown.answer;
}

int ScriptedUi::messageInTransaction(const QString& text, int style, const QString& title)
{
    ADD_FAILURE() << "message box while a database transaction is open: \"" << text.toStdString()
                  << "\"";
    return messageBox(text, style, title);
}

QString ScriptedUi::inputBox(const QString& prompt, const QString& title, const QString&)
{
    if (!queue_.empty() && queue_.front().kind == Expectation::Input
        && prompt.contains(queue_.front().match)) {
        const QString typed = queue_.front().typed;
        queue_.pop_front();
        return typed;
    }
    ADD_FAILURE() << "unexpected input box: \"" << prompt.toStdString() << "\" (title \""
                  << title.toStdString() << "\")";
    countUnexpected(unexpected_);
    return QString();
}

QString ScriptedUi::passwordBox(const QString& prompt, const QString& title)
{
    if (!queue_.empty() && queue_.front().kind == Expectation::Password
        && prompt.contains(queue_.front().match)) {
        const QString typed = queue_.front().typed;
        queue_.pop_front();
        return typed;
    }
    ADD_FAILURE() << "unexpected masked input box: \"" << prompt.toStdString() << "\" (title \""
                  << title.toStdString() << "\")";
    countUnexpected(unexpected_);
    return QString();
}

int ScriptedUi::showModal(QDialog* screen)
{
    const QString name = screen ? screen->objectName() : QString();
    // A modal name must be equal, not just contained as with messages; an empty one accepts any
    // screen.
    if (!screen || queue_.empty() || queue_.front().kind != Expectation::Modal
        || !(queue_.front().match.isEmpty() || queue_.front().match == name)) {
        ADD_FAILURE() << "unexpected modal screen \"" << name.toStdString() << "\"";
        countUnexpected(unexpected_);
        return QDialog::Rejected;
    }
    // Popped before the driver runs, because dialogs opened from inside the screen need the next
    // expectation at the front.
    const auto driver = std::move(queue_.front().driver);
    queue_.pop_front();
    // Shown as exec() would, so the screen's show-time handlers run; the driver plays the user and
    // closes the screen through its controls, and the program gets the screen's own result.
    screen->setResult(0);
    if (!screen->isVisible())
        screen->show();
    // Becomes null if closing deletes the screen, so that result() isn't read from a destroyed
    // object.
    QPointer<QDialog> tela(screen);
    if (driver)
        driver(screen);
    if (!tela)
        return QDialog::Rejected;
    // An expectation with an empty driver ends up here too, as nothing closes the screen.
    if (screen->isVisible()) {
        ADD_FAILURE() << "modal screen \"" << name.toStdString()
                      << "\" left open: the test's driver closed it through none of its controls";
        screen->hide();
        screen->setResult(QDialog::Rejected);
    }
    return screen->result();
}

QString ScriptedUi::openFile(const QString& title, const QString&, const QString&)
{
    if (!queue_.empty() && queue_.front().kind == Expectation::File) {
        const QString path = queue_.front().typed;
        queue_.pop_front();
        return path;
    }
    ADD_FAILURE() << "unexpected file dialog \"" << title.toStdString() << "\"";
    countUnexpected(unexpected_);
    return QString();
}

QString ScriptedUi::saveFile(const QString& title, const QString& folder, const QString& filter)
{
    // Opening and saving share one kind, so expectFile answers either.
    return openFile(title, folder, filter);
}

void ScriptedUi::setBusy(bool busy)
{
    // A depth rather than a flag, so nested busy sections balance; an extra setBusy(false) leaves
    // it at 0.
    if (busy)
        ++busy_;
    else if (busy_ > 0)
        --busy_;
}

}  // namespace kvt::test
