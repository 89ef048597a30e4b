/*
 * Gives Qt forms the event model of Visual Basic, in which key handlers may rewrite or cancel a
 * key and unload handlers may veto a close. Each form owns an EventWiring that stores its handlers
 * and connects those a Qt signal can drive. One application-wide EventDispatcher catches the other
 * events, climbs the parent chain to the form's wiring and calls the handler there. Both share the
 * map of wired forms and the dispatcher's record of the last focused widget per window. Handlers
 * may destroy the form, so the paths that go on after a call watch it through a QPointer.
 */
#include "shell/event_wiring.h"

#include "platform/codec.h"
#include "platform/timer.h"
#include "platform/ui.h"
#include "shell/kvt_erro_interno.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShortcutEvent>
#include <QSpinBox>
#include <QTextEdit>

namespace kvt::shell {

// ---- key codes ----

int vbKeyCode(const QKeyEvent* e)
{
    // Letters, digits and function keys run consecutively in both numberings, so the distance from
    // the first of the group carries over: Qt::Key_C is Key_A + 2 and becomes vbKeyA + 2. A 3 on
    // the keypad becomes vbKeyNumpad0 + 3, on the main row vbKey0 + 3.
    const int k = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return vbKeyA + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return (keypad ? vbKeyNumpad0 : vbKey0) + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    // Qt gives the keypad operators the same key value as the main ones, so the keypad modifier
    // decides. An asterisk off the keypad yields 0, so it runs no KeyDown or KeyUp handler but
    // still has a KeyPress.
    case Qt::Key_Asterisk: return keypad ? vbKeyMultiply : 0;
    case Qt::Key_Plus: return keypad ? vbKeyAdd : 187;
    case Qt::Key_Minus: return keypad ? vbKeySubtract : 189;
    case Qt::Key_Period: return keypad ? vbKeyDecimal : 190;
    case Qt::Key_Comma: return keypad ? vbKeyDecimal : 188;
    case Qt::Key_Slash: return keypad ? vbKeyDivide : 191;
    case Qt::Key_Equal: return 187;
    // 0 means "no code": key() then skips the KeyDown and KeyUp handlers and leaves the key to Qt,
    // while KeyPress is decided separately by vbKeyAscii.
    default: return 0;
    }
}

int vbShift(const QKeyEvent* e)
{
    int s = 0;
    if (e->modifiers() & Qt::ShiftModifier) s |= vbShiftMask;
    if (e->modifiers() & Qt::ControlModifier) s |= vbCtrlMask;
    if (e->modifiers() & Qt::AltModifier) s |= vbAltMask;
    return s;
}

// Answers the character code a KeyPress handler receives, one Windows-1252 byte, or 0 when the key
// has no KeyPress at all, as with arrows, Tab, Delete or Alt combinations.
int vbKeyAscii(const QKeyEvent* e)
{
    const int k = e->key();
    const auto m = e->modifiers();
    if (m & Qt::AltModifier) return 0;
    if (m & Qt::ControlModifier) {
        // Ctrl with a letter gives the control codes 1 to 26, so Ctrl+C arrives as 3 and Ctrl+V as
        // 22. Other Ctrl combinations have no KeyPress.
        if (k >= Qt::Key_A && k <= Qt::Key_Z) return 1 + (k - Qt::Key_A);
        return 0;
    }
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete: return 0;
    default: break;
    }
    const QString t = e->text();
    // Enter, Backspace and Esc are control characters too and would be dropped here, which is why
    // the switch above answers them first.
    if (t.isEmpty() || t.at(0).unicode() < 0x20 || t.at(0).unicode() == 0x7f) return 0;
    const QByteArray b = kvt::codec::toWindows1252(t.left(1));
    // The cast through uchar keeps accented letters positive: é is byte 0xE9 and must arrive as
    // 233, not as a negative number.
    return b.isEmpty() ? 0 : int(uchar(b.at(0)));
}

namespace {

// The way back from vbKeyAscii: the text a key event must carry so that the widget inserts the
// character a handler chose.
QString textoDe(int ascii)
{
    switch (ascii) {
    case 13: return QStringLiteral("\r");
    case 8: return QStringLiteral("\b");
    case 27: return QString(QChar(27));
    default: return kvt::codec::fromWindows1252(QByteArray(1, char(ascii)));
    }
}

int teclaDe(int ascii, const QString& texto)
{
    // These three come before the range below because 13 and 8 lie within 1 to 26 and would
    // otherwise turn into the letters M and H.
    switch (ascii) {
    case 13: return Qt::Key_Return;
    case 8: return Qt::Key_Backspace;
    case 27: return Qt::Key_Escape;
    default: break;
    }
    if (ascii >= 1 && ascii <= 26) return Qt::Key_A + ascii - 1;
    // Qt's letter keys have the codes of the capitals, so "a" is raised to "A" (0x41, Qt::Key_A).
    // A character outside ASCII, such as "ç", gets Key_unknown and is carried by the event's text
    // alone.
    const QChar c = texto.isEmpty() ? QChar() : texto.at(0).toUpper();
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f) return c.unicode();
    return Qt::Key_unknown;
}

