#include "platform/owl/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <set>

#include "platform/gdi/dc_p.h"
#include "platform/owl/application.h"
#include "platform/owl/mdi_frame.h"
#include "platform/owl/scroller.h"
#include "platform/owl/widgets_p.h"
#include "platform/text/sjis.h"

TWindow* asWindow(HWND w) {
    return TFramework::Alive(w) ? dynamic_cast<TWindow*>(w) : nullptr;
}

// ---- dispatch discipline -------------------------------------------------

int TFramework::depth = 0;
int TFramework::gate = 0;

namespace {
std::set<TWindowsObject*>& liveObjects() {
    static std::set<TWindowsObject*> s;
    return s;
}
std::vector<QPointer<QWidget>>& deferredPaints() {
    static std::vector<QPointer<QWidget>> v;
    return v;
}
std::vector<TWindowsObject*>& pendingDeletes() {
    static std::vector<TWindowsObject*> v;
    return v;
}
const char* kOwnerProperty = "rukanOwner";
}  // namespace

LRESULT TFramework::Dispatch(TWindowsObject* w, UINT msg, WPARAM wp, LPARAM lp) {
    if (!Alive(w) || !CanDispatch()) return 0;
    TDispatchScope scope;
    return w->HandleMessage(msg, wp, lp);
}

void TFramework::Leave() {
    --depth;
    if (depth <= gate) {
        FlushDeferredPaints();
        resumePostedMessages();
    }
}

void TFramework::DeferPaint(TWindow* w) {
    if (w->Private() && w->Private()->client) deferredPaints().emplace_back(w->Private()->client);
}

void TFramework::FlushDeferredPaints() {
    auto list = std::move(deferredPaints());
    deferredPaints().clear();
    for (auto& p : list)
        if (p) p->update();
}

void TFramework::ScheduleDelete(TWindowsObject* w) {
    auto& v = pendingDeletes();
    if (std::find(v.begin(), v.end(), w) != v.end()) return;
    v.push_back(w);
    if (v.size() == 1) QTimer::singleShot(0, [] { TFramework::DeletePending(); });
}

void TFramework::DeletePending() {
    if (depth > 0) {  // never under a running response: its object may be among them
        if (!pendingDeletes().empty()) QTimer::singleShot(0, [] { TFramework::DeletePending(); });
        return;
    }
    while (!pendingDeletes().empty()) {
        TWindowsObject* w = pendingDeletes().back();
        pendingDeletes().pop_back();
        if (Alive(w)) delete w;
    }
}

void TFramework::Forget(TWindowsObject* w) {
    liveObjects().erase(w);
    auto& v = pendingDeletes();
    v.erase(std::remove(v.begin(), v.end(), w), v.end());
}
bool TFramework::Alive(TWindowsObject* w) { return w && liveObjects().count(w) != 0; }
void TFramework::Adopt(TWindowsObject* w) { liveObjects().insert(w); }

void TFramework::Bind(QWidget* widget, TWindowsObject* w) {
    widget->setProperty(kOwnerProperty, QVariant::fromValue(static_cast<void*>(w)));
}

QWidget* TFramework::ParentWidgetOf(TWindowsObject* w) {
    TMDIClient* mdi = mdiClientOf(w->Parent);
    if (w->Parent && widgetOf(w->Parent) && (!mdi || mdi == w)) return widgetOf(w->Parent);
    return nullptr;
}

TWindowsObject* TFramework::ObjectOf(const QWidget* widget) {
    for (const QWidget* x = widget; x; x = x->parentWidget()) {
        QVariant v = x->property(kOwnerProperty);
        if (v.isValid()) {
            auto* w = static_cast<TWindowsObject*>(v.value<void*>());
            if (Alive(w)) return w;
        }
    }
    return nullptr;
}

// ---- TWindowsObject ------------------------------------------------------

const TResponseTable& TWindowsObject::ResponseTable() {
    static const TResponseEntry entries[] = {
        {TResponseEntry::Message, WM_CLOSE, &TWindowsObject::WMClose},
        {TResponseEntry::End, 0, nullptr},
    };
    static const TResponseTable table(nullptr, entries);
    return table;
}

