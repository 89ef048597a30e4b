#pragma once
// The one wiring of a screen's controls to its handlers, with the meanings the screens were
// written for:
// - Click: a button pressed (mouse, Space, Enter on the focused button), a menu item chosen, a
//   combo's item chosen by the user, a check box or option button changing value (also from code),
//   a grid cell clicked, any other control clicked with the left button.
// - DblClick, Change (text changed, also from code), KeyPress (the key's character code, which the
//   handler may change or set to 0 to swallow the key), KeyDown/KeyUp (key code and shift mask;
//   a key code set to 0 cancels a key that types no character).
// - GotFocus/LostFocus: only when the focus moves from one control to another of the same window.
//   A window being deactivated, a message box, a menu or a popup opening does not count; coming
//   back to the same control fires nothing.
// - Form_Load once before the first show; Form_Activate at each activation of the screen among the
//   program's screens (also the first show, with or without a window manager), never for a message
//   box closing; Form_QueryUnload and Form_Unload on close, either may cancel it; the form's own
//   KeyDown/KeyPress/KeyUp see every key of the screen before its controls (key preview).
// - Esc and Enter reach a dialog only as keys: they click the buttons marked cancel/default, and
//   otherwise do nothing (no implicit default button, no close on Esc).
// - Timer: a kvt::Timer's tick.
//
// A screen declares its handlers under `public Q_SLOTS:` and wires each one here; `unwired()`
// lists the declared handlers no event reaches, and the tests' screen driver fails on them.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QAbstractButton;
class QComboBox;
class QEvent;
class QKeyEvent;
class QWidget;

namespace kvt {
class Timer;
}

namespace kvt::shell {

// Key codes and the shift mask of the KeyDown/KeyUp handlers.
enum : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17, vbKeyMenu = 18,
    vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35,
    vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40, vbKeyInsert = 45,
    vbKeyDelete = 46, vbKey0 = 48, vbKeyA = 65, vbKeyNumpad0 = 96, vbKeyMultiply = 106, vbKeyAdd = 107,
    vbKeySubtract = 109, vbKeyDecimal = 110, vbKeyDivide = 111, vbKeyF1 = 112, vbKeyF2 = 113,
    vbKeyF3 = 114, vbKeyF4 = 115, vbKeyF5 = 116, vbKeyF6 = 117, vbKeyF7 = 118, vbKeyF8 = 119,
    vbKeyF9 = 120, vbKeyF10 = 121, vbKeyF11 = 122, vbKeyF12 = 123,
};
enum : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
// Unload modes of Form_QueryUnload.
enum : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3 };

// The key code of a key event (0 for keys without one), its shift mask, and the character code a
// KeyPress gets (0 when the key types none: arrows, F keys, Delete, Tab ...). Characters are their
// Windows-1252 codes; Ctrl+A … Ctrl+Z give 1 … 26.
int vbKeyCode(const QKeyEvent* e);
int vbShift(const QKeyEvent* e);
int vbKeyAscii(const QKeyEvent* e);

// A key that acts as a click on its button (an F key, Enter on the default button, the button's
// accelerator): the focus goes to the button first, as a mouse press gives it, so the field left
// runs its LostFocus and its check, and an open grid editor commits. Where the check refuses (tells
// the user and keeps the focus in the field), or leaves the button disabled or hidden, the button's
// action does not run; a click is refused the same way. Answers whether it ran. A hidden button is
// not clicked, unless `hiddenToo` (then without the move). A button that acts without the field's
// check (Cancelar, EventWiring::uncheckedButton) runs none.
bool clickByKey(QAbstractButton* button, bool hiddenToo = false);

// A key that acts from the focused field itself, with no button to take the focus (the sale
// screens' F8, F10 and F12 in the product box): the field's LostFocus and its check run first, as
// a click elsewhere would run them, then `action`; the field counts as left while it runs, so a
// focus it moves on runs no second LostFocus. Where the check refuses (tells the user and keeps
// the focus in the field) the action does not run. Answers whether it ran.
bool leaveByKey(QWidget* field, const std::function<void()>& action);

// How a combo box's Click is reached.
enum class ComboClick {
    User,      // an item chosen by the user (mouse or keys) — data-bound combos
    AnyChange, // also a selection changed from code (the list combos of the screens)
};

