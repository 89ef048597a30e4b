/*
 * Works a form as a user would, sending mouse and key events to its real widgets and letting the
 * event loop run before the next step. Controls are looked up by object name at the time of use,
 * and keys go to the widget that holds the focus at that moment, since a handler may have moved
 * it. A control that is missing or cannot be used fails the test without stopping it, and the call
 * returns the driver so that calls can be chained.
 */
#include "screen_driver.h"

#include "platform/timer.h"
#include "shell/event_wiring.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace kvt::test {

namespace {

QString nameOf(const QWidget* w) { return w ? w->objectName() : QString(); }

}  // namespace

ScreenDriver::ScreenDriver(QWidget* form) : form_(form)
{
    if (!form_) {
        ADD_FAILURE() << "no form to drive";
        return;
    }
    if (!form_->isVisible()) form_->show();
    settle();
    QWidget* win = form_->window();
    // Qt has no focus widget while none of the program's windows is active, and the typing methods
    // depend on one. The wait lasts at most a second, and the driver goes on whatever its outcome.
    if (QApplication::activeWindow() != win) {
        win->activateWindow();
        (void)QTest::qWaitForWindowActive(win, 1000);
    }
    settle();
}

void ScreenDriver::settle()
{
    // A handler can post further events while these are delivered, so one pass is not enough; the
    // later ones take up what the earlier ones left.
    for (int i = 0; i < 8; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

QWidget* ScreenDriver::control(const QString& name) const
{
    if (!form_) return nullptr;
    if (form_->objectName() == name) return form_;
    const auto all = form_->findChildren<QWidget*>(name);
    // Several controls may share a name, as on the pages of a tab: the one shown within the form
    // wins. With none shown the first is returned, and the caller decides whether a hidden one
    // will do.
    for (QWidget* w : all)
        if (w->isVisibleTo(form_)) return w;
    if (!all.isEmpty()) return all.front();
    ADD_FAILURE() << "no control named " << name.toStdString() << " on " << form_->objectName().toStdString();
    return nullptr;
}

QWidget* ScreenDriver::focused() const { return QApplication::focusWidget(); }

QString ScreenDriver::focusedName() const
{
    QWidget* w = focused();
    // The inner editor of a combo or spin box answers for its control.
    while (w && w->objectName().isEmpty() && w->parentWidget()) w = w->parentWidget();
    return nameOf(w);
}

ScreenDriver& ScreenDriver::focus(const QString& name)
{
    QWidget* w = control(name);
    if (!w) return *this;
    if (!w->isEnabled() || !w->isVisible()) {
        ADD_FAILURE() << "control " << name.toStdString() << " cannot take the focus (disabled or hidden)";
        return *this;
    }
    // No second click on a field that already has the focus, as it would move the caret.
    if (QApplication::focusWidget() == w) return *this;
    if (qobject_cast<QLineEdit*>(w) && (w->focusPolicy() & Qt::ClickFocus)) {
        // Near the right edge, so that in a field with room to spare the caret lands after the
        // text and typing adds to it.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() - 2, w->height() / 2));
    } else {
        // What a click does to a control whose click would also act (a combo's list, a button).
        w->setFocus(Qt::MouseFocusReason);
    }
    settle();
    return *this;
}

ScreenDriver& ScreenDriver::type(const QString& name, const QString& text)
{
    focus(name);
    return typeHere(text);
}

ScreenDriver& ScreenDriver::replace(const QString& name, const QString& text)
{
    focus(name);
    QWidget* w = focused() ? focused() : control(name);
    if (!w) return *this;
    // End, then Shift+Home, selects the whole text, and the first character typed takes its place.
    // An empty replacement types nothing, so the selection needs its own Delete.
    QTest::keyClick(w, Qt::Key_End);
    QTest::keyClick(w, Qt::Key_Home, Qt::ShiftModifier);
    if (!text.isEmpty()) return typeHere(text);
    QTest::keyClick(w, Qt::Key_Delete);
    settle();
    return *this;
}

ScreenDriver& ScreenDriver::typeHere(const QString& text)
{
    QWidget* w = focused() ? focused() : form_;
    for (const QChar c : text) {
        if (!w) break;
        // Keys of Latin-1 letters carry their own code (Qt::Key_Ccedilla …), as a keyboard sends them.
        const auto key = Qt::Key(c.toUpper().unicode() < 0x20 ? int(Qt::Key_unknown) : int(c.toUpper().unicode()));
        const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Press, w, key, QString(c), mods);
        QTest::sendKeyEvent(QTest::Release, w, key, QString(c), mods);
        settle();
        // Looked up again after each character: a field that passes the focus on when it is full
        // sends the rest of the text to the next one.
        w = focused() ? focused() : form_;
    }
    return *this;
}

ScreenDriver& ScreenDriver::key(Qt::Key k, Qt::KeyboardModifiers m)
{
    QWidget* w = focused() ? focused() : form_;
    if (w) QTest::keyClick(w, k, m);
    settle();
    return *this;
}

ScreenDriver& ScreenDriver::key(const QString& name, Qt::Key k, Qt::KeyboardModifiers m)
{
    focus(name);
    return key(k, m);
}

ScreenDriver& ScreenDriver::click(const QString& name)
{
    QWidget* w = control(name);
    if (!w) return *this;
    // Only a hidden control is refused. A disabled one is still clicked, and Qt ignores the click
    // as it would a user's, so a test can show that nothing happens.
    if (!w->isVisible()) {
        ADD_FAILURE() << "control " << name.toStdString() << " is hidden";
        return *this;
    }
    QTest::mouseClick(w, Qt::LeftButton);
    settle();
    return *this;
}

ScreenDriver& ScreenDriver::click(const QString& name, int row, int column)
{
    auto* v = get<QAbstractItemView>(name);
    if (!v || !v->model()) return *this;
    const QModelIndex i = v->model()->index(row, column);
    // Scrolled first, because a row out of view has its rectangle outside the viewport. The click
    // goes to the viewport, whose coordinates visualRect uses.
    v->scrollTo(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(i).center());
    settle();
    return *this;
}

ScreenDriver& ScreenDriver::dblClick(const QString& name)
{
    QWidget* w = control(name);
    if (!w) return *this;
    QTest::mouseDClick(w, Qt::LeftButton);
    settle();
    return *this;
}

ScreenDriver& ScreenDriver::dblClick(const QString& name, int row, int column)
{
    auto* v = get<QAbstractItemView>(name);
    if (!v || !v->model()) return *this;
    const QModelIndex i = v->model()->index(row, column);
    v->scrollTo(i);
    const QPoint p = v->visualRect(i).center();
    // A plain click comes before the double one, so the row is already current when the double
    // click's handler runs.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    settle();
    return *this;
}

ScreenDriver& ScreenDriver::choose(const QString& name, const QString& itemText)
{
    auto* c = get<QComboBox>(name);
    if (!c) return *this;
    const int target = c->findText(itemText);
    if (target < 0) {
        ADD_FAILURE() << "combo " << name.toStdString() << " has no item " << itemText.toStdString();
        return *this;
    }
    focus(name);
    // Arrow keys walk the list item by item, so the handlers of the items passed on the way run
    // too: from item 0 to item 3, Down goes three times. The bound ends the walk when the combo
    // does not move or a handler keeps setting it back, and the check after it then fails the
    // test.
    for (int guard = 0; c->currentIndex() != target && guard < c->count() + 2; ++guard) {
        QTest::keyClick(c, c->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        settle();
    }
    if (c->currentIndex() != target) ADD_FAILURE() << "could not choose " << itemText.toStdString();
    return *this;
}

ScreenDriver& ScreenDriver::menu(QMenu* m, QAction* item)
{
    // The main window's menu bar, or one a screen holds in its layout.
    QMenuBar* bar = nullptr;
    if (auto* main = qobject_cast<QMainWindow*>(form_->window())) bar = main->menuBar();
    else if (form_) bar = form_->findChild<QMenuBar*>();
    if (!m || !item || !bar) {
        ADD_FAILURE() << "no menu to choose from";
        return *this;
    }
    // The click lands on the menu's title, so the menu must hang from the bar itself, not from
    // another menu.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(m->menuAction()).center());
    settle();
    if (!m->isVisible()) {
        ADD_FAILURE() << "menu " << m->objectName().toStdString() << " did not open";
        return *this;
    }
    QRect r = m->actionGeometry(item);
    if (!item->isVisible() || r.isEmpty()) {
        // Closed before giving up, since an open popup would take the mouse and keys of the steps
        // that follow.
        m->close();
        ADD_FAILURE() << "menu item " << item->text().toStdString() << " is not shown";
        return *this;
    }
    if (!m->rect().contains(r)) {
        // A menu taller than the screen scrolls: the clerk goes down to the item with the
        // arrows, which brings it into view, and takes it with Enter.
        m->setActiveAction(item);
        settle();
        QTest::keyClick(m, Qt::Key_Return);
        settle();
        return *this;
    }
    // The pointer moves over the item first, which highlights it before the press, as a hand
    // would.
    QTest::mouseMove(m, r.center());
    QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, r.center());
    settle();
    return *this;
}

// For an action that stands on the bar itself. Unlike menu(), it does not check that anything
// opened.
ScreenDriver& ScreenDriver::menuBarItem(QAction* item)
{
    QMenuBar* bar = nullptr;
    if (auto* main = qobject_cast<QMainWindow*>(form_->window())) bar = main->menuBar();
    else if (form_) bar = form_->findChild<QMenuBar*>();
    if (!item || !bar) {
        ADD_FAILURE() << "no menu bar to click";
        return *this;
    }
    const QRect r = bar->actionGeometry(item);
    if (!item->isVisible() || r.isEmpty()) {
        ADD_FAILURE() << "menu bar item " << item->text().toStdString() << " is not shown";
        return *this;
    }
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, r.center());
    settle();
    return *this;
}

ScreenDriver& ScreenDriver::tick(kvt::Timer& timer)
{
    // Fired by hand, so the test neither waits for the interval nor depends on the clock.
    timer.fire();
    settle();
    return *this;
}

ScreenDriver& ScreenDriver::close()
{
    // Closes the window that holds the form, by way of its close event, so a handler there can
    // still ask or refuse.
    if (form_) form_->window()->close();
    settle();
    return *this;
}

QStringList ScreenDriver::unwiredHandlers() const { return kvt::shell::EventWiring::unwired(form_); }

void expectAllHandlersWired(const QWidget* form)
{
    const QStringList missing = kvt::shell::EventWiring::unwired(form);
    // Names all the missing handlers in one failure and lets the test go on.
    EXPECT_TRUE(missing.isEmpty()) << (form ? form->objectName().toStdString() : std::string("?"))
                                   << ": handlers no event reaches: " << missing.join(u", ").toStdString();
}

}  // namespace kvt::test