TWindowsObject::TWindowsObject(TWindowsObject* parent) : Parent(parent), widgets_(std::make_unique<TWidgets>()) {
    TFramework::Adopt(this);
    if (parent) parent->children_.push_back(this);
}

TWindowsObject::~TWindowsObject() { TearDown(); }

void TWindowsObject::TearDown() {
    TFramework::Forget(this);
    auto kids = std::move(children_);
    children_.clear();
    for (TWindowsObject* c : kids) delete c;
    if (Parent && TFramework::Alive(Parent)) {
        auto& v = Parent->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    if (GetCapture() == this) ReleaseCapture();
    QWidget* outer = widgets_->outer ? widgets_->outer : widgets_->widget;
    *widgets_ = TWidgets();
    delete outer;
}

LRESULT TWindowsObject::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage m;
    m.Receiver = this;
    m.Message = msg;
    m.WParam = wParam;
    m.LParam = lParam;
    DispatchAMessage(m);
    return m.Result;
}

void TWindowsObject::DispatchAMessage(TMessage& msg) {
    const TResponseEntry* e = nullptr;
    if (msg.Message == WM_COMMAND) {
        e = GetResponseTable().Find(TResponseEntry::Command, LOWORD(msg.WParam));
        if (!e && AnswerCommand(LOWORD(msg.WParam), true)) return;
    }
    if (!e) e = GetResponseTable().Find(TResponseEntry::Message, msg.Message);
    if (e)
        (this->*(e->handler))(msg);
    else
        DefWndProc(msg);
}

bool TWindowsObject::DispatchCommand(UINT id, TMessage& msg) {
    const TResponseEntry* e = GetResponseTable().Find(TResponseEntry::Command, id);
    if (!e) return AnswerCommand(id, true);
    (this->*(e->handler))(msg);
    return true;
}

bool TWindowsObject::DispatchCommand(UINT id) {
    TMessage m;
    m.Receiver = this;
    m.Message = WM_COMMAND;
    m.WParam = id;
    return DispatchCommand(id, m);
}

void TWindowsObject::DefWndProc(TMessage& msg) { msg.Result = 0; }

void TWindowsObject::GetWindowClass(WNDCLASS& wc) {
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = GetClassName();
}

void TWindowsObject::CreateWidget() { widgets_->widget = new HostWidget(this, TFramework::ParentWidgetOf(this)); }

bool TWindowsObject::Create() {
    if (HWindow) return true;
    CreateWidget();
    if (!widgets_->widget) return false;
    TFramework::Bind(widgets_->widget, this);
    HWindow = this;
    ApplyCaption();
    HandleMessage(WM_CREATE);
    if (!TFramework::Alive(this) || destroying_) return false;
    created_ = true;
    if (QWidget* c = dynamic_cast<TWindow*>(this) ? clientAreaOf(this) : nullptr)
        HandleMessage(WM_SIZE, SIZE_RESTORED, MAKELONG(static_cast<WORD>(c->width()), static_cast<WORD>(c->height())));
    if (!TFramework::Alive(this) || destroying_) return false;
    for (TWindowsObject* c : std::vector<TWindowsObject*>(children_))
        if (!c->HWindow && !c->IsFlagSet(WB_CONTROL) && !c->IsFlagSet(WB_DIALOG)) c->Create();
    return true;
}

bool TWindowsObject::CanClose() {
    for (TWindowsObject* c : children_)
        if (c->HWindow && !c->IsFlagSet(WB_CONTROL) && !c->CanClose()) return false;
    return true;
}

void TWindowsObject::CloseWindow() {
    if (CanClose()) Destroy();
}

void TWindowsObject::ShutDownWindow() { Destroy(); }

