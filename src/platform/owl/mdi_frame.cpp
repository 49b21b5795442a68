/*
 * Builds the MDI main window on Qt. The frame is a QMainWindow whose central widget is a QMdiArea
 * standing for the MDI client, and each MDI child's host widget goes into a QMdiSubWindow of that
 * area. The frame's Qt events become WM_ACTIVATE and WM_SIZE, its menu actions become RouteCommand
 * calls, and the area's activation signal becomes a pair of WM_MDIACTIVATE messages. The client
 * remembers the last activated child in lastActive_, which Forget clears when that child goes.
 * TMDIFrame::SetupWindow creates the client only after the frame's own set-up, so the area never
 * exists before the frame widget.
 */
#include "platform/owl/mdi_frame.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>

#include "platform/owl/application.h"
#include "platform/owl/framework_p.h"
#include "platform/owl/resources.h"
#include "platform/owl/widgets_p.h"

namespace {

// The frame's Qt window. It forwards close requests, activation changes and resizes to its
// TMDIFrame.
class FrameWidget : public QMainWindow {
public:
    explicit FrameWidget(TMDIFrame* owner) : owner_(owner) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        // Accepting the event lets Qt close the window; ignoring it keeps the window open when
        // handleCloseRequest refuses.
        if (handleCloseRequest(owner_)) e->accept();
        else e->ignore();
    }
    void changeEvent(QEvent* e) override {
        QMainWindow::changeEvent(e);
        if (e->type() == QEvent::ActivationChange && TFramework::Alive(owner_)) {
            TDispatchScope scope;
            // HandleMessage is called directly rather than through TFramework::Dispatch, so
            // activation is delivered even while another response runs; the scope still counts it
            // as a running response, so input arriving meanwhile is recorded but not dispatched.
            owner_->HandleMessage(WM_ACTIVATE, isActiveWindow() ? WA_ACTIVE : WA_INACTIVE, 0);
        }
    }
    void moveEvent(QMoveEvent* e) override {
        QMainWindow::moveEvent(e);
        applyWantedFrame(this);
    }
    void resizeEvent(QResizeEvent* e) override {
        QMainWindow::resizeEvent(e);
        applyWantedFrame(this);
        QWidget* c = centralWidget();
        // WM_SIZE carries the central widget's size, which is the MDI area, not the whole frame:
        // width in the low word and height in the high word, so 600 by 340 gives MAKELONG(600,
        // 340). Before the client exists there is no central widget, and no WM_SIZE is sent.
        if (c)
            TFramework::Dispatch(owner_, WM_SIZE, isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED,
                                 MAKELONG(static_cast<WORD>(c->width()), static_cast<WORD>(c->height())));
    }

private:
    TMDIFrame* owner_;
};

// Recursive: top-level items go on the bar (menu is null), and each popup's items go into its
// submenu. An action's command id is stored in its data and captured by its slot.
void buildMenu(QMenu* menu, QMenuBar* bar, const std::vector<TMenuItem>& items, TMDIFrame* frame) {
    for (const TMenuItem& item : items) {
        if (!item.popup.empty()) {
            QMenu* sub = menu ? menu->addMenu(toQt(item.text)) : bar->addMenu(toQt(item.text));
            buildMenu(sub, nullptr, item.popup, frame);
        } else if (item.id == 0 && item.text.empty()) {
            // A separator is added only inside a popup; an empty item at bar level is skipped.
            if (menu) menu->addSeparator();
        } else {
            QAction* a = menu ? menu->addAction(toQt(item.text)) : bar->addAction(toQt(item.text));
            UINT id = item.id;
            a->setData(id);
            // The action is the connection's context, so the slot goes away with the action; Alive
            // keeps a triggered action from routing to a deleted frame.
            QObject::connect(a, &QAction::triggered, a, [frame, id] {
                if (TFramework::Alive(frame)) frame->RouteCommand(id);
            });
        }
    }
}

}  // namespace

// ---- TMDIClient ----------------------------------------------------------

DEFINE_RESPONSE_TABLE(TMDIClient, TWindowsObject)
    EV_MESSAGE(WM_MDINEXT, WMMDINext),
    EV_MESSAGE(WM_MDITILE, WMMDITile),
    EV_MESSAGE(WM_MDICASCADE, WMMDICascade),
    EV_MESSAGE(WM_MDIICONARRANGE, WMMDIIconArrange),
    EV_MESSAGE(WM_MDIGETACTIVE, WMMDIGetActive),
END_RESPONSE_TABLE;

TMDIClient::TMDIClient(TWindowsObject* frame) : TWindowsObject(frame) {}

QMdiArea* mdiAreaOf(const TMDIClient* client) { return static_cast<QMdiArea*>(widgetOf(client)); }

