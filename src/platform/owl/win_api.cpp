// The Windows services on window handles, over the window objects' widgets.
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include "platform/gdi/dc_p.h"
#include "platform/owl/application.h"
#include "platform/owl/framework_p.h"
#include "platform/owl/mdi_frame.h"
#include "platform/owl/resources.h"

const char* const kWantedFrame = "rukanWantedFrame";

void applyWantedFrame(QWidget* o) {
    QVariant wanted = o->property(kWantedFrame);
    if (!wanted.isValid()) return;
    QRect frame = o->frameGeometry(), inner = o->geometry();
    int extraW = frame.width() - inner.width(), extraH = frame.height() - inner.height();
    if (extraW == 0 && extraH == 0) return;  // not framed yet
    o->setProperty(kWantedFrame, QVariant());
    QRect want = wanted.toRect();
    o->move(want.topLeft());
    o->resize(std::max(1, want.width() - extraW), std::max(1, want.height() - extraH));
}

namespace {
HWND g_capture = nullptr;
HCURSOR g_cursor = nullptr;
QPointer<QWidget> g_cursorWidget;

bool alive(HWND w) { return TFramework::Alive(w) && widgetOf(w); }

QRect screenRect(QWidget* w) {
    if (w->isWindow()) return w->frameGeometry();
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}
}  // namespace

QWidget* outerWidget(HWND w) {
    if (!alive(w)) return nullptr;
    QWidget* outer = TFramework::WidgetsOf(w).outer;
    return outer ? outer : widgetOf(w);
}

LRESULT SendMessage(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!TFramework::Alive(w)) return 0;
    return w->HandleMessage(msg, wParam, lParam);
}

BOOL IsWindow(HWND w) { return alive(w) && !TFramework::Destroying(w) ? TRUE : FALSE; }

HWND GetParent(HWND w) {
    if (!TFramework::Alive(w) || !w->Parent) return nullptr;
    if (w->IsFlagSet(WB_MDICHILD)) {
        TMDIClient* client = mdiClientOf(w->Parent);
        if (client) return client;
    }
    return w->Parent;
}

HWND GetFocus() {
    QWidget* f = QApplication::focusWidget();
    if (!f) {
        if (QWidget* modal = QApplication::activeModalWidget()) f = modal->focusWidget();
    }
    if (!f) {
        TApplication* app = TApplication::Instance();
        if (app && TFramework::Alive(app->MainWindow) && widgetOf(app->MainWindow))
            f = widgetOf(app->MainWindow)->focusWidget();
    }
    return f ? TFramework::ObjectOf(f) : nullptr;
}

HWND SetFocus(HWND w) {
    HWND previous = GetFocus();
    if (!alive(w)) return previous;
    if (w->IsFlagSet(WB_MDICHILD)) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(TFramework::WidgetsOf(w).outer))
            if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
    }
    if (QWidget* c = clientAreaOf(w)) c->setFocus(Qt::OtherFocusReason);
    return previous;
}

HWND GetActiveWindow() {
    QWidget* a = QApplication::activeWindow();
    if (a) return TFramework::ObjectOf(a);
    TApplication* app = TApplication::Instance();
    return app ? app->MainWindow : nullptr;
}

int GetClassName(HWND w, char* buffer, int size) {
    if (!TFramework::Alive(w)) return 0;
    const char* name = w->GetClassName();
    return copyOut(name ? name : "", buffer, size);
}