// A list or a drop-down list answers a typed character by selecting the next item that begins with
// it (from the one after the current, round to the top), one key at a time: a second key never
// extends the first into a search, so "100,00" typed into a payment list never reaches "10 - …".
// Editable combos take the character as text. Answers whether the key was a list's.
bool selectByFirstCharacter(QWidget* w, const QKeyEvent* k)
{
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = k->text();
    // A space is left to the widget, which has its own use for it.
    if (t.size() != 1 || !t.at(0).isPrint() || t.at(0).isSpace()) return false;
    const QString c = t.toCaseFolded();
    const auto begins = [&c](const QString& s) { return s.left(1).toCaseFolded() == c; };
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable()) return false;
        const int n = combo->count();
        // Starts one past the current item and ends on it. With 5 items and item 3 current the
        // order is 4, 0, 1, 2, 3; with nothing selected (-1) it is 0 to 4. An empty list never
        // enters the loop, so there is no division by zero.
        for (int i = 1; i <= n; ++i) {
            const int r = (combo->currentIndex() + i) % n;
            if (r < 0 || !begins(combo->itemText(r))) continue;
            if (r != combo->currentIndex()) {
                combo->setCurrentIndex(r);
                // Qt emits activated only for the user's own choice, not for setCurrentIndex. It
                // is emitted by hand so that a Click wired with ComboClick::User runs for a typed
                // character as well.
                Q_EMIT combo->activated(r);
                Q_EMIT combo->textActivated(combo->itemText(r));
            }
            break;
        }
        // The key counts as taken even when no item matches; otherwise it would go on to Qt's own
        // search, which gathers several keys into one text.
        return true;
    }
    if (auto* list = qobject_cast<QListView*>(w); list && list->model()) {
        const QAbstractItemModel* m = list->model();
        const QModelIndex root = list->rootIndex();
        const int n = m->rowCount(root);
        const int atual = list->currentIndex().isValid() ? list->currentIndex().row() : -1;
        for (int i = 1; i <= n; ++i) {
            const int r = (atual + i) % n;
            // Hidden rows are passed over, so a key never selects an item the user cannot see.
            if (r < 0 || list->isRowHidden(r)) continue;
            const QModelIndex idx = m->index(r, list->modelColumn(), root);
            if (!begins(idx.data().toString())) continue;
            if (r != atual) list->setCurrentIndex(idx);
            break;
        }
        return true;
    }
    return false;
}

bool menuLike(const QWidget* w) { return qobject_cast<const QMenuBar*>(w) || qobject_cast<const QMenu*>(w); }

// Controls whose Click and DblClick come from their own signals, not from the mouse.
bool clickBySignal(const QObject* o)
{
    return qobject_cast<const QAbstractButton*>(o) || qobject_cast<const QComboBox*>(o) ||
           qobject_cast<const QAbstractItemView*>(o);
}

}  // namespace

// ---- the dispatcher: one application-wide filter and the focus tracking ----

class EventDispatcher : public QObject {
public:
    static EventDispatcher& instance()
    {
        // Built on the first call, which must come after the QApplication exists because the
        // filter and the focus connection are attached to qApp. From then on the same object
        // serves all the forms.
        static EventDispatcher* d = nullptr;
        if (!d) {
            d = new EventDispatcher;
            qApp->installEventFilter(d);
            QObject::connect(qApp, &QApplication::focusChanged, d,
                             [](QWidget*, QWidget*) { instance().focusChanged(); });
        }
        return *d;
    }

    // Form to its wiring, without ownership: the EventWiring constructor inserts the entry and its
    // destructor removes it through forget().
    QHash<const QWidget*, EventWiring*> forms;

    EventWiring* wiringOf(QObject* o) const
    {
        // Climbs from the object to the nearest wired form, so a wired form nested in another gets
        // its own events. Parents that are not widgets are stepped over. The answer is null when
        // no ancestor is wired, and the event is then left to Qt.
        for (QObject* p = o; p; p = p->parent()) {
            if (!p->isWidgetType()) continue;
            auto it = forms.constFind(static_cast<QWidget*>(p));
            if (it != forms.constEnd()) return it.value();
        }
        return nullptr;
    }

    // The wired control `o` belongs to (itself or an ancestor up to the form) with the handler `has`.
    template <class Has>
    static EventWiring::Control* controlFor(EventWiring* ew, QObject* o, Has has)
    {
        // A wired control that lacks the wanted handler does not end the climb, so an ancestor
        // inside the form can still answer. This is also how an event received by an inner part,
        // such as a list's viewport, finds the wired list. The form itself is excluded: its
        // handlers are called separately.
        for (QObject* p = o; p && p != ew->form_; p = p->parent()) {
            if (EventWiring::Control* c = ew->find(p); c && has(*c)) return c;
        }
        return nullptr;
    }

    // The identity of a focused widget for LostFocus/GotFocus: the wired control it belongs to,
    // else the widget itself.
    static QObject* focusIdentity(EventWiring* ew, QWidget* w)
    {
        if (!ew) return w;
        for (QObject* p = w; p && p != ew->form_; p = p->parent()) {
            if (ew->find(p)) return p;
        }
        return w;
    }