class EventWiring : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using KeyPressHandler = std::function<void(int& keyAscii)>;
    using KeyHandler = std::function<void(int& keyCode, int shift)>;
    using UnloadHandler = std::function<void(int& cancel)>;
    using QueryUnloadHandler = std::function<void(int& cancel, int unloadMode)>;

    // The wiring of `form` (a child of it, found again with of()).
    explicit EventWiring(QWidget* form);
    ~EventWiring() override;
    static EventWiring* of(const QWidget* form);
    QWidget* form() const { return form_; }

    // The form's events.
    EventWiring& load(Handler h);
    EventWiring& activate(Handler h);
    EventWiring& deactivate(Handler h);
    EventWiring& queryUnload(QueryUnloadHandler h);
    EventWiring& unload(UnloadHandler h);
    EventWiring& formKeyDown(KeyHandler h);
    EventWiring& formKeyPress(KeyPressHandler h);
    EventWiring& formKeyUp(KeyHandler h);

    // A control's events. The handler's name is the control's objectName, "_" and the event
    // ("cmd_ok_Click"), unless `name` gives it (control arrays: "mnu_item_Click").
    EventWiring& click(QWidget* control, Handler h, const QString& name = {});
    EventWiring& click(QComboBox* control, Handler h, ComboClick how, const QString& name = {});
    EventWiring& click(QAction* action, Handler h, const QString& name = {});
    EventWiring& dblClick(QWidget* control, Handler h, const QString& name = {});
    EventWiring& change(QWidget* control, Handler h, const QString& name = {});
    EventWiring& keyPress(QWidget* control, KeyPressHandler h, const QString& name = {});
    EventWiring& keyDown(QWidget* control, KeyHandler h, const QString& name = {});
    EventWiring& keyUp(QWidget* control, KeyHandler h, const QString& name = {});
    EventWiring& gotFocus(QWidget* control, Handler h, const QString& name = {});
    EventWiring& lostFocus(QWidget* control, Handler h, const QString& name = {});
    EventWiring& timer(kvt::Timer& t, Handler h, const QString& name = {});

    // The buttons Enter and Esc click (the Default and Cancel buttons of a screen). The Cancel
    // button is also an unchecked one.
    EventWiring& defaultButton(QAbstractButton* b);
    EventWiring& cancelButton(QAbstractButton* b);
    // A button that leaves what is typed unchecked (Cancelar, Sair): the focus going to it (its
    // key, a click) runs no LostFocus of the field left, so a typing or a screen can always be left
    // without the field's check.
    EventWiring& uncheckedButton(QAbstractButton* b);
    bool isUnchecked(const QAbstractButton* b) const;

    // Closes the form from code ("Unload Me"): Form_QueryUnload (mode vbFormCode) and Form_Unload
    // run, then the window closes; answers false when a handler cancelled. Asked for during the
    // form's Load or first Activate, the close runs once that event has ended.
    bool unloadMe();
    // The same for a dialog that answers `result` (QDialog::Accepted for its Ok) once it has
    // closed; a close by its close box or by Esc answers Rejected, as any dialog does.
    bool unloadMe(int result);

    // The names of the handlers wired, and the form's declared handlers (its meta-object's methods
    // named like `control_Event`) that no wiring reaches.
    QStringList wired() const;
    QStringList unwired() const;
    static QStringList unwired(const QObject* form);

    // Whether the form's Load has run.
    bool loaded() const { return loaded_; }

private:
    friend class EventDispatcher;
    struct Control {
        QPointer<QObject> object;
        Handler click, dblClick, change, gotFocus, lostFocus;
        KeyPressHandler keyPress;
        KeyHandler keyDown, keyUp;
    };
    Control& entry(QObject* control);
    Control* find(QObject* control);
    void addName(const QObject* control, const QString& given, const char* event);

    QWidget* form_;
    std::vector<Control> controls_;
    QStringList names_;
    Handler load_, activate_, deactivate_;
    QueryUnloadHandler queryUnload_;
    UnloadHandler unload_;
    KeyHandler formKeyDown_, formKeyUp_;
    KeyPressHandler formKeyPress_;
    QPointer<QAbstractButton> default_, cancel_;
    std::vector<QPointer<QAbstractButton>> unchecked_;
    bool loaded_ = false;
    bool inFormEvent_ = false;
    bool closePending_ = false;
    int unloadMode_ = vbFormControlMenu;
    int closeResult_ = -1;     // the answer of the dialog closing from code; -1: none
    int pendingResult_ = -1;
    bool unloading_ = false;
};

}  // namespace kvt::shell