int GetWindowText(HWND w, char* buffer, int size) {
    if (!TFramework::Alive(w)) {
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    return copyOut(w->WindowText(), buffer, size);
}

int GetWindowTextLength(HWND w) {
    return TFramework::Alive(w) ? static_cast<int>(w->WindowText().size()) : 0;
}

void SetWindowText(HWND w, const char* text) {
    if (TFramework::Alive(w)) w->SetWindowTextTo(text ? text : "");
}

BOOL GetWindowRect(HWND w, RECT* r) {
    QWidget* o = outerWidget(w);
    if (!o || !r) return FALSE;
    QRect g = screenRect(o);
    QVariant wanted = o->property(kWantedFrame);
    if (wanted.isValid() && o->frameGeometry() == o->geometry()) g = wanted.toRect();
    *r = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    return TRUE;
}

BOOL GetClientRect(HWND w, RECT* r) {
    if (!alive(w) || !r) return FALSE;
    QWidget* c = clientAreaOf(w);
    if (!c) return FALSE;
    *r = RECT{0, 0, c->width(), c->height()};
    return TRUE;
}

BOOL MoveWindow(HWND w, int x, int y, int width, int height, BOOL repaint) {
    QWidget* o = outerWidget(w);
    if (!o) return FALSE;
    if (o->isWindow()) {
        QRect frame = o->frameGeometry(), inner = o->geometry();
        int extraW = frame.width() - inner.width(), extraH = frame.height() - inner.height();
        o->move(x, y);
        o->resize(std::max(1, width - extraW), std::max(1, height - extraH));
        // Until the window manager has framed the window its frame is not
        // known: keep the rectangle asked for and apply it once it is.
        if (extraW == 0 && extraH == 0) o->setProperty(kWantedFrame, QRect(x, y, width, height));
        else o->setProperty(kWantedFrame, QVariant());
    } else {
        o->setGeometry(x, y, std::max(1, width), std::max(1, height));
    }
    if (repaint) InvalidateRect(w, nullptr, TRUE);
    return TRUE;
}

BOOL ShowWindow(HWND w, int cmdShow) {
    if (!alive(w)) return FALSE;
    QWidget* o = outerWidget(w);
    bool wasVisible = o->isVisible();
    w->Show(cmdShow);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsIconic(HWND w) {
    QWidget* o = outerWidget(w);
    return o && o->isMinimized() ? TRUE : FALSE;
}

HWND ChildWindowFromPoint(HWND w, POINT pt) {
    if (!alive(w)) return nullptr;
    QWidget* area = clientAreaOf(w);
    if (!area || !area->rect().contains(pt.x, pt.y)) return nullptr;
    if (auto* client = dynamic_cast<TMDIClient*>(w)) {
        QMdiArea* mdi = mdiAreaOf(client);
        const auto list = mdi->subWindowList(QMdiArea::StackingOrder);
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            QMdiSubWindow* sub = *it;
            if (sub->isVisible() && sub->geometry().contains(pt.x, pt.y))
                if (TWindowsObject* o = TFramework::ObjectOf(sub)) return o;
        }
        return w;
    }
    for (TWindowsObject* c : w->Children()) {
        QWidget* o = outerWidget(c);
        if (!o || !o->isVisible()) continue;
        QRect g(o->mapTo(area, QPoint(0, 0)), o->size());
        if (g.contains(pt.x, pt.y)) return c;
    }
    return w;
}

BOOL ScreenToClient(HWND w, POINT* pt) {
    if (!alive(w) || !pt || !clientAreaOf(w)) return FALSE;
    QPoint p = clientAreaOf(w)->mapFromGlobal(QPoint(pt->x, pt->y));
    *pt = POINT{p.x(), p.y()};
    return TRUE;
}

BOOL ClientToScreen(HWND w, POINT* pt) {
    if (!alive(w) || !pt || !clientAreaOf(w)) return FALSE;
    QPoint p = clientAreaOf(w)->mapToGlobal(QPoint(pt->x, pt->y));
    *pt = POINT{p.x(), p.y()};
    return TRUE;
}

void InvalidateRect(HWND w, const RECT* r, BOOL erase) {
    if (TWindow* win = asWindow(w)) {
        QRect rect = r ? QRect(r->left, r->top, r->right - r->left, r->bottom - r->top) : QRect();
        if (r && rect.isEmpty()) return;
        win->Private()->invalidate(rect, erase != 0);
    } else if (alive(w)) {
        widgetOf(w)->update();
    }
}

void UpdateWindow(HWND w) {
    if (TWindow* win = asWindow(w))
        if (TFramework::CanDispatch()) win->Private()->paintPending();
}

HWND SetCapture(HWND w) {
    HWND previous = g_capture;
    g_capture = TFramework::Alive(w) ? w : nullptr;
    return previous;
}

void ReleaseCapture() { g_capture = nullptr; }
HWND GetCapture() { return TFramework::Alive(g_capture) ? g_capture : nullptr; }

struct TCursor {
    int id;
    Qt::CursorShape shape;
};

HCURSOR LoadCursor(HINSTANCE, int id) {
    static const TCursor cursors[] = {
        {IDC_ARROW, Qt::ArrowCursor}, {IDC_IBEAM, Qt::IBeamCursor}, {IDC_WAIT, Qt::WaitCursor},
        {IDC_CROSS, Qt::CrossCursor}, {IDC_ICON, Qt::DragCopyCursor},
    };
    for (const TCursor& c : cursors)
        if (c.id == id) return &c;
    return nullptr;
}

void ApplyCursor(QWidget* widget, HCURSOR cursor) {
    if (!widget || !cursor) return;
    g_cursorWidget = widget;
    g_cursor = cursor;
    widget->setCursor(cursor->shape);
}

HCURSOR SetCursor(HCURSOR c) {
    HCURSOR previous = g_cursor;
    g_cursor = c;
    QWidget* target = nullptr;
    if (HWND cap = GetCapture()) target = clientAreaOf(cap);
    if (!target) target = g_cursorWidget;
    if (target && c) target->setCursor(c->shape);
    return previous;
}

HCURSOR GetCursor() { return g_cursor; }
int CursorId(HCURSOR c) { return c ? c->id : 0; }

int GetSystemMetrics(int index) {
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect g = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    switch (index) {
    case SM_CXSCREEN: return g.width();
    case SM_CYSCREEN: return g.height();
    case SM_CYCAPTION: return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    default: return 0;
    }
}

// ---- painting ------------------------------------------------------------

HDC BeginPaint(HWND w, PAINTSTRUCT* ps) {
    TWindow* win = asWindow(w);
    if (!win || !ps || !win->Private()->client) return nullptr;
    TWindowPrivate* d = win->Private();
    d->ensureBacking();
    QRegion region = d->invalid;
    if (d->erase) d->eraseRegion(region);
    ps->fErase = d->erase ? TRUE : FALSE;
    QRect b = region.boundingRect();
    ps->rcPaint = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    d->invalid = QRegion();
    d->erase = false;
    d->painting = true;
    d->beganPaint = true;
    ps->hdc = new TDC(&d->backing, win, &region);
    return ps->hdc;
}

void EndPaint(HWND w, const PAINTSTRUCT* ps) {
    if (!ps) return;
    delete ps->hdc;
    if (TWindow* win = asWindow(w)) {
        win->Private()->painting = false;
        const RECT& r = ps->rcPaint;
        win->Private()->client->update(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    }
}

HDC GetDC(HWND w) {
    if (TWindow* win = asWindow(w)) {
        win->Private()->ensureBacking();
        return new TDC(&win->Private()->backing, win, nullptr);
    }
    static QImage scratch(8, 8, QImage::Format_RGB32);
    return new TDC(&scratch, nullptr, nullptr);
}

int ReleaseDC(HWND, HDC dc) {
    if (!dc) return 0;
    TWindow* owner = TFramework::Alive(dc->owner) ? dc->owner : nullptr;
    QRect dirty = dc->dirty;
    delete dc;
    if (owner && !dirty.isEmpty()) owner->Private()->client->update(dirty);
    return 1;
}

void ScrollWindow(HWND w, int dx, int dy, const RECT*, const RECT*) {
    TWindow* win = asWindow(w);
    if (!win || (dx == 0 && dy == 0)) return;
    TWindowPrivate* d = win->Private();
    if (ActiveDCs(win) > 0) {  // pixels under a painter cannot move: paint them all again
        d->invalidate(QRect(), true);
        return;
    }
    d->ensureBacking();
    QImage before = d->backing.copy();
    {
        QPainter p(&d->backing);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(dx, dy, before);
    }
    QRect all = d->backing.rect();
    QRegion exposed = QRegion(all) - QRegion(all.translated(dx, dy));
    d->invalid.translate(dx, dy);
    d->invalid &= QRegion(all);
    d->client->update();
    for (const QRect& r : exposed) d->invalidate(r, true);
}

static QScrollBar* barOf(HWND w, int bar) {
    TWindow* win = asWindow(w);
    if (!win) return nullptr;
    return bar == SB_HORZ ? win->Private()->hbar : win->Private()->vbar;
}

void SetScrollRange(HWND w, int bar, int minPos, int maxPos, BOOL) {
    QScrollBar* b = barOf(w, bar);
    if (!b) return;
    QSignalBlocker block(b);
    b->setRange(minPos, std::max(minPos, maxPos));
    // An empty range disables the bar rather than hiding it: the client
    // area, and with it the rows of a listing, keeps its size.
    b->setEnabled(maxPos > minPos);
}

int SetScrollPos(HWND w, int bar, int pos, BOOL) {
    QScrollBar* b = barOf(w, bar);
    if (!b) return 0;
    int old = b->value();
    if (!b->isSliderDown()) {
        QSignalBlocker block(b);
        b->setValue(pos);
    }
    return old;
}

int GetScrollPos(HWND w, int bar) {
    QScrollBar* b = barOf(w, bar);
    return b ? b->value() : 0;
}
