#include "platform/owl/testing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <deque>

#include "platform/owl/controls.h"
#include "platform/owl/dialog.h"
#include "platform/owl/framework_p.h"
#include "platform/owl/mdi_frame.h"

namespace {

struct Step {
    bool messageBox = false;
    int answer = 0;
    bool shift = false;
    std::function<void(owltest::DialogDriver&)> actions;
};

struct ScriptState {
    int active = 0;
    std::deque<Step> steps;
    std::vector<owltest::Seen> log;
    std::vector<std::string> errors;
    bool shiftHeld = false;
};

ScriptState& state() {
    static ScriptState s;
    return s;
}

void releaseScriptShift() {
    if (state().shiftHeld) {
        setKeyDown(VK_SHIFT, false);
        state().shiftHeld = false;
    }
}

Qt::KeyboardModifiers modsOf(bool shift, bool ctrl, bool alt) {
    Qt::KeyboardModifiers m;
    if (shift) m |= Qt::ShiftModifier;
    if (ctrl) m |= Qt::ControlModifier;
    if (alt) m |= Qt::AltModifier;
    return m;
}

QString textOf(int vk, bool shift) {
    if (vk >= 'A' && vk <= 'Z') return QString(QChar(shift ? vk : vk + 32));
    if (vk >= '0' && vk <= '9' && !shift) return QString(QChar(vk));
    if (vk == VK_SPACE) return QStringLiteral(" ");
    if (vk == VK_RETURN) return QStringLiteral("\r");
    if (vk == VK_ESCAPE) return QString(QChar(0x1B));
    if (vk == VK_BACK) return QString(QChar(0x08));
    return QString();
}

QWidget* keyTarget(HWND w) {
    if (!TFramework::Alive(w) || !w->Widget()) return nullptr;
    if (w->IsFlagSet(WB_DIALOG)) {
        QWidget* f = w->Widget()->focusWidget();
        return f ? f : w->Widget();
    }
    if (QWidget* c = w->ClientArea())
        if (dynamic_cast<TWindow*>(w) && !dynamic_cast<TMDIFrame*>(w)) return c;
    QWidget* f = w->Widget()->focusWidget();
    return f ? f : w->Widget();
}

void sendKey(QWidget* target, int vk, bool press, Qt::KeyboardModifiers mods, const QString& text) {
    if (!target) return;
    QKeyEvent ev(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKeyOf(vk), mods, text);
    QApplication::sendEvent(target, &ev);
}

void pressKey(QWidget* target, int vk, bool shift, bool ctrl, bool alt) {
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
    QString text = (ctrl || alt) ? QString() : textOf(vk, shift);
    sendKey(t, vk, true, m, text);
    sendKey(t, vk, false, m, text);
    if (alt) sendKey(t, VK_MENU, false, m &= ~Qt::AltModifier, QString());
    if (ctrl) sendKey(t, VK_CONTROL, false, m &= ~Qt::ControlModifier, QString());
    if (shift) sendKey(t, VK_SHIFT, false, m &= ~Qt::ShiftModifier, QString());
}

bool buttonAvailable(UINT style, int id) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return id == IDOK || id == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return id == IDABORT || id == IDRETRY || id == IDIGNORE;
    case MB_YESNOCANCEL: return id == IDYES || id == IDNO || id == IDCANCEL;
    case MB_YESNO: return id == IDYES || id == IDNO;
    case MB_RETRYCANCEL: return id == IDRETRY || id == IDCANCEL;
    default: return id == IDOK;
    }
}

QScrollBar* hbarOf(HWND w) {
    TWindow* win = asWindow(w);
    return win ? win->Private()->hbar : nullptr;
}

}  // namespace

bool scriptingActive() { return state().active > 0; }