void TWindowsObject::Destroy() {
    if (destroying_) return;
    destroying_ = true;
    for (TWindowsObject* c : std::vector<TWindowsObject*>(children_))
        if (c->HWindow && !c->IsFlagSet(WB_CONTROL)) c->Destroy();
    if (HWindow) HandleMessage(WM_DESTROY);
    if (GetCapture() == this) ReleaseCapture();
    if (widgets_->outer) widgets_->outer->hide();
    else if (widgets_->widget) widgets_->widget->hide();
    if (TMDIClient* client = IsFlagSet(WB_MDICHILD) ? mdiClientOf(Parent) : nullptr) client->Forget(this);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(widgets_->outer))
        if (sub->mdiArea()) sub->mdiArea()->removeSubWindow(sub);
    TApplication* app = GetApplication();
    if (app && app->MainWindow == this) {
        app->MainWindow = nullptr;
        PostQuitMessage(app->Status);
    }
    TFramework::ScheduleDelete(this);
}

void TWindowsObject::Show(int cmdShow) {
    QWidget* w = widgets_->outer ? widgets_->outer : widgets_->widget;
    if (!w) return;
    switch (cmdShow) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMINIMIZED: w->showMinimized(); break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    default: w->show(); break;
    }
}

void TWindowsObject::SetCaption(const char* title) {
    title_ = title ? title : "";
    if (widgets_->widget) ApplyCaption();
}

void TWindowsObject::ApplyCaption() {
    if (widgets_->widget) widgets_->widget->setWindowTitle(toQt(title_));
    if (widgets_->outer) widgets_->outer->setWindowTitle(toQt(title_));
}

TApplication* TWindowsObject::GetApplication() const { return TApplication::Instance(); }

TWindowsObject* TWindowsObject::ChildWithId(int id) const {
    for (TWindowsObject* c : children_)
        if (c->Attr.Id == id) return c;
    return nullptr;
}

void TWindowsObject::WMClose(TMessage&) { CloseWindow(); }

// ---- close requests from Qt ----------------------------------------------

bool handleCloseRequest(TWindowsObject* owner) {
    if (!TFramework::Alive(owner) || TFramework::Destroying(owner)) return true;
    if (!TFramework::CanDispatch()) return false;
    TFramework::Dispatch(owner, WM_CLOSE);
    return !TFramework::Alive(owner) || TFramework::Destroying(owner);
}

HostWidget::HostWidget(TWindowsObject* owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

void HostWidget::closeEvent(QCloseEvent* e) {
    if (handleCloseRequest(owner_)) e->accept();
    else e->ignore();
}

// ---- TWindow -----------------------------------------------------------

DEFINE_RESPONSE_TABLE(TWindow, TWindowsObject)
    EV_MESSAGE(WM_CREATE, WMCreate),
    EV_MESSAGE(WM_SIZE, WMSize),
    EV_MESSAGE(WM_PAINT, WMPaint),
    EV_MESSAGE(WM_HSCROLL, WMHScroll),
    EV_MESSAGE(WM_VSCROLL, WMVScroll),
    EV_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel),
    EV_MESSAGE(WM_MDIACTIVATE, WMMDIActivate),
    EV_MESSAGE(WM_ACTIVATE, WMActivate),
    EV_MESSAGE(WM_SETFOCUS, WMSetFocus),
END_RESPONSE_TABLE;

TWindow::TWindow(TWindowsObject* parent, const char* title)
    : TWindowsObject(parent), d_(new TWindowPrivate) {
    d_->owner = this;
    title_ = title ? title : "";
    if (parent && mdiClientOf(parent)) {
        flags_ |= WB_MDICHILD;
        Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU |
                     WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    } else {
        Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    }
}

// The widgets go first: deleting them moves the focus, and the client
// widget's events read the private state that goes with this object.
TWindow::~TWindow() {
    TearDown();
    delete Scroller;
    Scroller = nullptr;
}

void TWindow::GetWindowClass(WNDCLASS& wc) {
    TWindowsObject::GetWindowClass(wc);
}