    bool eventFilter(QObject* obj, QEvent* e) override
    {
        // Answering true keeps the event from the widget, false lets Qt go on with it. Show and
        // WindowActivate pass on whatever their handlers did.
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return key(obj, static_cast<QKeyEvent*>(e));
        case QEvent::MouseButtonRelease: return mouseRelease(obj, static_cast<QMouseEvent*>(e));
        case QEvent::MouseButtonDblClick: return mouseDblClick(obj, static_cast<QMouseEvent*>(e));
        case QEvent::Show: show(obj); return false;
        case QEvent::WindowActivate: windowActivate(obj); return false;
        case QEvent::Close: return closeEvent(obj, static_cast<QCloseEvent*>(e));
        case QEvent::Shortcut: return shortcut(obj, static_cast<QShortcutEvent*>(e));
        default: return false;
        }
    }

    // ---- keys ----
    bool key(QObject* obj, QKeyEvent* k)
    {
        if (!obj->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(obj);
        EventWiring* ew = wiringOf(w);
        if (!ew) return false;
        // The wiring is a child of the form and dies with it. After each handler an empty guard
        // means that the form is gone: nothing of ew may be touched, and the key is reported as
        // taken.
        QPointer<EventWiring> guard(ew);
        const bool press = k->type() == QEvent::KeyPress;

        // A key event is delivered to the focused control, then to its parents while none takes
        // it: only its first delivery runs the handlers. A later event may be made at the same
        // address (a press after the release of the previous key, once no control has the focus),
        // so the kind of event is compared too.
        const bool propagated = resending_ || (k == lastKey_ && k->type() == lastKeyType_ && lastReceiver_ &&
                                                w != lastReceiver_ && w->isAncestorOf(lastReceiver_));
        // A key made by resend() counts as propagated too, so the handlers do not run again on the
        // character they have just produced.
        if (!propagated) {
            lastKey_ = k;
            lastKeyType_ = k->type();
            lastReceiver_ = w;
            if (press) {
                int keyCode = vbKeyCode(k);
                const int shift = vbShift(k);
                bool cancelled = false;
                // The form sees the key before the control. Handlers get keyCode by reference and
                // cancel by setting it to 0: a zero from the form keeps the control's KeyDown from
                // running.
                if (keyCode && ew->formKeyDown_) {
                    ew->formKeyDown_(keyCode, shift);
                    if (!guard) return true;
                    cancelled = keyCode == 0;
                }
                if (!cancelled && keyCode) {
                    if (auto* c = controlFor(ew, w, [](auto& c) { return bool(c.keyDown); })) {
                        c->keyDown(keyCode, shift);
                        if (!guard) return true;
                        cancelled = keyCode == 0;
                    }
                }
                // Read from the event, not from keyCode, so a KeyDown that cancelled a key with a
                // character does not suppress its KeyPress. The form comes first here as well, and
                // a 0 from it skips the control's handler.
                const int original = vbKeyAscii(k);
                if (original) {
                    int ascii = original;
                    if (ew->formKeyPress_) {
                        ew->formKeyPress_(ascii);
                        if (!guard) return true;
                    }
                    if (ascii) {
                        if (auto* c = controlFor(ew, w, [](auto& c) { return bool(c.keyPress); })) {
                            c->keyPress(ascii);
                            if (!guard) return true;
                        }
                    }
                    if (ascii == 0) return true;
                    // A changed code replaces the key. If "a" (97) is typed and a handler sets 65,
                    // the original event stops here and the widget receives a new one carrying
                    // "A".
                    if (ascii != original) {
                        resend(w, ascii);
                        return true;
                    }
                } else if (cancelled) {
                    // Cancelling in KeyDown swallows just the keys without a character: a zeroed
                    // F5 or Delete ends here, a zeroed letter was decided by KeyPress above.
                    return true;
                }
                // Enter on the focused button presses it.
                if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                    !(k->modifiers() & ~Qt::KeypadModifier)) {
                    // Keypad Enter carries the keypad modifier, hence its exception in the test;
                    // with Shift, Ctrl or Alt the key is not a press. A disabled button swallows
                    // Enter too, so the key does not climb to the form and press the default
                    // button.
                    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                        if (b->isEnabled()) b->click();
                        return true;
                    }
                }
            } else {
                int keyCode = vbKeyCode(k);
                // A key without a code runs no KeyUp handler and goes on to Qt.
                if (!keyCode) return false;
                const int shift = vbShift(k);
                if (ew->formKeyUp_) {
                    ew->formKeyUp_(keyCode, shift);
                    if (!guard) return true;
                }
                if (keyCode) {
                    if (auto* c = controlFor(ew, w, [](auto& c) { return bool(c.keyUp); })) {
                        c->keyUp(keyCode, shift);
                        if (!guard) return true;
                    }
                }
                if (keyCode == 0) return true;
            }
        }
        // Runs after the handlers and for a resent key too, so a list selects by the character a
        // handler substituted rather than by the one typed.
        if (press && selectByFirstCharacter(w, k)) return true;
        // Reaching the form: Esc and Enter press its cancel and default buttons, nothing else.
        if (press && w == ew->form_) {
            const int key = k->key();
            if (key == Qt::Key_Escape && !(k->modifiers() & ~Qt::KeypadModifier)) {
                if (ew->cancel_ && ew->cancel_->isEnabled() && ew->cancel_->isVisible()) ew->cancel_->click();
                // A QDialog would close itself on Esc, so the key is taken from it even when there
                // is no cancel button or the button is disabled. Another kind of form gives up the
                // key only if it has a cancel button.
                return qobject_cast<QDialog*>(w) || ew->cancel_;
            }
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier)) {
                // Worked out before the click, since the click may close the form and take the
                // wiring with it.
                const bool taken = qobject_cast<QDialog*>(w) || ew->default_;
                if (QAbstractButton* b = ew->default_) clickByKey(b);
                return taken;
            }
        }
        return false;
    }

    // A button's own accelerator (Alt+I of "&Imprimir") acts as a click at once, leaving the field
    // as a key that acts as a button does; Qt's own would click it later without the focus move.
    bool shortcut(QObject* obj, QShortcutEvent* e)
    {
        auto* b = qobject_cast<QAbstractButton*>(obj);
        // An ambiguous shortcut, shared by several widgets, stays with Qt, as does a button with
        // no wired Click.
        if (!b || e->isAmbiguous() || !wiringOf(b)) return false;
        EventWiring* ew = wiringOf(b);
        EventWiring::Control* c = ew->find(b);
        if (!c || !c->click) return false;
        // The shortcut counts as handled whether or not the click went through: if the field's
        // check refused it, Qt must not click the button afterwards.
        clickByKey(b);
        return true;
    }

    void resend(QWidget* w, int ascii)
    {
        const QString texto = textoDe(ascii);
        QKeyEvent ev(QEvent::KeyPress, teclaDe(ascii, texto), Qt::NoModifier, texto);
        // Saved and restored rather than just cleared, so that a resend nested inside another does
        // not end the outer one's mark. sendEvent returns after delivery, so the event can live on
        // the stack.
        const bool before = resending_;
        resending_ = true;
        QCoreApplication::sendEvent(w, &ev);
        resending_ = before;
    }

    // ---- mouse ----
    bool mouseRelease(QObject* obj, QMouseEvent* m)
    {
        if (m->button() != Qt::LeftButton || !obj->isWidgetType()) return false;
        EventWiring* ew = wiringOf(obj);
        if (!ew) return false;
        // Buttons, combos and item views are left out because their Click is already connected to
        // a signal and would run twice. What remains are controls such as labels and frames.
        auto* c = controlFor(ew, obj, [](auto& c) { return c.click && !clickBySignal(c.object); });
        if (!c) return false;
        auto* cw = qobject_cast<QWidget*>(c->object);
        if (!cw || !cw->isEnabled()) return false;
        // The event may have reached an inner widget with its own coordinates, so the point is
        // taken from the screen into the wired control. A button released outside it is no click.
        const QPoint p = cw->mapFromGlobal(m->globalPosition().toPoint());
        if (cw->rect().contains(p)) {
            // Called through a copy, so the function stays alive if the handler closes the form or
            // changes the wiring.
            auto h = c->click;
            h();
        }
        return false;
    }

    bool mouseDblClick(QObject* obj, QMouseEvent* m)
    {
        if (m->button() != Qt::LeftButton || !obj->isWidgetType()) return false;
        EventWiring* ew = wiringOf(obj);
        if (!ew) return false;
        // Item views alone are excluded, because dblClick() connects a signal just for them. A
        // DblClick wired to any other control runs from here.
        auto* c = controlFor(ew, obj, [](auto& c) {
            return c.dblClick && !qobject_cast<const QAbstractItemView*>(c.object);
        });
        if (!c) return false;
        auto* cw = qobject_cast<QWidget*>(c->object);
        if (!cw || !cw->isEnabled()) return false;
        auto h = c->dblClick;
        h();
        return false;
    }

    // ---- the form ----
    void show(QObject* obj)
    {
        if (!obj->isWidgetType()) return;
        auto it = forms.constFind(static_cast<QWidget*>(obj));
        if (it == forms.constEnd()) return;
        EventWiring* ew = it.value();
        // Load runs at the first Show and not again when a hidden form comes back. The mark is set
        // before the handler, so a show caused by Load itself does not start it over.
        if (!ew->loaded_) {
            ew->loaded_ = true;
            if (ew->load_) {
                QPointer<EventWiring> guard(ew);
                // While this is set, unloadMe() only notes the request, since closing the form in
                // the middle of its own Show or Activate would pull it away under the running
                // handler.
                ew->inFormEvent_ = true;
                ew->load_();
                if (!guard) return;
                ew->inFormEvent_ = false;
            }
        }
        // A form embedded in another widget gets its Load but is not activated as a window.
        if (!ew->form_->isWindow()) return;
        // The first activation does not wait for a window manager.
        QPointer<QWidget> form(ew->form_);
        QMetaObject::invokeMethod(
            this,
            [this, form] {
                if (!form || !form->isVisible()) return;
                if (!QApplication::activeWindow()) form->activateWindow();
                // The window's own WindowActivate may queue the same call; whichever comes second
                // finds the form in lastActive_ and does nothing.
                activateForm(form);
            },
            Qt::QueuedConnection);
    }

    void windowActivate(QObject* obj)
    {
        if (!obj->isWidgetType()) return;
        auto* w = static_cast<QWidget*>(obj);
        if (!w->isWindow() || !forms.contains(w)) return;
        QPointer<QWidget> form(w);
        // After the event, so a modal screen opened by the handler does not nest inside it.
        QMetaObject::invokeMethod(
            this, [this, form] { if (form && form->isVisible()) activateForm(form); }, Qt::QueuedConnection);
    }

    void activateForm(QWidget* form)
    {
        if (lastActive_ == form) return;
        EventWiring* ew = forms.value(form);
        if (!ew) return;
        // The new form is recorded before any handler runs, so an activation arriving meanwhile
        // compares against the current state. The form left behind gets Deactivate before the new
        // one gets Activate, provided it is still alive and wired.
        QPointer<QWidget> previous = lastActive_;
        lastActive_ = form;
        if (previous) {
            if (EventWiring* pw = forms.value(previous); pw && pw->deactivate_) pw->deactivate_();
        }
        if (ew->activate_) {
            QPointer<EventWiring> guard(ew);
            ew->inFormEvent_ = true;
            ew->activate_();
            if (!guard) return;
            ew->inFormEvent_ = false;
        }
        // A close requested during Activate was put off and is carried out here. Clearing the mark
        // first makes the call that unloadMe() queued find nothing left to do.
        if (ew->closePending_) {
            ew->closePending_ = false;
            ew->unloadMe(ew->pendingResult_);
        }
    }

    bool closeEvent(QObject* obj, QCloseEvent* e)
    {
        if (!obj->isWidgetType()) return false;
        auto it = forms.constFind(static_cast<QWidget*>(obj));
        if (it == forms.constEnd()) return false;
        EventWiring* ew = it.value();
        // Set while the unload handlers run: a close that one of them triggers passes without
        // calling them again.
        if (ew->unloading_) return false;
        // Tells QueryUnload who is closing: unloadMe() sets vbFormCode beforehand, otherwise the
        // user is. It is put back at once so that the next close starts from the default.
        const int mode = ew->unloadMode_;
        ew->unloadMode_ = vbFormControlMenu;
        int cancel = 0;
        QPointer<EventWiring> guard(ew);
        ew->unloading_ = true;
        if (ew->queryUnload_) ew->queryUnload_(cancel, mode);
        if (!guard) return false;
        // Unload runs only if QueryUnload did not cancel, and it can still cancel through the same
        // variable. Any non-zero value makes the event ignored below, and the form stays open.
        if (!cancel && ew->unload_) ew->unload_(cancel);
        if (!guard) return false;
        ew->unloading_ = false;
        if (cancel) {
            e->ignore();
            return true;
        }
        // Forgotten as the active form, so showing it again runs Activate again.
        if (lastActive_ == ew->form_) lastActive_ = nullptr;
        // Hidden with its answer, the dialog then takes the close as any hidden one does.
        if (auto* dialog = qobject_cast<QDialog*>(ew->form_); dialog && ew->closeResult_ >= 0)
            dialog->done(ew->closeResult_);
        return false;
    }

    // ---- focus ----
    void focusChanged()
    {
        // A handler that moves the focus lands here while the outer call is still at work. It only
        // leaves a mark, and the loop below takes another look once the handler has returned.
        if (dispatchingFocus_) {
            focusDirty_ = true;
            return;
        }
        // Each new move of the focus ends an earlier refusal, so it cannot swallow a later,
        // unrelated press.
        refusedClick_ = nullptr;
        dispatchingFocus_ = true;
        int rounds = 0;
        do {
            focusDirty_ = false;
            // Works from where the focus is now, not from the signal's arguments, which may be
            // outdated by then. At most 16 passes are made, so two controls whose handlers throw
            // the focus at each other cannot hang the program.
            syncFocus(QApplication::focusWidget());
        } while (focusDirty_ && ++rounds < 16);
        dispatchingFocus_ = false;
    }

    void syncFocus(QWidget* now)
    {
        // No focus, as when another program comes to the front, or focus in a menu is not a
        // leaving. The record stays, so returning to the same field runs neither LostFocus nor
        // GotFocus.
        if (!now || menuLike(now)) return;
        QWidget* win = now->window();
        // Entries of closed windows are not removed one by one. Past 64 entries, those whose
        // widget is gone or was cleared are swept out.
        if (lastFocus_.size() > 64) {
            for (auto it = lastFocus_.begin(); it != lastFocus_.end();) it = it.value() ? std::next(it) : lastFocus_.erase(it);
        }
        QPointer<QWidget>& slot = lastFocus_[win];
        QWidget* prev = slot.data();
        EventWiring* ew = wiringOf(now);
        // Compared by wired control rather than by widget, so moving between the inner parts of
        // one control, such as a combo and its edit box, is no change of focus.
        QObject* nowId = focusIdentity(ew, now);
        QObject* prevId = prev ? focusIdentity(wiringOf(prev), prev) : nullptr;
        // Recorded before any handler runs, so the next pass compares against the new control.
        slot = now;
        if (prevId == nowId) return;
        // Going to a button that leaves the typing unchecked (Cancelar, Sair) is no leaving of
        // the field: its check would only hold up the way out.
        auto* botao = qobject_cast<QAbstractButton*>(now);
        EventWiring* bw = botao ? wiringOf(botao) : nullptr;
        // Skips just the LostFocus of the field; the button still gets its own GotFocus below.
        if (prev && bw && bw->isUnchecked(botao)) prev = nullptr;
        if (prev) {
            // The count of modal windows opened so far. If it has changed after the handler, the
            // handler showed one, which is how a refusal is told from a plain move of the focus.
            const int told = kvt::ui::ModalScope::opened();
            if (EventWiring* pw = wiringOf(prev)) {
                if (auto* c = pw->find(prevId); c && c->lostFocus) {
                    auto h = c->lostFocus;
                    h();
                }
            }
            // The handler moved the focus elsewhere: the new control never had it. Back to the
            // control that lost it (a message box gives it back when it closes), that one keeps it;
            // on to a third control, the one that lost it had its LostFocus once and the third
            // only gets its GotFocus.
            if (QWidget* f = QApplication::focusWidget(); f != now) {
                // Looked up afresh, because the handler may have added windows to the hash and
                // left slot pointing nowhere.
                QPointer<QWidget>& again = lastFocus_[win];
                const bool keptByField = f && focusIdentity(wiringOf(f), f) == prevId;
                if (again == now) again = keptByField ? prev : nullptr;
                // A button pressed while the field's check refuses (tells the user and keeps the
                // focus) does not act.
                if (keptByField && kvt::ui::ModalScope::opened() != told && botao) refusedClick_ = now;
                // Another pass then settles the outcome. Going from A to B with the focus thrown
                // back to A, the record is A again and that pass finds no change. Thrown on to C,
                // the record is empty, so C gets its GotFocus and A no second LostFocus.
                focusDirty_ = true;
                return;
            }
        }
        if (ew) {
            if (auto* c = ew->find(nowId); c && c->gotFocus) {
                auto h = c->gotFocus;
                h();
                keepSelectionAfterClick(now);
            }
        }
    }

    // A GotFocus that selects its box's text (so that typing replaces it) keeps the selection when
    // the focus came with a mouse click, whose press would otherwise put the cursor at the click.
    // The focus is given before the press reaches the box, so the box watches for that press: the
    // first input it gets, right after the focus. A key first (the focus came by keyboard) ends
    // the watch.
    class SelectionAfterClick : public QObject {
    public:
        // The box is the parent, so the watcher goes with it if the box is destroyed first.
        explicit SelectionAfterClick(QLineEdit* box) : QObject(box), box_(box) { since_.start(); box->installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* e) override
        {
            switch (e->type()) {
            case QEvent::MouseButtonPress:
                // A press more than half a second after the focus is a click of its own and places
                // the cursor as usual. The watch ends with it in either case.
                if (since_.elapsed() < 500) {
                    QPointer<QLineEdit> b(box_);
                    // Deferred until the box has handled the press, which would clear a selection
                    // made now.
                    QTimer::singleShot(0, box_, [b] {
                        if (b && b->hasFocus()) b->selectAll();
                    });
                }
                [[fallthrough]];
            case QEvent::KeyPress:
            case QEvent::FocusOut:
            case QEvent::InputMethod:
                box_->removeEventFilter(this);
                // Deleted later because this runs inside the object's own event filter.
                deleteLater();
                break;
            default: break;
            }
            return false;
        }
    private:
        QLineEdit* box_;
        QElapsedTimer since_;
    };

    static void keepSelectionAfterClick(QWidget* now)
    {
        auto* box = qobject_cast<QLineEdit*>(now);
        if (!box || QApplication::focusWidget() != box) return;
        // Watches only when GotFocus left the whole text selected; a partial selection or an empty
        // box has nothing to preserve.
        if (box->text().isEmpty() || box->selectedText() != box->text()) return;
        new SelectionAfterClick(box);
    }

    // The LostFocus of the focused field run where it stays focused, then, unless its check
    // refused, the key's action. From the LostFocus on the field counts as left: a focus that the
    // LostFocus or the action moves on runs no second LostFocus of it.
    bool leaveInPlace(QWidget* field, const std::function<void()>& action)
    {
        EventWiring* ew = wiringOf(field);
        QObject* id = ew ? focusIdentity(ew, field) : field;
        EventWiring::Control* c = ew ? ew->find(id) : nullptr;
        // Without a LostFocus there is nothing that could refuse, so the action runs at once.
        if (!c || !c->lostFocus) {
            action();
            return true;
        }
        QPointer<QWidget> guard(field);
        QPointer<QWidget> win(field->window());
        // Still in the field (or back in it) afterwards: leaving it later runs its LostFocus again.
        const auto backInField = [&] {
            // Restores the record only if the focus is still on the field and nothing else has
            // been recorded meanwhile.
            if (win && guard && QApplication::focusWidget() == field && !lastFocus_.value(win)) lastFocus_[win] = field;
        };
        // Emptied before the handler, so that if the handler or the action moves the focus,
        // syncFocus() finds no previous control and does not run this LostFocus twice.
        if (lastFocus_.value(win) == field) lastFocus_[win] = nullptr;
        const int told = kvt::ui::ModalScope::opened();
        auto h = c->lostFocus;
        h();
        if (!guard) return false;
        // A refusal needs both signs: a modal window was opened and the focus is back on the same
        // control. The action is then dropped and false returned. A message followed by a move to
        // another control still lets the action run.
        if (kvt::ui::ModalScope::opened() != told) {
            QWidget* now = QApplication::focusWidget();
            if (now && focusIdentity(wiringOf(now), now) == id) {
                backInField();
                return false;
            }
        }
        action();
        backInField();
        return true;
    }

    // Whether the button's press was refused by the check of the field it would have left (once).
    bool takeRefused(const QObject* button)
    {
        // Reading the refusal uses it up: one press is ignored, and the next acts unless the check
        // refuses again.
        if (!refusedClick_ || refusedClick_ != button) return false;
        refusedClick_ = nullptr;
        return true;
    }

    // Called from the wiring's destructor. Left in place, the entry would hand out a dangling
    // wiring to whatever looked up that address next.
    void forget(EventWiring* ew)
    {
        forms.remove(ew->form_);
        if (lastActive_ == ew->form_) lastActive_ = nullptr;
    }

