#pragma once
// Drives a screen as a user does: focus moves, typing, keys, clicks, combo choices and menu items
// all go to the named controls as Qt events (QTest), so they reach the handlers only through the
// shell's event wiring. After each action the posted events run (queued activations, deferred
// closes), so the test sees what the user would see next.

#include <QString>
#include <QStringList>
#include <Qt>
#include <gtest/gtest.h>

class QAction;
class QMenu;
class QWidget;

namespace kvt {
class Timer;
}

namespace kvt::test {

class ScreenDriver {
public:
    // Shows the form (not modally) unless it is visible already, activates it and lets its Load and
    // Activate run. The driver does not own the form.
    explicit ScreenDriver(QWidget* form);

    QWidget* form() const { return form_; }
    // The control of that objectName (the form itself for its own name); fails the test when none.
    QWidget* control(const QString& name) const;
    template <class T>
    T* get(const QString& name) const
    {
        auto* w = qobject_cast<T*>(control(name));
        if (!w) ADD_FAILURE() << "control " << name.toStdString() << " is not of the asked type";
        return w;
    }
    QWidget* focused() const;
    QString focusedName() const;

    // Focus moved to the control as a click would (the control's own GotFocus, the previous
    // control's LostFocus).
    ScreenDriver& focus(const QString& name);
    // Focus, then the text typed key by key.
    ScreenDriver& type(const QString& name, const QString& text);
    // Focus, what it holds selected and typed over.
    ScreenDriver& replace(const QString& name, const QString& text);
    // Typed into the focused control.
    ScreenDriver& typeHere(const QString& text);
    // A key pressed and released on the focused control (the form when none has the focus). The
    // focus stays where it is: a key that acts as a button must leave the field by itself.
    ScreenDriver& key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier);
    // Focus on the control first, as focus() does, then the key.
    ScreenDriver& key(const QString& name, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier);
    ScreenDriver& tab() { return key(Qt::Key_Tab); }
    ScreenDriver& enter() { return key(Qt::Key_Return); }
    // A left click at the middle of the control; for grids, on a cell.
    ScreenDriver& click(const QString& name);
    ScreenDriver& click(const QString& name, int row, int column);
    ScreenDriver& dblClick(const QString& name);
    ScreenDriver& dblClick(const QString& name, int row, int column);
    // A combo's item chosen with the keys (each step is a user's choice, as arrow keys are).
    ScreenDriver& choose(const QString& name, const QString& itemText);
    // A menu item chosen with the mouse through the window's menu bar.
    ScreenDriver& menu(QMenu* menu, QAction* item);
    // A command of the menu bar itself (an item without a drop-down) clicked.
    ScreenDriver& menuBarItem(QAction* item);
    // One tick of a timer of the screen.
    ScreenDriver& tick(kvt::Timer& timer);
    // The window's close box.
    ScreenDriver& close();

    // Runs the posted events and queued calls.
    static void settle();
    QStringList unwiredHandlers() const;

private:
    QWidget* form_;
};

// Fails the test, naming them, when the form declares handlers no event reaches.
void expectAllHandlersWired(const QWidget* form);

}  // namespace kvt::test