// A window's client widget; the frame's MDI client (the frame itself before
// it has one); the MDI client's viewport; any other's own widget.
QWidget* clientAreaOf(const TWindowsObject* w) {
    // The frame test must come before the TWindow test, because a TMDIFrame is also a TWindow and
    // would otherwise get that branch.
    if (auto* frame = dynamic_cast<const TMDIFrame*>(w))
        return frame->ClientWnd && widgetOf(frame->ClientWnd) ? widgetOf(frame->ClientWnd) : widgetOf(frame);
    if (auto* window = dynamic_cast<const TWindow*>(w)) return window->Private()->client;
    if (auto* client = dynamic_cast<const TMDIClient*>(w))
        return widgetOf(client) ? mdiAreaOf(client)->viewport() : nullptr;
    return widgetOf(w);
}

void TMDIClient::CreateWidget() {
    QWidget* parentWidget = TFramework::ParentWidgetOf(this);
    auto* area = new QMdiArea(parentWidget);
    area->setBackground(QColor(128, 128, 128));
    // Becoming the central widget is what lets FrameWidget::resizeEvent start sending WM_SIZE.
    if (auto* mw = qobject_cast<QMainWindow*>(parentWidget)) mw->setCentralWidget(area);
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [this](QMdiSubWindow* sub) {
        // None: the frame lost the focus, and the active child stays active.
        if (sub) Activated(TFramework::ObjectOf(sub));
    });
    widgets_->widget = area;
}

void TMDIClient::Forget(TWindowsObject* child) {
    if (lastActive_ == child) lastActive_ = nullptr;
}

// lastActive_ is updated before the messages are sent, so an activation nested inside them
// compares against the new child. The old child is told only if it is still alive and not being
// destroyed.
void TMDIClient::Activated(TWindowsObject* now) {
    if (!now || now == lastActive_) return;
    TWindowsObject* before = TFramework::Alive(lastActive_) ? lastActive_ : nullptr;
    lastActive_ = now;
    TDispatchScope scope;
    if (before && !TFramework::Destroying(before)) before->HandleMessage(WM_MDIACTIVATE, FALSE, 0);
    if (TFramework::Alive(now)) now->HandleMessage(WM_MDIACTIVATE, TRUE, 0);
}

TWindowsObject* TMDIClient::ActiveChild() const {
    if (!widgets_->widget) return nullptr;
    QMdiSubWindow* sub = mdiAreaOf(this)->activeSubWindow();
    // The current sub-window is the fallback for when the area's window is not active and no
    // sub-window counts as active.
    if (!sub) sub = mdiAreaOf(this)->currentSubWindow();
    return sub ? TFramework::ObjectOf(sub) : nullptr;
}

void TMDIClient::WMMDINext(TMessage&) {
    if (widgets_->widget) mdiAreaOf(this)->activateNextSubWindow();
}
void TMDIClient::WMMDITile(TMessage&) {
    if (widgets_->widget) mdiAreaOf(this)->tileSubWindows();
}
void TMDIClient::WMMDICascade(TMessage&) {
    if (widgets_->widget) mdiAreaOf(this)->cascadeSubWindows();
}
void TMDIClient::WMMDIIconArrange(TMessage&) {
    if (!widgets_->widget) return;
    // Iconic children line up along the bottom edge, left to right.
    int x = 0;
    // For example, with a viewport 400 high and minimized sub-windows 160 wide and 30 high, they
    // go to (0, 370), (160, 370) and so on, in creation order.
    QRect view = mdiAreaOf(this)->viewport()->rect();
    for (QMdiSubWindow* sub : mdiAreaOf(this)->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized()) continue;
        sub->move(x, view.height() - sub->height());
        x += sub->width();
    }
}
void TMDIClient::WMMDIGetActive(TMessage& msg) {
    // The result is the active child object's address, or zero when there is none.
    msg.Result = static_cast<LRESULT>(reinterpret_cast<std::intptr_t>(ActiveChild()));
}

TMDIClient* mdiClientOf(TWindowsObject* parent) {
    if (!parent) return nullptr;
    if (auto* c = dynamic_cast<TMDIClient*>(parent)) return c;
    if (auto* f = dynamic_cast<TMDIFrame*>(parent)) return f->ClientWnd;
    return nullptr;
}

QMdiSubWindow* addMdiChild(TMDIClient* client, QWidget* host, const TWindowAttr& attr) {
    QMdiArea* area = mdiAreaOf(client);
    if (!area) return nullptr;
    QMdiSubWindow* sub = area->addSubWindow(host);
    // Closing the sub-window does not delete it; it is deleted together with its object as the
    // object's outer widget.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    QSize view = area->viewport()->size();
    // A viewport under 200 by 150 (not laid out yet) counts as 600 by 340, so a child without its
    // own size gets 450 by 255.
    if (view.width() < 200 || view.height() < 150) view = QSize(600, 340);
    int n = static_cast<int>(area->subWindowList().size()) - 1;
    int step = GetSystemMetrics(SM_CYCAPTION) + 2;
    int w = attr.W > 0 ? attr.W : view.width() * 3 / 4;
    int h = attr.H > 0 ? attr.H : view.height() * 3 / 4;
    // Without a given size the children cascade by the caption height plus 2. With a caption of
    // 20, the step is 22, and the tenth child (n = 9, 9 % 8 = 1) goes to (22, 22). The given X and
    // Y are used only when the width or height is given.
    int x = attr.W > 0 ? attr.X : (n % 8) * step;
    int y = attr.H > 0 ? attr.Y : (n % 8) * step;
    sub->setGeometry(x, y, w, h);
    // The window has its size before WM_CREATE, as on Windows.
    if (sub->layout()) sub->layout()->activate();
    if (host->layout()) host->layout()->activate();
    return sub;
}