private:
    // The last focused widget of each window, so that switching between windows does not make a
    // field look left.
    QHash<QWidget*, QPointer<QWidget>> lastFocus_;
    QPointer<QWidget> lastActive_;
    // Only compared as an address, never read through: the event may be long gone.
    const QEvent* lastKey_ = nullptr;
    QEvent::Type lastKeyType_ = QEvent::None;
    QPointer<QWidget> lastReceiver_;
    QPointer<QWidget> refusedClick_;
    bool resending_ = false;
    bool dispatchingFocus_ = false;
    bool focusDirty_ = false;
};

// Presses the button as a mouse would, first taking the focus out of the current field so that its
// LostFocus can check it. Answers whether the button was clicked.
bool clickByKey(QAbstractButton* b, bool hiddenToo)
{
    if (!b || !b->isEnabled()) return false;
    // A hidden button cannot take the focus, so it is clicked without running the field's
    // LostFocus, and only if the caller asked for that.
    if (!b->isVisible()) {
        if (!hiddenToo) return false;
        b->click();
        return true;
    }
    QWidget* before = QApplication::focusWidget();
    EventDispatcher& d = EventDispatcher::instance();
    if (before && before != b && before->window() == b->window()) {
        QObject* left = EventDispatcher::focusIdentity(d.wiringOf(before), before);
        QPointer<QAbstractButton> guard(b);
        QPointer<QObject> leftGuard(left);
        const int told = kvt::ui::ModalScope::opened();
        // setFocus runs the LostFocus and GotFocus handlers before it returns, so the lines below
        // already see their outcome, including a destroyed button.
        b->setFocus(Qt::MouseFocusReason);
        if (!guard) return false;
        // The refusal is judged right below by the same signs. Left standing, the mark would make
        // the button ignore a later press.
        d.takeRefused(b);
        QWidget* after = QApplication::focusWidget();
        // The focus went back to the field and a message was shown: the check refused. Without a
        // message the click goes ahead even if the focus returned.
        if (after && after != b && leftGuard && EventDispatcher::focusIdentity(d.wiringOf(after), after) == left &&
            kvt::ui::ModalScope::opened() != told)
            return false;
        // The field's handler may have disabled or hidden the button, which then must not act.
        if (!b->isEnabled() || !b->isVisible()) return false;
    }
    b->click();
    return true;
}

