/*
 * Gives the program its dialogs through one replaceable interface. The free functions fill in the
 * default caption, open a ModalScope and hand the call to current(), which is the installed
 * implementation or the Qt one. The scopes form a stack through previous_ and share the depth, the
 * running total and the top screen in file-level variables, which mayTick() reads when a timer
 * wants to tick. That state has no lock, and the scopes must end in the reverse order of their
 * creation, as local variables do.
 */
#include "platform/ui.h"

#include "platform/db/conexao.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPushButton>
#include <QRegularExpression>
#include <QtDebug>
#include <map>
#include <vector>
#include <QObject>

namespace kvt::ui {

namespace {

QString title_;
Ui* installed_ = nullptr;
int modalDepth_ = 0;
int modalOpened_ = 0;

QWidget* dialogParent()
{
    // The modal widget comes first so that a box opened from a modal screen belongs to that screen
    // and stays above it. With no active window the result is null and the dialog has no parent.
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                             : QApplication::activeWindow();
}

// The system's dialogs break lines with CR LF.
QString plain(const QString& text)
{
    QString t = text;
    // The pair is replaced before the lone CR, otherwise one CR LF would end as two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// A folder handed over as a Windows path of the system is looked up under the drive root.
QString localFolder(const QString& folder)
{
    // Matches a drive letter at the start or a backslash anywhere: "C:/x" and "dados\x" are
    // converted, "/home/x" is returned as it is.
    static const QRegularExpression windowsForm(QStringLiteral(R"(^[A-Za-z]:|\\)"));
    if (folder.isEmpty() || !folder.contains(windowsForm))
        return folder;
    return paths::toLocal(folder);
}

// The common dialog's filter ("Texto (*.txt)|*.txt|Todos|*.*") in Qt's form
// ("Texto (*.txt);;Todos (*)"). A filter already in Qt's form is kept.
QString qtFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Reads description and pattern in pairs, so a last part without a partner is dropped.
    // "Imagens|*.bmp;*.jpg" gives "Imagens (*.bmp *.jpg)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns.replace(QLatin1String("*.*"), QLatin1String("*"));
        const QString desc = parts[i].trimmed();
        // A description with its own parentheses is kept alone, since Qt takes the patterns from
        // the parentheses and a second pair would confuse it.
        if (desc.endsWith(QLatin1Char(')')) && desc.contains(QLatin1Char('(')))
            out << desc;
        else
            out << QStringLiteral("%1 (%2)").arg(desc, patterns);
    }
    return out.join(QLatin1String(";;"));
}

class QtUi final : public Ui {
public:
    int messageBox(const QString& text, int style, const QString& title) override
    {
        QMessageBox box(dialogParent());
        box.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
        box.setTextFormat(Qt::PlainText);
        box.setText(plain(text));

        // The style packs three choices: bits 4 to 6 the icon, bits 0 to 2 the button set, bits 8
        // to 11 the default button. For 292 (4 + 32 + 256) that is the question icon, Yes/No and
        // the second button.
        switch (style & 0x70) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }

        // Buttons in the system's order, with the captions of its message box. All share one role
        // so the layout keeps that order; Esc answers the Cancel button where the set has one, and
        // does nothing for Yes/No and Abort/Retry/Ignore, as there.
        struct Choice { const char* caption; int answer; };
        std::vector<Choice> set;
        switch (style & 0x7) {
        case vbOKCancel: set = {{"OK", vbOK}, {"Cancelar", vbCancel}}; break;
        case vbAbortRetryIgnore:
            set = {{"&Anular", vbAbort}, {"&Repetir", vbRetry}, {"&Ignorar", vbIgnore}};
            break;
        case vbYesNoCancel: set = {{"&Sim", vbYes}, {"&Não", vbNo}, {"Cancelar", vbCancel}}; break;
        case vbYesNo: set = {{"&Sim", vbYes}, {"&Não", vbNo}}; break;
        case vbRetryCancel: set = {{"&Repetir", vbRetry}, {"Cancelar", vbCancel}}; break;
        default: set = {{"OK", vbOK}}; break;
        }
        std::map<QAbstractButton*, int> answers;
        std::vector<QPushButton*> buttons;
        QPushButton* escape = nullptr;
        for (const Choice& c : set) {
            auto* b = box.addButton(QString::fromUtf8(c.caption), QMessageBox::ActionRole);
            answers[b] = c.answer;
            buttons.push_back(b);
            if (c.answer == vbCancel || set.size() == 1)
                escape = b;
        }
        if (escape)
            box.setEscapeButton(escape);
        // An index beyond the set falls back to the first button: 512 gives 2, which a Yes/No box
        // does not have.
        const std::size_t def = static_cast<std::size_t>((style & 0xF00) >> 8);
        box.setDefaultButton(buttons[def < buttons.size() ? def : 0]);

        // A short text must not cut the title: the box is made as wide as the title needs. Last,
        // since the box lays itself out again for every icon, text and button set.
        if (auto* grade = qobject_cast<QGridLayout*>(box.layout()))
            grade->addItem(new QSpacerItem(titleWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                           grade->rowCount(), 0, 1, grade->columnCount());

        // The hourglass is not shown over a question.
        const bool busy = busyDepth_ > 0;
        // Override cursors are a stack, so the arrow is pushed over the wait cursor and popped
        // afterwards, leaving the hourglass as it was.
        if (busy)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
        box.exec();
        if (busy)
            QApplication::restoreOverrideCursor();

        const auto it = answers.find(box.clickedButton());
        if (it != answers.end())
            return it->second;
        // Reached when the box ended without a click on one of its buttons. The answer is the
        // escape button's, else the last of the set, such as vbNo for Yes/No.
        return escape ? answers[escape] : set.back().answer;
    }