// ---- TMDIFrame -----------------------------------------------------------

DEFINE_RESPONSE_TABLE(TMDIFrame, TWindow)
    EV_COMMAND(CM_CREATECHILD, CMCreateChild),
    EV_COMMAND(CM_TILECHILDREN, CMTileChildren),
    EV_COMMAND(CM_CASCADECHILDREN, CMCascadeChildren),
    EV_COMMAND(CM_ARRANGEICONS, CMArrangeIcons),
    EV_COMMAND(CM_CLOSECHILDREN, CMCloseChildren),
END_RESPONSE_TABLE;

TMDIFrame::TMDIFrame(const char* title, const char* menuName)
    : TWindow(nullptr, title), menuName_(menuName ? menuName : "") {
    // The client object exists from here on, but its window is created only in SetupWindow.
    flags_ |= WB_MDIFRAME;
    Attr.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE;
    ClientWnd = new TMDIClient(this);
}

TMDIFrame::~TMDIFrame() = default;

void TMDIFrame::CreateWidget() {
    WNDCLASS wc;
    GetWindowClass(wc);
    auto* frame = new FrameWidget(this);
    // A frame without a given width is 640 by 400 and is placed only when a width was given.
    frame->resize(Attr.W > 0 ? Attr.W : 640, Attr.H > 0 ? Attr.H : 400);
    if (Attr.W > 0) frame->move(Attr.X, Attr.Y);
    if (wc.hIcon) frame->setWindowIcon(IconPixmap(wc.hIcon));
    if (const TMenuTemplate* menu = FindMenuTemplate(menuName_.c_str()))
        buildMenu(nullptr, frame->menuBar(), menu->items, this);
    widgets_->widget = frame;
}

void TMDIFrame::SetupWindow() {
    TWindow::SetupWindow();
    // The HWindow test keeps a second set-up from creating the client twice.
    if (ClientWnd && !ClientWnd->HWindow) ClientWnd->Create();
}

TWindowsObject* TMDIFrame::CreateChild() {
    TApplication* app = GetApplication();
    auto* child = new TWindow(this, "MDI Child");
    // With an application, the child goes through MakeWindow; otherwise it is created directly,
    // and null is returned when Create fails.
    return app ? app->MakeWindow(child) : (child->Create() ? child : nullptr);
}

bool TMDIFrame::CloseChildren() {
    std::vector<TWindowsObject*> kids;
    // MDI children may have either the frame or the client as parent, so both lists are searched;
    // children already being destroyed are left out.
    for (TWindowsObject* owner : {static_cast<TWindowsObject*>(this), static_cast<TWindowsObject*>(ClientWnd)})
        for (TWindowsObject* c : owner->Children())
            if (c->IsFlagSet(WB_MDICHILD) && c->HWindow && !TFramework::Destroying(c)) kids.push_back(c);
    // Every child is asked before any is destroyed, so one refusal leaves all of them open. The
    // list is collected first because Destroy can change the parents' child lists.
    for (TWindowsObject* c : kids)
        if (!c->CanClose()) return false;
    for (TWindowsObject* c : kids) c->Destroy();
    return true;
}

void TMDIFrame::TileChildren() { ClientWnd->HandleMessage(WM_MDITILE); }
void TMDIFrame::CascadeChildren() { ClientWnd->HandleMessage(WM_MDICASCADE); }
void TMDIFrame::ArrangeIcons() { ClientWnd->HandleMessage(WM_MDIICONARRANGE); }

void TMDIFrame::CMCreateChild(TMessage&) { CreateChild(); }
void TMDIFrame::CMTileChildren(TMessage&) { TileChildren(); }
void TMDIFrame::CMCascadeChildren(TMessage&) { CascadeChildren(); }
void TMDIFrame::CMArrangeIcons(TMessage&) { ArrangeIcons(); }
void TMDIFrame::CMCloseChildren(TMessage&) { CloseChildren(); }

void TMDIFrame::RouteCommand(UINT id) {
    // Menu commands are dropped while a response runs, as other Qt input is.
    if (!TFramework::CanDispatch()) return;
    std::vector<TWindowsObject*> starts;
    if (HWND f = GetFocus()) starts.push_back(f);
    if (ClientWnd)
        if (TWindowsObject* a = ClientWnd->ActiveChild()) starts.push_back(a);
    // The search starts from the focus window, then from the active child, and walks up the
    // parents. It stops at the first object whose table has the command or whose AnswerCommand
    // accepts it. If none answers, the frame gets the command.
    for (TWindowsObject* start : starts)
        for (TWindowsObject* o = start; o; o = o->Parent)
            if (o->GetResponseTable().Find(TResponseEntry::Command, id) || o->AnswerCommand(id, false)) {
                TFramework::Dispatch(o, WM_COMMAND, id, 0);
                return;
            }
    TFramework::Dispatch(this, WM_COMMAND, id, 0);
}