bool leaveByKey(QWidget* field, const std::function<void()>& action)
{
    // A field without the focus is not being left, so the action runs without its LostFocus.
    if (!field || QApplication::focusWidget() != field) {
        action();
        return true;
    }
    return EventDispatcher::instance().leaveInPlace(field, action);
}

// ---- the wiring of one form ----

namespace {

// Every handler runs guarded: an exception it raises is told and stops there (kvt_erro_interno.h).
template <class... A>
std::function<void(A...)> protege(std::function<void(A...)> h)
{
    // An empty handler stays empty. Wrapped, it would pass the "is there a handler" tests of the
    // dispatcher and then fail when called.
    if (!h) return h;
    // Forwarding keeps int& arguments as references, so a handler's change to keyCode, ascii or
    // cancel reaches the dispatcher.
    return [h = std::move(h)](A... a) { ProtegeHandler([&] { h(std::forward<A>(a)...); }); };
}

}  // namespace

// Being a child of the form, the wiring is destroyed with it and needs no other owner. The
// dispatcher is created here if this is the first form.
EventWiring::EventWiring(QWidget* form) : QObject(form), form_(form)
{
    setObjectName(QStringLiteral("kvt_event_wiring"));
    EventDispatcher::instance().forms.insert(form, this);
}

EventWiring::~EventWiring() { EventDispatcher::instance().forget(this); }