    QString inputBox(const QString& prompt, const QString& title, const QString& def) override
    {
        bool ok = false;
        const QString typed = QInputDialog::getText(dialogParent(),
                                                    title.isEmpty() ? applicationTitle() : title,
                                                    plain(prompt), QLineEdit::Normal, def, &ok);
        // A cancelled box and an empty text both give "", so a caller can't tell them apart.
        return ok ? typed : QString();
    }

    QString passwordBox(const QString& prompt, const QString& title) override
    {
        bool ok = false;
        const QString typed = QInputDialog::getText(dialogParent(),
                                                    title.isEmpty() ? applicationTitle() : title,
                                                    plain(prompt), QLineEdit::Password, QString(), &ok);
        return ok ? typed : QString();
    }

    int showModal(QDialog* screen) override
    {
        return screen ? screen->exec() : QDialog::Rejected;
    }

    QString openFile(const QString& title, const QString& folder, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(dialogParent(), title, localFolder(folder),
                                            qtFilter(filter));
    }

    QString saveFile(const QString& title, const QString& folder, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(dialogParent(), title, localFolder(folder),
                                            qtFilter(filter));
    }

    void setBusy(bool busy) override
    {
        // Each "on" pushes one cursor and each "off" pops one. An "off" with no "on" before it is
        // ignored, so it can't pop a cursor pushed elsewhere.
        if (busy) {
            ++busyDepth_;
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else if (busyDepth_ > 0) {
            --busyDepth_;
            QApplication::restoreOverrideCursor();
        }
    }

private:
    int busyDepth_ = 0;
};

}  // namespace

Ui& qtUi()
{
    static QtUi instance;
    return instance;
}

Ui& current()
{
    return installed_ ? *installed_ : qtUi();
}

void install(Ui* ui)
{
    // The pointer is stored without taking ownership: the object must live until another install()
    // replaces it.
    installed_ = (ui == &qtUi()) ? nullptr : ui;
}

int titleWidth(const QString& title)
{
    QFont f = QApplication::font();
    // Measured in bold, so the width also suffices for a title bar that draws its caption in bold.
    f.setBold(true);
    // The icon on the left and three buttons on the right of a usual title bar.
    return QFontMetrics(f).horizontalAdvance(title) + 150;
}

void fitTitle(QWidget* window)
{
    if (!window) return;
    const int w = titleWidth(window->windowTitle());
    if (window->minimumWidth() < w) window->setMinimumWidth(w);
}

int MsgBox(const QString& text, int style, const QString& title)
{
    const QString caption = title.isEmpty() ? applicationTitle() : title;
    // Opened here and not in the implementation, so timers are held and opened() counts the box
    // whichever Ui is installed.
    ModalScope modal;
    if (db::openTransactions() > 0) {
        qWarning().noquote() << "MsgBox while a database transaction is open:" << text;
        return current().messageInTransaction(text, style, caption);
    }
    return current().messageBox(text, style, caption);
}

QString InputBox(const QString& prompt, const QString& title, const QString& def)
{
    ModalScope modal;
    return current().inputBox(prompt, title.isEmpty() ? applicationTitle() : title, def);
}

QString InputBox(const QString& prompt, const QString& title, const QString& def, InputMode mode)
{
    if (mode == InputMode::Normal) return InputBox(prompt, title, def);
    ModalScope modal;
    return current().passwordBox(prompt, title.isEmpty() ? applicationTitle() : title);
}

int ShowModal(QDialog* screen)
{
    // Passing the screen is what lets its own timers go on ticking while it is on top.
    ModalScope modal(screen);
    return current().showModal(screen);
}

void setApplicationTitle(const QString& title)
{
    title_ = title;
}

QString applicationTitle()
{
    return title_.isEmpty() ? QCoreApplication::applicationName() : title_;
}

namespace {
QWidget* topScreen_ = nullptr;
}

// previous_ takes the old top in the initializer, before the body replaces it. A message box
// passes nullptr, which hides the screen below until the destructor puts it back.
ModalScope::ModalScope(QWidget* screen) : previous_(topScreen_)
{
    ++modalDepth_;
    ++modalOpened_;
    topScreen_ = screen;
}

ModalScope::~ModalScope()
{
    // modalOpened_ is left alone, so comparing opened() before and after a call shows that
    // something was displayed, even if it is closed by now.
    --modalDepth_;
    topScreen_ = previous_;
}

QWidget* ModalScope::top() { return topScreen_; }

bool ModalScope::mayTick(const QObject* owner)
{
    if (modalDepth_ == 0) return true;
    if (!topScreen_) return false;
    // The owner counts as part of the top screen when that screen is the owner itself or one of
    // its ancestors, so a timer needs a parent chain leading to its screen.
    for (const QObject* o = owner; o; o = o->parent())
        if (o == topScreen_) return true;
    return false;
}

int ModalScope::opened() { return modalOpened_; }

int ModalScope::depth()
{
    return modalDepth_;
}

}  // namespace kvt::ui