int scriptDialog(TDialog* dialog) {
    ScriptState& s = state();
    owltest::Seen seen;
    seen.resource = dialog->ResourceName();
    seen.caption = dialog->GetCaption();
    if (s.steps.empty() || s.steps.front().messageBox) {
        s.errors.push_back("unexpected dialog " + seen.resource);
        dialog->EndDialog(IDCANCEL);
    } else {
        Step step = std::move(s.steps.front());
        s.steps.pop_front();
        releaseScriptShift();
        owltest::DialogDriver driver(dialog);
        if (step.actions) step.actions(driver);
        if (!TFramework::Alive(dialog)) return IDCANCEL;
        if (!dialog->Ended()) {
            s.errors.push_back("dialog " + seen.resource + " still open after its actions");
            dialog->EndDialog(IDCANCEL);
        }
    }
    seen.result = dialog->Result();
    s.log.push_back(seen);
    return dialog->Result();
}

int scriptMessageBox(HWND, const std::string& text, const std::string& caption, UINT style) {
    ScriptState& s = state();
    owltest::Seen seen;
    seen.messageBox = true;
    seen.caption = caption;
    seen.text = text;
    seen.style = style;
    if (s.steps.empty() || !s.steps.front().messageBox) {
        s.errors.push_back("unexpected message box " + caption);
        seen.result = buttonAvailable(style, IDCANCEL) ? IDCANCEL : (buttonAvailable(style, IDNO) ? IDNO : IDOK);
    } else {
        Step step = s.steps.front();
        s.steps.pop_front();
        releaseScriptShift();
        if (!buttonAvailable(style, step.answer)) s.errors.push_back("message box " + caption + " has no such button");
        if (step.shift) {
            setKeyDown(VK_SHIFT, true);
            s.shiftHeld = true;
        }
        seen.result = step.answer;
    }
    s.log.push_back(seen);
    return seen.result;
}