// Finds the wiring of exactly this form, not of an ancestor, and answers null if it has none.
EventWiring* EventWiring::of(const QWidget* form) { return EventDispatcher::instance().forms.value(form); }

EventWiring::Control* EventWiring::find(QObject* control)
{
    for (Control& c : controls_)
        if (c.object == control) return &c;
    return nullptr;
}

// Finds or creates, so several events of one control share an entry. Callers use the reference at
// once, before another control is added.
EventWiring::Control& EventWiring::entry(QObject* control)
{
    if (Control* c = find(control)) return *c;
    controls_.push_back(Control{});
    controls_.back().object = control;
    return controls_.back();
}

void EventWiring::addName(const QObject* control, const QString& given, const char* event)
{
    QString n = given;
    // Without a given name it is built from the object name, so a control called txtIP with
    // "KeyPress" gives "txtIP_KeyPress". The object name must therefore be set before wiring, or
    // unwired() will not recognise the handler.
    if (n.isEmpty()) {
        n = control ? control->objectName() : QString();
        n += u'_' + QLatin1String(event);
    }
    if (!names_.contains(n)) names_.push_back(n);
}

// The form's events have one handler each: a second call replaces the first. The dispatcher calls
// it, so no signal is connected.
EventWiring& EventWiring::load(Handler h)
{
    load_ = protege(std::move(h));
    addName(nullptr, QStringLiteral("Form_Load"), "");
    return *this;
}
EventWiring& EventWiring::activate(Handler h)
{
    activate_ = protege(std::move(h));
    addName(nullptr, QStringLiteral("Form_Activate"), "");
    return *this;
}
EventWiring& EventWiring::deactivate(Handler h)
{
    deactivate_ = protege(std::move(h));
    addName(nullptr, QStringLiteral("Form_Deactivate"), "");
    return *this;
}
EventWiring& EventWiring::queryUnload(QueryUnloadHandler h)
{
    queryUnload_ = protege(std::move(h));
    addName(nullptr, QStringLiteral("Form_QueryUnload"), "");
    return *this;
}
EventWiring& EventWiring::unload(UnloadHandler h)
{
    unload_ = protege(std::move(h));
    addName(nullptr, QStringLiteral("Form_Unload"), "");
    return *this;
}
EventWiring& EventWiring::formKeyDown(KeyHandler h)
{
    formKeyDown_ = protege(std::move(h));
    addName(nullptr, QStringLiteral("Form_KeyDown"), "");
    return *this;
}
EventWiring& EventWiring::formKeyPress(KeyPressHandler h)
{
    formKeyPress_ = protege(std::move(h));
    addName(nullptr, QStringLiteral("Form_KeyPress"), "");
    return *this;
}
EventWiring& EventWiring::formKeyUp(KeyHandler h)
{
    formKeyUp_ = protege(std::move(h));
    addName(nullptr, QStringLiteral("Form_KeyUp"), "");
    return *this;
}

