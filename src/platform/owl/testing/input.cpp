// Key, mouse, scroll bar and menu input through Qt's event path, as a user gives it.
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/owl/framework_p.h"
#include "platform/owl/mdi_frame.h"
#include "platform/owl/testing/driver_p.h"

namespace owltest {

namespace {

Qt::KeyboardModifiers modsOf(bool shift, bool ctrl, bool alt) {
    Qt::KeyboardModifiers m;
    if (shift) m |= Qt::ShiftModifier;
    if (ctrl) m |= Qt::ControlModifier;
    if (alt) m |= Qt::AltModifier;
    return m;
}

QString textOf(int vk, bool shift) {
    // Only letters, unshifted digits, space, Enter, Escape and Backspace carry text. Letters are
    // lower case unless Shift is held ('A' + 32 is 'a'); a shifted digit or any other key gets
    // empty text.
    if (vk >= 'A' && vk <= 'Z') return QString(QChar(shift ? vk : vk + 32));
    if (vk >= '0' && vk <= '9' && !shift) return QString(QChar(vk));
    if (vk == VK_SPACE) return QStringLiteral(" ");
    if (vk == VK_RETURN) return QStringLiteral("\r");
    if (vk == VK_ESCAPE) return QString(QChar(0x1B));
    if (vk == VK_BACK) return QString(QChar(0x08));
    return QString();
}

void sendKey(QWidget* target, int vk, bool press, Qt::KeyboardModifiers mods, const QString& text) {
    if (!target) return;
    QKeyEvent ev(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKeyOf(vk), mods, text);
    // sendEvent is synchronous, so the target has handled the key before this returns.
    QApplication::sendEvent(target, &ev);
}

QScrollBar* hbarOf(HWND w) {
    TWindow* win = asWindow(w);
    return win ? win->Private()->hbar : nullptr;
}

}  // namespace

QWidget* keyTarget(HWND w) {
    if (!TFramework::Alive(w) || !widgetOf(w)) return nullptr;
    // Keys for a dialog go to its focused control, or to the dialog when nothing has focus. A
    // framework window that is not an MDI frame takes them in its client area; anything else falls
    // back to its focused widget or its own widget.
    if (w->IsFlagSet(WB_DIALOG)) {
        QWidget* f = widgetOf(w)->focusWidget();
        return f ? f : widgetOf(w);
    }
    if (QWidget* c = clientAreaOf(w))
        if (dynamic_cast<TWindow*>(w) && !dynamic_cast<TMDIFrame*>(w)) return c;
    QWidget* f = widgetOf(w)->focusWidget();
    return f ? f : widgetOf(w);
}

void pressKey(QWidget* target, int vk, bool shift, bool ctrl, bool alt) {
    // The QPointer becomes null if a handler deletes the target in mid-sequence, so the remaining
    // sends are dropped by sendKey's null check.
    QPointer<QWidget> t(target);
    Qt::KeyboardModifiers m;
    if (shift) {
        m |= Qt::ShiftModifier;
        sendKey(t, VK_SHIFT, true, m, QString());
    }
    if (ctrl) {
        m |= Qt::ControlModifier;
        sendKey(t, VK_CONTROL, true, m, QString());
    }
    if (alt) {
        m |= Qt::AltModifier;
        sendKey(t, VK_MENU, true, m, QString());
    }
    // With Ctrl or Alt held no text is attached, so Ctrl+A does not also insert an 'a'.
    QString text = (ctrl || alt) ? QString() : textOf(vk, shift);
    sendKey(t, vk, true, m, text);
    sendKey(t, vk, false, m, text);
    // Modifiers are released in reverse order, each release event already without its own
    // modifier.
    if (alt) sendKey(t, VK_MENU, false, m &= ~Qt::AltModifier, QString());
    if (ctrl) sendKey(t, VK_CONTROL, false, m &= ~Qt::ControlModifier, QString());
    if (shift) sendKey(t, VK_SHIFT, false, m &= ~Qt::ShiftModifier, QString());
}

void SetKeyState(int vk, bool down) { setKeyDown(vk, down); }

void ReleaseAllKeys() {
    // Clears every key code from 1 to 255, then drops the scripted-Shift record, since Shift is
    // already up.
    for (int vk = 1; vk < 256; ++vk) setKeyDown(vk, false);
    forgetScriptedShift();
}

void PressKey(HWND w, int vk, bool shift, bool ctrl, bool alt) { pressKey(keyTarget(w), vk, shift, ctrl, alt); }

void PostKey(HWND w, int vk, bool press) {
    QWidget* t = keyTarget(w);
    if (!t) return;
    // Posted rather than sent, and without modifiers; Qt takes ownership of the event.
    QCoreApplication::postEvent(t, new QKeyEvent(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKeyOf(vk),
                                                 Qt::NoModifier, textOf(vk, false)));
}

static void mouse(HWND w, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held,
                  Qt::KeyboardModifiers mods) {
    // x and y are client-area coordinates; the global position is mapped from them. A dead window
    // or one without a client area gets nothing.
    if (!TFramework::Alive(w) || !clientAreaOf(w)) return;
    QWidget* c = clientAreaOf(w);
    QPointF local(x, y);
    QMouseEvent ev(type, local, c->mapToGlobal(local), button, held, mods);
    QApplication::sendEvent(c, &ev);
}

static Qt::MouseButton qtButton(Button b) { return b == Button::Left ? Qt::LeftButton : Qt::RightButton; }

void MouseDown(HWND w, int x, int y, Button b, bool shift) {
    mouse(w, QEvent::MouseButtonPress, x, y, qtButton(b), qtButton(b), modsOf(shift, false, false));
}

void MouseUp(HWND w, int x, int y, Button b) {
    mouse(w, QEvent::MouseButtonRelease, x, y, qtButton(b), Qt::NoButton, Qt::NoModifier);
}

void MouseMove(HWND w, int x, int y, bool leftHeld, bool rightHeld) {
    Qt::MouseButtons held;
    if (leftHeld) held |= Qt::LeftButton;
    if (rightHeld) held |= Qt::RightButton;
    mouse(w, QEvent::MouseMove, x, y, Qt::NoButton, held, Qt::NoModifier);
}

void DoubleClick(HWND w, int x, int y) {
    // Press, release, double-click, release is the order a real double click produces, so handlers
    // acting on the first press still see it.
    MouseDown(w, x, y);
    MouseUp(w, x, y);
    mouse(w, QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    MouseUp(w, x, y);
}

void Wheel(HWND w, int angle, bool sideways) {
    if (!TFramework::Alive(w) || !clientAreaOf(w)) return;
    QWidget* c = clientAreaOf(w);
    // The wheel sits at the client area's centre: a 200x100 client gets it at (100, 50).
    const QPointF local(c->width() / 2, c->height() / 2);
    const QPoint delta = sideways ? QPoint(angle, 0) : QPoint(0, angle);
    QWheelEvent ev(local, c->mapToGlobal(local), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(c, &ev);
}

void ClickHScroll(HWND w, int where) {
    QScrollBar* bar = hbarOf(w);
    if (!bar) return;
    // Values other than -2, -1, 1 and 2 do nothing.
    switch (where) {
    case -1: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case 1: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case -2: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case 2: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    default: break;
    }
}

void DragThumb(HWND w, int position, bool release) {
    QScrollBar* bar = hbarOf(w);
    if (!bar) return;
    // Holding the slider down while it moves makes the change a drag; with release false it stays
    // held, so a test can check the state before letting go.
    bar->setSliderDown(true);
    bar->setSliderPosition(position);
    if (release) bar->setSliderDown(false);
}

bool ChooseMenu(HWND frame, UINT id) {
    auto* mw = TFramework::Alive(frame) ? qobject_cast<QMainWindow*>(widgetOf(frame)) : nullptr;
    if (!mw) return false;
    // findChildren searches submenus too, so any command id in the menu tree is found; false when
    // none matches or the frame is not a live main window.
    for (QAction* a : mw->menuBar()->findChildren<QAction*>())
        if (a->data().isValid() && a->data().toUInt() == id) {
            a->trigger();
            return true;
        }
    return false;
}

std::vector<std::string> MenuTitles(HWND frame) {
    std::vector<std::string> out;
    auto* mw = TFramework::Alive(frame) ? qobject_cast<QMainWindow*>(widgetOf(frame)) : nullptr;
    if (!mw) return out;
    // Only the menu bar's top-level entries.
    for (QAction* a : mw->menuBar()->actions()) out.push_back(fromQt(a->text()));
    return out;
}

void AsResponse(const std::function<void()>& fn) {
    // The scope lives for the whole call, so fn runs as a response does.
    TDispatchScope scope;
    fn();
}

void ProcessEvents() {
    // Posted events go first, then one pass of the loop, then objects waiting for deletion are
    // removed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    TFramework::DeletePending();
}

void ChangeWhileNextWatchIsAdded(std::function<void()> change) { changeBeforeNextWatch = std::move(change); }


}  // namespace owltest
