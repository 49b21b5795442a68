#pragma once
// Framework internals of the owl/ sources (Qt allowed here; never included
// by program code).
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/owl/window.h"
#include "platform/win/qt_text_p.h"

class QScrollBar;
class QMdiArea;
class QMdiSubWindow;
class QKeyEvent;
class TMDIClient;

// A window object's widgets.
struct TWidgets {
    QWidget* widget = nullptr;  // the window (for an MDI child, the widget inside the sub-window)
    QWidget* outer = nullptr;   // what is deleted with the object (the MDI sub-window)
};


// Dispatch discipline: program responses run one at a time. While a response
// runs (depth > gate), input is recorded for GetKeyState but not dispatched;
// a modal dialog run from a response raises the gate to its own depth.
struct TFramework {
    static int depth;
    static int gate;
    static bool CanDispatch() { return depth <= gate; }
    // Dispatches a message that comes from a Qt event; dropped while gated.
    static LRESULT Dispatch(TWindowsObject* w, UINT msg, WPARAM wp = 0, LPARAM lp = 0);
    static void Enter() { ++depth; }
    static void Leave();
    // Windows whose pending paint waits for the running response to end.
    static void DeferPaint(TWindow* w);
    static void FlushDeferredPaints();
    // Deletes the objects of destroyed windows (posted, never from inside
    // their own event handlers).
    static void ScheduleDelete(TWindowsObject* w);
    static void DeletePending();
    static void Forget(TWindowsObject* w);  // the object is being deleted
    static bool Alive(TWindowsObject* w);
    static void Adopt(TWindowsObject* w);   // a live object
    static void ApplyCaption(TWindowsObject* w) { w->ApplyCaption(); }
    static TWidgets& WidgetsOf(const TWindowsObject* w) { return *w->widgets_; }
    static int& FlagsOf(TWindowsObject* w) { return w->flags_; }
    static bool Destroying(TWindowsObject* w) { return w->destroying_; }
    static TWindowsObject* ObjectOf(const QWidget* widget);  // nearest window object
    static void Bind(QWidget* widget, TWindowsObject* w);
    // The widget a new window goes into: its parent's, unless the window
    // becomes an MDI child (whose sub-window the client adds).
    static QWidget* ParentWidgetOf(TWindowsObject* w);
};

// Guard for a dispatch from Qt.
struct TDispatchScope {
    TDispatchScope() { TFramework::Enter(); }
    ~TDispatchScope() { TFramework::Leave(); }
};

struct TWindowPrivate {
    TWindow* owner = nullptr;
    QWidget* host = nullptr;       // the window (goes into an MDI sub-window)
    QWidget* client = nullptr;     // the client area
    QScrollBar* hbar = nullptr;
    QScrollBar* vbar = nullptr;
    QMdiSubWindow* sub = nullptr;
    QImage backing;                // the client area's pixels
    QRegion invalid;
    bool erase = false;
    bool painting = false;         // between BeginPaint and EndPaint
    bool beganPaint = false;       // the WM_PAINT response called BeginPaint
    UINT classStyle = 0;
    QColor background = Qt::white;
    bool hasBackground = true;
    HCURSOR cursor = nullptr;
    bool trackRelease = false;     // a thumb drag is in progress

    void ensureBacking();
    void invalidate(const QRect& r, bool erase);
    void paintPending();           // runs WM_PAINT for the invalid region
    void eraseRegion(const QRegion& r);
};

// Virtual-key translation (keys.cpp).
int virtualKeyOf(const QKeyEvent* e);
int qtKeyOf(int vk);
void recordKeyEvent(const QKeyEvent* e, bool down);
WPARAM mouseKeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);

// The Qt widget that is the window (null before it is created), and the one
// whose rectangle is its client area.
inline QWidget* widgetOf(const TWindowsObject* w) { return TFramework::WidgetsOf(w).widget; }
QWidget* clientAreaOf(const TWindowsObject* w);
// The MDI client's area of sub-windows.
QMdiArea* mdiAreaOf(const TMDIClient* client);

// The object behind a window handle, checked.
TWindow* asWindow(HWND w);
class QIcon;
QIcon IconPixmap(HICON icon);
void ApplyCursor(QWidget* widget, HCURSOR cursor);
// A top-level window moved with MoveWindow before it had a frame gets the
// outer rectangle asked for once the window manager has framed it.
extern const char* const kWantedFrame;
void applyWantedFrame(QWidget* topLevel);
// The widget that is a window's outside (its sub-window for an MDI child).
QWidget* outerWidget(HWND w);

// MDI (mdi_frame.cpp): the client a new window goes into when its parent is
// an MDI frame or client, null otherwise; adding the sub-window.
TMDIClient* mdiClientOf(TWindowsObject* parent);
QMdiSubWindow* addMdiChild(TMDIClient* client, QWidget* host, const TWindowAttr& attr);

void setKeyDown(int vk, bool down);
void installInputFilter();

// Posted messages (posted_messages.cpp): the receiver in the program's
// thread, made with the application; delivery of the queue; and the call
// that asks for delivery again once a running response has ended.
void installPostedMessages();

// The run's end by a signal or a logout (run_end.cpp):
// installed by TApplication::Run; while it ends, GetKeyState reports Escape
// held so that a running operation stops.
void installRunEnd();
bool runEnding();
void deliverPostedMessages();
void resumePostedMessages();

// Raises the dispatch gate for a modal run (dialog or message box).
struct TModalScope {
    int saved;
    TModalScope() : saved(TFramework::gate) { TFramework::gate = TFramework::depth; }
    ~TModalScope() { TFramework::gate = saved; }
};

// Who answers modal dialogs and message boxes instead of the user: null in
// the program; the test driver (a library of its own, which the program
// never links) sets it while a script is active.
class TDialog;
struct TModalAnswerer {
    virtual ~TModalAnswerer() = default;
    virtual int Dialog(TDialog* dialog) = 0;
    virtual int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) = 0;
};
extern TModalAnswerer* modalAnswerer;

// A change the test driver makes to a directory while its watch is being
// added, after its names were read (change_notify.cpp; empty in the program).
extern std::function<void()> changeBeforeNextWatch;