EventWiring& EventWiring::click(QWidget* control, Handler h, const QString& name)
{
    if (auto* combo = qobject_cast<QComboBox*>(control)) return click(combo, std::move(h), ComboClick::User, name);
    h = protege(std::move(h));
    // The stored copy serves mouseRelease() and tells shortcut() that the button has a Click.
    // Calling this twice replaces the copy but adds a connection, so for signal-driven controls
    // both handlers would run.
    entry(control).click = h;
    addName(control, name, "Click");
    if (auto* cb = qobject_cast<QCheckBox*>(control)) {
        // toggled also fires when code changes the box, so setting it from the program runs the
        // handler too. Check boxes and radio buttons are tested before QAbstractButton because
        // they derive from it.
        connect(cb, &QCheckBox::toggled, this, [h](bool) { h(); });
    } else if (auto* rb = qobject_cast<QRadioButton*>(control)) {
        // Choosing one radio button switches another off, and both emit toggled. Only the one
        // switched on counts as clicked.
        connect(rb, &QRadioButton::toggled, this, [h](bool on) { if (on) h(); });
    } else if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        // Buttons never act as the dialog's implicit default; Enter on a focused button is ours.
        if (auto* pb = qobject_cast<QPushButton*>(b)) pb->setAutoDefault(false);
        // A mouse press moves the focus before the click arrives, so the field's check has already
        // spoken: if it refused this button, the click is dropped.
        connect(b, &QAbstractButton::clicked, this, [h, b] {
            if (!EventDispatcher::instance().takeRefused(b)) h();
        });
    } else if (auto* v = qobject_cast<QAbstractItemView*>(control)) {
        connect(v, &QAbstractItemView::clicked, this, [h](const QModelIndex&) { h(); });
    }
    return *this;
}

EventWiring& EventWiring::click(QComboBox* control, Handler h, ComboClick how, const QString& name)
{
    h = protege(std::move(h));
    entry(control).click = h;
    addName(control, name, "Click");
    // User answers only the user's own choice. The other mode also answers changes made by code,
    // but not -1, the index of a combo that is emptied or deselected.
    if (how == ComboClick::User)
        connect(control, &QComboBox::activated, this, [h](int) { h(); });
    else
        connect(control, &QComboBox::currentIndexChanged, this, [h](int i) { if (i >= 0) h(); });
    return *this;
}

EventWiring& EventWiring::click(QAction* action, Handler h, const QString& name)
{
    // Actions get no entry in controls_, since they are not widgets: the signal is the only way to
    // their handler.
    addName(action, name, "Click");
    h = protege(std::move(h));
    connect(action, &QAction::triggered, this, [h] { h(); });
    return *this;
}

EventWiring& EventWiring::dblClick(QWidget* control, Handler h, const QString& name)
{
    h = protege(std::move(h));
    entry(control).dblClick = h;
    addName(control, name, "DblClick");
    if (auto* v = qobject_cast<QAbstractItemView*>(control))
        connect(v, &QAbstractItemView::doubleClicked, this, [h](const QModelIndex&) { h(); });
    return *this;
}

EventWiring& EventWiring::change(QWidget* control, Handler h, const QString& name)
{
    h = protege(std::move(h));
    entry(control).change = h;
    addName(control, name, "Change");
    // These signals also fire when code sets the value, so a handler that writes to its own
    // control is entered again if the value changes. A combo reports only edits of its text. A
    // widget of another type keeps the handler, but nothing here connects it.
    if (auto* le = qobject_cast<QLineEdit*>(control))
        connect(le, &QLineEdit::textChanged, this, [h] { h(); });
    else if (auto* cb = qobject_cast<QComboBox*>(control))
        connect(cb, &QComboBox::editTextChanged, this, [h] { h(); });
    else if (auto* te = qobject_cast<QTextEdit*>(control))
        connect(te, &QTextEdit::textChanged, this, [h] { h(); });
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(control))
        connect(pe, &QPlainTextEdit::textChanged, this, [h] { h(); });
    else if (auto* de = qobject_cast<QDateTimeEdit*>(control))
        connect(de, &QDateTimeEdit::dateTimeChanged, this, [h] { h(); });
    else if (auto* sb = qobject_cast<QSpinBox*>(control))
        connect(sb, &QSpinBox::valueChanged, this, [h] { h(); });
    return *this;
}