void TWindow::CreateWidget() {
    QWidget* parentWidget = TFramework::ParentWidgetOf(this);
    WNDCLASS wc;
    GetWindowClass(wc);
    d_->classStyle = wc.style;
    d_->cursor = wc.hCursor;
    auto bg = reinterpret_cast<std::uintptr_t>(wc.hbrBackground);
    if (!wc.hbrBackground) d_->hasBackground = false;
    else if (bg <= 31) d_->background = sysColor(static_cast<int>(bg) - 1);
    else d_->background = toQColor(BrushColor(wc.hbrBackground));

    TMDIClient* client = mdiClientOf(Parent);
    auto* host = new HostWidget(this, client ? nullptr : parentWidget);
    if (!client && !parentWidget) host->resize(Attr.W > 0 ? Attr.W : 640, Attr.H > 0 ? Attr.H : 400);
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    d_->host = host;
    d_->client = new ClientWidget(d_.get(), host);
    grid->addWidget(d_->client, 0, 0);
    if (Attr.Style & WS_HSCROLL) {
        d_->hbar = new QScrollBar(Qt::Horizontal, host);
        grid->addWidget(d_->hbar, 1, 0);
    }
    if (Attr.Style & WS_VSCROLL) {
        d_->vbar = new QScrollBar(Qt::Vertical, host);
        grid->addWidget(d_->vbar, 0, 1);
    }
    for (QScrollBar* bar : {d_->hbar, d_->vbar}) {
        if (!bar) continue;
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setRange(0, 100);
        UINT msg = bar == d_->hbar ? WM_HSCROLL : WM_VSCROLL;
        TWindowPrivate* d = d_.get();
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [d, bar, msg](int action) {
            WPARAM code;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
            case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
            case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
            case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
            default: return;
            }
            int before = bar->value();
            if (code == SB_THUMBTRACK) {
                TFramework::Dispatch(d->owner, msg, code, static_cast<LPARAM>(bar->sliderPosition()));
                return;  // the thumb follows the mouse; the window decides on release
            }
            TFramework::Dispatch(d->owner, msg, code, static_cast<LPARAM>(before));
            TFramework::Dispatch(d->owner, msg, SB_ENDSCROLL, 0);
            if (TFramework::Alive(d->owner)) bar->setSliderPosition(bar->value());
        });
        QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [d, bar, msg] {
            int pos = bar->sliderPosition();
            TFramework::Dispatch(d->owner, msg, SB_THUMBPOSITION, static_cast<LPARAM>(pos));
            TFramework::Dispatch(d->owner, msg, SB_ENDSCROLL, 0);
        });
    }
    TFramework::Bind(d_->client, this);
    if (client) {
        widgets_->outer = addMdiChild(client, host, Attr);
        d_->sub = static_cast<QMdiSubWindow*>(widgets_->outer);
        TFramework::Bind(widgets_->outer, this);
        if (wc.hIcon) widgets_->outer->setWindowIcon(IconPixmap(wc.hIcon));
    } else if (wc.hIcon) {
        host->setWindowIcon(IconPixmap(wc.hIcon));
    }
    widgets_->widget = host;
}

void TWindow::ApplyCaption() { TWindowsObject::ApplyCaption(); }

void TWindow::WMCreate(TMessage& msg) {
    SetupWindow();
    msg.Result = 0;
}

void TWindow::WMSize(TMessage& msg) {
    if (Scroller) Scroller->SetPageSize();
}

void TWindow::WMPaint(TMessage&) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(this, &ps);
    if (Scroller && Scroller->AutoOrg) SetViewportOrg(dc, -static_cast<int>(Scroller->XPos * Scroller->XUnit),
                                                      -static_cast<int>(Scroller->YPos * Scroller->YUnit));
    Paint(dc, ps.fErase != 0, ps.rcPaint);
    EndPaint(this, &ps);
}

void TWindow::WMHScroll(TMessage& msg) {
    if (Scroller) Scroller->HScroll(msg.WParam, static_cast<int>(msg.LParam));
}

void TWindow::WMVScroll(TMessage& msg) {
    if (Scroller) Scroller->VScroll(msg.WParam, static_cast<int>(msg.LParam));
}