namespace owltest {

// ---- DialogDriver --------------------------------------------------------

std::string DialogDriver::Caption() const { return d_->WindowText(); }

std::string DialogDriver::Text(int id) const {
    HWND c = d_->GetItemHandle(id);
    return c ? c->WindowText() : std::string();
}

bool DialogDriver::Checked(int id) const {
    auto* c = dynamic_cast<TCheckBox*>(d_->GetItemHandle(id));
    return c && c->GetCheck();
}

int DialogDriver::Selection(int id) const {
    auto* l = dynamic_cast<TListBox*>(d_->GetItemHandle(id));
    return l ? l->GetSelIndex() : -1;
}

std::vector<std::string> DialogDriver::Items(int id) const {
    std::vector<std::string> out;
    auto* l = dynamic_cast<TListBox*>(d_->GetItemHandle(id));
    if (!l) return out;
    for (int i = 0; i < l->GetCount(); ++i) {
        std::string s(static_cast<std::size_t>(l->GetStringLen(i)) + 1, '\0');
        l->GetString(&s[0], i);
        s.resize(s.size() - 1);
        out.push_back(s);
    }
    return out;
}

RECT DialogDriver::WindowRect() const {
    RECT r;
    GetWindowRect(d_, &r);
    return r;
}

RECT DialogDriver::ItemRect(int id) const {
    HWND c = d_->GetItemHandle(id);
    if (!c || !c->Widget()) return RECT{};
    QRect g = c->Widget()->geometry();
    return RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

int DialogDriver::FocusId() const {
    QWidget* f = d_->Widget() ? d_->Widget()->focusWidget() : nullptr;
    TWindowsObject* o = f ? TFramework::ObjectOf(f) : nullptr;
    return o && o->IsFlagSet(WB_CONTROL) ? o->Attr.Id : 0;
}

void DialogDriver::Focus(int id) {
    if (HWND c = d_->GetItemHandle(id))
        if (c->Widget()) c->Widget()->setFocus(Qt::TabFocusReason);
}

void DialogDriver::SetText(int id, const char* text) {
    auto* e = dynamic_cast<TEdit*>(d_->GetItemHandle(id));
    if (!e) return;
    e->SetSelection(0, e->GetTextLen());
    // Deleting the selection first, as a user would, so an empty text empties the edit.
    if (auto* line = qobject_cast<QLineEdit*>(e->Widget())) line->del();
    Type(id, text);
}

void DialogDriver::Type(int id, const char* text) {
    auto* e = dynamic_cast<TEdit*>(d_->GetItemHandle(id));
    if (!e || !text) return;
    auto* line = qobject_cast<QLineEdit*>(e->Widget());
    // insert() goes through the edit's validator, as typing does.
    if (line) {
        line->setFocus(Qt::OtherFocusReason);
        QString add = toQt(text);
        for (QChar ch : add) line->insert(QString(ch));
    }
}

void DialogDriver::SetCaret(int id, int start, int end) {
    if (auto* e = dynamic_cast<TEdit*>(d_->GetItemHandle(id))) e->SetSelection(start, end);
}

void DialogDriver::Click(int id) {
    HWND c = d_->GetItemHandle(id);
    if (auto* b = c ? qobject_cast<QAbstractButton*>(c->Widget()) : nullptr) b->click();
}

void DialogDriver::Select(int id, int index) {
    auto* l = dynamic_cast<TListBox*>(d_->GetItemHandle(id));
    auto* w = l ? qobject_cast<QListWidget*>(l->Widget()) : nullptr;
    if (!w || index < 0 || index >= w->count()) return;
    w->setFocus(Qt::MouseFocusReason);
    w->setCurrentRow(index);
}

void DialogDriver::DoubleClick(int id, int index) {
    auto* l = dynamic_cast<TListBox*>(d_->GetItemHandle(id));
    auto* w = l ? qobject_cast<QListWidget*>(l->Widget()) : nullptr;
    if (!w || index < 0 || index >= w->count()) return;
    Select(id, index);
    emit w->itemDoubleClicked(w->item(index));
}

void DialogDriver::Key(int vk, bool shift, bool ctrl) { pressKey(keyTarget(d_), vk, shift, ctrl, false); }

// ---- Script ------------------------------------------------------------

Script::Script() {
    ScriptState& s = state();
    ++s.active;
    s.steps.clear();
    s.log.clear();
    s.errors.clear();
}

Script::~Script() {
    releaseScriptShift();
    if (--state().active == 0) state().steps.clear();
}

Script& Script::Dialog(std::function<void(DialogDriver&)> actions) {
    Step s;
    s.actions = std::move(actions);
    state().steps.push_back(std::move(s));
    return *this;
}

Script& Script::DialogButton(int id, bool shift) {
    return Dialog([id, shift](DialogDriver& d) {
        if (shift) {
            setKeyDown(VK_SHIFT, true);
            state().shiftHeld = true;
        }
        d.Click(id);
    });
}

Script& Script::MessageBox(int answer, bool shift) {
    Step s;
    s.messageBox = true;
    s.answer = answer;
    s.shift = shift;
    state().steps.push_back(std::move(s));
    return *this;
}

std::size_t Script::Pending() const { return state().steps.size(); }
const std::vector<Seen>& Script::Log() const { return state().log; }
const std::vector<std::string>& Script::Errors() const { return state().errors; }

// ---- input -------------------------------------------------------------

void SetKeyState(int vk, bool down) { setKeyDown(vk, down); }

void ReleaseAllKeys() {
    for (int vk = 1; vk < 256; ++vk) setKeyDown(vk, false);
    state().shiftHeld = false;
}

void PressKey(HWND w, int vk, bool shift, bool ctrl, bool alt) { pressKey(keyTarget(w), vk, shift, ctrl, alt); }

void PostKey(HWND w, int vk, bool press) {
    QWidget* t = keyTarget(w);
    if (!t) return;
    QCoreApplication::postEvent(t, new QKeyEvent(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKeyOf(vk),
                                                 Qt::NoModifier, textOf(vk, false)));
}

static void mouse(HWND w, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held,
                  Qt::KeyboardModifiers mods) {
    if (!TFramework::Alive(w) || !w->ClientArea()) return;
    QWidget* c = w->ClientArea();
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
    MouseDown(w, x, y);
    MouseUp(w, x, y);
    mouse(w, QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    MouseUp(w, x, y);
}

void Wheel(HWND w, int angle, bool sideways) {
    if (!TFramework::Alive(w) || !w->ClientArea()) return;
    QWidget* c = w->ClientArea();
    const QPointF local(c->width() / 2, c->height() / 2);
    const QPoint delta = sideways ? QPoint(angle, 0) : QPoint(0, angle);
    QWheelEvent ev(local, c->mapToGlobal(local), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(c, &ev);
}

void ClickHScroll(HWND w, int where) {
    QScrollBar* bar = hbarOf(w);
    if (!bar) return;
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
    bar->setSliderDown(true);
    bar->setSliderPosition(position);
    if (release) bar->setSliderDown(false);
}

bool ChooseMenu(HWND frame, UINT id) {
    auto* mw = TFramework::Alive(frame) ? qobject_cast<QMainWindow*>(frame->Widget()) : nullptr;
    if (!mw) return false;
    for (QAction* a : mw->menuBar()->findChildren<QAction*>())
        if (a->data().isValid() && a->data().toUInt() == id) {
            a->trigger();
            return true;
        }
    return false;
}

std::vector<std::string> MenuTitles(HWND frame) {
    std::vector<std::string> out;
    auto* mw = TFramework::Alive(frame) ? qobject_cast<QMainWindow*>(frame->Widget()) : nullptr;
    if (!mw) return out;
    for (QAction* a : mw->menuBar()->actions()) out.push_back(fromQt(a->text()));
    return out;
}

void AsResponse(const std::function<void()>& fn) {
    TDispatchScope scope;
    fn();
}

void ProcessEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    TFramework::DeletePending();
}

// ---- images ------------------------------------------------------------

COLORREF Image::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0xFFFFFFFF;
    return pixels_[static_cast<std::size_t>(y) * w_ + x];
}

int Image::Count(const RECT& r, COLORREF c) const {
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(h_, r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(w_, r.right); ++x)
            if (Pixel(x, y) == c) ++n;
    return n;
}

bool Image::Save(const std::string& path) const {
    QImage img(w_, h_, QImage::Format_RGB32);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) img.setPixelColor(x, y, toQColor(Pixel(x, y)));
    return img.save(QString::fromStdString(path));
}

Image Grab(HWND w) {
    Image out;
    QImage img;
    if (TWindow* win = asWindow(w); win && win->Private()->client) {
        win->Private()->ensureBacking();
        if (TFramework::CanDispatch()) win->Private()->paintPending();
        img = win->Private()->backing;
    } else if (TFramework::Alive(w) && w->Widget()) {
        img = w->Widget()->grab().toImage();
    }
    out.w_ = img.width();
    out.h_ = img.height();
    out.pixels_.resize(static_cast<std::size_t>(out.w_) * out.h_);
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x)
            out.pixels_[static_cast<std::size_t>(y) * out.w_ + x] = fromQColor(QColor(img.pixel(x, y)));
    return out;
}

std::vector<HWND> MdiChildren(HWND frame) {
    std::vector<HWND> out;
    auto* f = TFramework::Alive(frame) ? dynamic_cast<TMDIFrame*>(frame) : nullptr;
    if (!f || !f->ClientWnd || !f->ClientWnd->Area()) return out;
    for (QMdiSubWindow* sub : f->ClientWnd->Area()->subWindowList(QMdiArea::CreationOrder))
        if (TWindowsObject* o = TFramework::ObjectOf(sub))
            if (!TFramework::Destroying(o)) out.push_back(o);
    return out;
}

HWND ActiveMdiChild(HWND frame) {
    auto* f = TFramework::Alive(frame) ? dynamic_cast<TMDIFrame*>(frame) : nullptr;
    return f && f->ClientWnd ? f->ClientWnd->ActiveChild() : nullptr;
}

}  // namespace owltest