// Stored only: key() calls it with the character by reference, and 0 or another code cancels or
// replaces the key.
EventWiring& EventWiring::keyPress(QWidget* control, KeyPressHandler h, const QString& name)
{
    entry(control).keyPress = protege(std::move(h));
    addName(control, name, "KeyPress");
    return *this;
}

EventWiring& EventWiring::keyDown(QWidget* control, KeyHandler h, const QString& name)
{
    entry(control).keyDown = protege(std::move(h));
    addName(control, name, "KeyDown");
    return *this;
}

EventWiring& EventWiring::keyUp(QWidget* control, KeyHandler h, const QString& name)
{
    entry(control).keyUp = protege(std::move(h));
    addName(control, name, "KeyUp");
    return *this;
}

EventWiring& EventWiring::gotFocus(QWidget* control, Handler h, const QString& name)
{
    entry(control).gotFocus = protege(std::move(h));
    addName(control, name, "GotFocus");
    return *this;
}

// Runs when the focus goes to another control of the same window, but not on the way to a button
// marked unchecked. A handler refuses the leaving by showing a message and keeping the focus.
EventWiring& EventWiring::lostFocus(QWidget* control, Handler h, const QString& name)
{
    entry(control).lostFocus = protege(std::move(h));
    addName(control, name, "LostFocus");
    return *this;
}

EventWiring& EventWiring::timer(kvt::Timer& t, Handler h, const QString& name)
{
    // The handler goes straight to the timer, outside the dispatcher, and is guarded against
    // exceptions like the others.
    t.setHandler(protege(std::move(h)));
    addName(&t, name, "Timer");
    return *this;
}

EventWiring& EventWiring::defaultButton(QAbstractButton* b)
{
    default_ = b;
    return *this;
}

EventWiring& EventWiring::cancelButton(QAbstractButton* b)
{
    cancel_ = b;
    // Leaving by the cancel button also skips the LostFocus of the field, so its check cannot hold
    // the user in the form.
    return uncheckedButton(b);
}

EventWiring& EventWiring::uncheckedButton(QAbstractButton* b)
{
    // Null and repeated buttons are ignored, so a cancel button may be passed here again.
    if (b && !isUnchecked(b)) unchecked_.emplace_back(b);
    return *this;
}

bool EventWiring::isUnchecked(const QAbstractButton* b) const
{
    for (const auto& u : unchecked_)
        if (u && u == b) return true;
    return false;
}

bool EventWiring::unloadMe() { return unloadMe(-1); }

// Closes the form from code. A result of 0 or more becomes the dialog's answer, and -1 means there
// is none. False means that the close was cancelled.
bool EventWiring::unloadMe(int result)
{
    if (inFormEvent_) {
        // Within Load or Activate the request only waits. The last result given wins, and one
        // queued call serves repeated requests. True here means accepted, not yet closed.
        pendingResult_ = result;
        if (!closePending_) {
            closePending_ = true;
            QPointer<EventWiring> self(this);
            QMetaObject::invokeMethod(
                this,
                [self] {
                    if (!self || !self->closePending_) return;
                    self->closePending_ = false;
                    self->unloadMe(self->pendingResult_);
                },
                Qt::QueuedConnection);
        }
        return true;
    }
    if (!form_->isVisible()) {
        // A form never shown closes without its window: the handlers still run.
        int cancel = 0;
        if (queryUnload_) queryUnload_(cancel, vbFormCode);
        if (!cancel && unload_) unload_(cancel);
        if (cancel) return false;
        // The form is not showing, so the answer is only stored; done() would also hide the
        // dialog.
        if (auto* dialog = qobject_cast<QDialog*>(form_); dialog && result >= 0) dialog->setResult(result);
        form_->close();
        return true;
    }
    // Both values travel through members because close() takes no arguments; closeEvent() picks
    // them up during the call.
    unloadMode_ = vbFormCode;
    closeResult_ = result;
    QPointer<EventWiring> self(this);
    const bool closed = form_->close();
    // The form may have been destroyed by closing, and then the members below no longer exist. If
    // it survives, they are reset so that a cancelled attempt does not lend its result to a later
    // close by the user.
    if (!self) return closed;
    closeResult_ = -1;
    unloadMode_ = vbFormControlMenu;
    return closed;
}

QStringList EventWiring::wired() const { return names_; }

namespace {

// The handlers a form's classes declare (slots and invokables named like `control_Event`), up to
// the first class of Qt.
QStringList declaredHandlers(const QMetaObject* mo)
{
    static const QRegularExpression handler(QStringLiteral(
        "^\\w+_(Click|DblClick|Change|KeyPress|KeyDown|KeyUp|GotFocus|LostFocus|Timer|Load|Activate|Deactivate|"
        "Unload|QueryUnload)$"));
    QStringList out;
    for (; mo; mo = mo->superClass()) {
        const QByteArray cls(mo->className());
        // className() includes the namespace, so kvt:: classes go on and Qt's own end the walk. A
        // form class whose bare name began with Q would end it too.
        if (cls.startsWith('Q')) break;
        // From methodOffset() on come only the methods this class itself declares; inherited ones
        // follow in the turn of their own class. For example, msk_data_i_KeyPress matches the
        // pattern and ValidaCampos does not.
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() == QMetaMethod::Signal) continue;
            const QString n = QString::fromLatin1(m.name());
            if (handler.match(n).hasMatch() && !out.contains(n)) out.push_back(n);
        }
    }
    return out;
}

}  // namespace

QStringList EventWiring::unwired() const
{
    QStringList out;
    // Compares by name alone: a declared handler counts as wired once its name was recorded, so a
    // misspelt name at wiring shows up here as missing.
    for (const QString& n : declaredHandlers(form_->metaObject()))
        if (!names_.contains(n)) out.push_back(n);
    return out;
}

QStringList EventWiring::unwired(const QObject* form)
{
    if (!form) return {};
    if (auto* w = qobject_cast<const QWidget*>(form)) {
        if (EventWiring* ew = of(w)) return ew->unwired();
    }
    // With no wiring at all, every declared handler is reported.
    return declaredHandlers(form->metaObject());
}

}  // namespace kvt::shell