// A notch is a click on the scroll bar's arrow, sent as the bar sends it so
// that a window's own scroll response sees it too; a window with both bars
// scrolls vertically.
void TWindow::WMMouseWheel(TMessage& msg) {
    const int notches = static_cast<short>(HIWORD(static_cast<DWORD>(msg.WParam))) / WHEEL_DELTA;
    if (!Scroller || notches == 0) return;
    if (!Scroller->HasVSBar && !Scroller->HasHSBar) return;
    const UINT bar = Scroller->HasVSBar ? UINT{WM_VSCROLL} : UINT{WM_HSCROLL};
    for (int i = 0; i < (notches < 0 ? -notches : notches); ++i)
        SendMessage(this, bar, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
}

void TWindow::WMMDIActivate(TMessage& msg) {
    if (msg.WParam && d_->client) d_->client->setFocus(Qt::OtherFocusReason);
}

void TWindow::WMActivate(TMessage&) {}
void TWindow::WMSetFocus(TMessage&) {}

// ---- TWindowPrivate: the backing image and invalidation ------------------

void TWindowPrivate::ensureBacking() {
    if (!client) return;
    QSize sz = client->size().expandedTo(QSize(1, 1));
    if (backing.size() == sz) return;
    if (ActiveDCs(owner) > 0 && !backing.isNull()) return;  // never under a painter
    QImage img(sz, QImage::Format_RGB32);
    img.fill(hasBackground ? background : QColor(Qt::white));
    if (!backing.isNull()) {
        QPainter p(&img);
        p.drawImage(0, 0, backing);
    }
    backing = img;
}

void TWindowPrivate::invalidate(const QRect& r, bool withErase) {
    if (!client) return;
    QRect area = r.isNull() ? client->rect() : r.intersected(client->rect());
    if (area.isEmpty() && !r.isNull()) return;
    invalid += area;
    erase = erase || withErase;
    if (TFramework::CanDispatch()) client->update(area);
    else TFramework::DeferPaint(owner);
}

void TWindowPrivate::eraseRegion(const QRegion& r) {
    if (!hasBackground) return;
    QPainter p(&backing);
    for (const QRect& rc : r) p.fillRect(rc, background);
}

void TWindowPrivate::paintPending() {
    if (invalid.isEmpty() || painting) return;
    ensureBacking();
    beganPaint = false;
    {
        TDispatchScope scope;
        owner->HandleMessage(WM_PAINT);
    }
    // A window that did not paint is validated anyway; one that did keeps
    // what was invalidated while it painted.
    if (TFramework::Alive(owner) && !beganPaint) invalid = QRegion();
}

// ---- ClientWidget ------------------------------------------------------

ClientWidget::ClientWidget(TWindowPrivate* d, QWidget* parent) : QWidget(parent), d_(d) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
}

void ClientWidget::paintEvent(QPaintEvent* e) {
    d_->ensureBacking();
    if (!d_->invalid.isEmpty()) {
        if (TFramework::CanDispatch()) {
            TWindow* owner = d_->owner;
            d_->paintPending();
            if (!TFramework::Alive(owner)) return;
        } else {
            TFramework::DeferPaint(d_->owner);
        }
    }
    QPainter p(this);
    p.drawImage(e->rect(), d_->backing, e->rect());
}

void ClientWidget::resizeEvent(QResizeEvent*) {
    d_->ensureBacking();
    d_->invalidate(QRect(), true);
    if (!d_->owner->IsCreated()) return;  // WM_SIZE follows WM_CREATE
    WPARAM kind = SIZE_RESTORED;
    if (d_->sub && d_->sub->isMinimized()) kind = SIZE_MINIMIZED;
    else if (d_->sub && d_->sub->isMaximized()) kind = SIZE_MAXIMIZED;
    TFramework::Dispatch(d_->owner, WM_SIZE, kind,
                         MAKELONG(static_cast<WORD>(width()), static_cast<WORD>(height())));
}

void ClientWidget::keyPressEvent(QKeyEvent* e) {
    int vk = virtualKeyOf(e);
    TWindow* owner = d_->owner;
    if (vk) {
        LPARAM lp = MAKELONG(1, static_cast<WORD>(e->nativeScanCode() & 0xFF));
        if (e->isAutoRepeat()) lp |= 0x40000000L;
        // Alt and the keys pressed with it are system keys, as on Windows.
        bool sys = vk == VK_MENU || (e->modifiers() & Qt::AltModifier);
        if (sys) lp |= 0x20000000L;
        TFramework::Dispatch(owner, sys ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(vk), lp);
    }
    if (!TFramework::Alive(owner)) return;
    QString text = e->text();
    if (!text.isEmpty() && !(e->modifiers() & Qt::AltModifier)) {
        std::string bytes = fromQt(text);
        for (unsigned char c : bytes)
            if (c != 0x7F) TFramework::Dispatch(owner, WM_CHAR, c, 1);
    }
}

void ClientWidget::keyReleaseEvent(QKeyEvent* e) {
    int vk = virtualKeyOf(e);
    bool sys = vk == VK_MENU || (e->modifiers() & Qt::AltModifier);
    if (vk && !e->isAutoRepeat())
        TFramework::Dispatch(d_->owner, sys ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(vk),
                             static_cast<LPARAM>(0xC0000001L));
}

void ClientWidget::mouseMessage(QMouseEvent* e, UINT msg) {
    QPoint pt = e->position().toPoint();
    WPARAM keys = mouseKeyState(e->buttons(), e->modifiers());
    if (d_->cursor) ApplyCursor(this, d_->cursor);
    TFramework::Dispatch(d_->owner, msg, keys,
                         MAKELONG(static_cast<WORD>(static_cast<short>(pt.x())), static_cast<WORD>(static_cast<short>(pt.y()))));
}

static UINT buttonMessage(Qt::MouseButton b, UINT left, UINT right, UINT middle) {
    switch (b) {
    case Qt::LeftButton: return left;
    case Qt::RightButton: return right;
    case Qt::MiddleButton: return middle;
    default: return 0;
    }
}

void ClientWidget::mousePressEvent(QMouseEvent* e) {
    if (UINT m = buttonMessage(e->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN)) mouseMessage(e, m);
}

void ClientWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (UINT m = buttonMessage(e->button(), WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP)) mouseMessage(e, m);
}

void ClientWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    bool dbl = (d_->classStyle & CS_DBLCLKS) != 0;
    UINT m = dbl ? buttonMessage(e->button(), WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK)
                 : buttonMessage(e->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN);
    if (m) mouseMessage(e, m);
}

void ClientWidget::mouseMoveEvent(QMouseEvent* e) { mouseMessage(e, WM_MOUSEMOVE); }

// Whole notches only: a touchpad's small steps add up until they make one.
// A tilted wheel counts as the turned one (left as away from the user), as
// the windows scroll along one axis.
void ClientWidget::wheelEvent(QWheelEvent* e) {
    const QPoint angle = e->angleDelta();
    wheelRest_ += angle.y() != 0 ? angle.y() : angle.x();
    const int notches = wheelRest_ / WHEEL_DELTA;
    e->accept();
    if (notches == 0) return;
    wheelRest_ -= notches * WHEEL_DELTA;
    const QPoint screen = e->globalPosition().toPoint();
    const WPARAM keys = mouseKeyState(e->buttons(), e->modifiers());
    TFramework::Dispatch(d_->owner, WM_MOUSEWHEEL,
                         MAKELONG(static_cast<WORD>(keys), static_cast<WORD>(static_cast<short>(notches * WHEEL_DELTA))),
                         MAKELONG(static_cast<WORD>(static_cast<short>(screen.x())), static_cast<WORD>(static_cast<short>(screen.y()))));
}

void ClientWidget::focusInEvent(QFocusEvent*) { TFramework::Dispatch(d_->owner, WM_SETFOCUS); }
void ClientWidget::focusOutEvent(QFocusEvent*) { TFramework::Dispatch(d_->owner, WM_KILLFOCUS); }

