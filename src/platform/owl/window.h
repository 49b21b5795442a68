#pragma once
// Window objects: TWindowsObject (the part every window, dialog and control
// shares: parent, children, caption, response table, creation and closing)
// and TWindow (a window with a client area that paints, receives keys and
// mouse messages in client coordinates, and may carry a TScroller).
#include <memory>
#include <string>
#include <vector>

#include "platform/owl/response_table.h"
#include "platform/win/windef.h"

class TApplication;
class TScroller;
// The framework's Qt side (framework_p.h), never seen by the program.
struct TWidgets;
struct TWindowPrivate;

// The class record a window fills in GetWindowClass.
struct WNDCLASS {
    UINT style = 0;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;  // a brush, or (HBRUSH)(COLOR_xxx + 1)
    const char* lpszClassName = nullptr;
};

struct TWindowAttr {
    DWORD Style = 0;
    int X = 0, Y = 0, W = 0, H = 0;  // 0 width/height: the framework's default
    int Id = 0;
};

class TWindowsObject {
public:
    explicit TWindowsObject(TWindowsObject* parent);
    virtual ~TWindowsObject();
    TWindowsObject(const TWindowsObject&) = delete;
    TWindowsObject& operator=(const TWindowsObject&) = delete;

    HWND HWindow = nullptr;          // this object once its window exists
    TWindowsObject* Parent = nullptr;
    TWindowAttr Attr;

    static const TResponseTable& ResponseTable();
    virtual const TResponseTable& GetResponseTable() const { return ResponseTable(); }

    // Sends a message to this object's response table (falling back to
    // DefWndProc) and returns its result.
    LRESULT HandleMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    void DispatchAMessage(TMessage& msg);
    // Calls the handler of a command number found in this object's table,
    // or else the object's own answer to it; false when it has neither.
    bool DispatchCommand(UINT id, TMessage& msg);
    bool DispatchCommand(UINT id);
    // Commands a window answers beyond its response table (from a table of
    // commands it is given at run time): whether it answers id, running the
    // command when `run` is set. The menu reaches such a window as it
    // reaches one whose response table binds the number.
    virtual bool AnswerCommand(UINT id, bool run) { return false; }
    virtual void DefWndProc(TMessage& msg);

    virtual const char* GetClassName() { return "OWLWINDOW"; }
    virtual void GetWindowClass(WNDCLASS& wc);

    // Creates the window (and those of the children); false on failure.
    virtual bool Create();
    virtual void SetupWindow() {}
    // The may-close query; by default every child must agree.
    virtual bool CanClose();
    // Asks CanClose and destroys the window when it agrees.
    virtual void CloseWindow();
    // Destroys the window (and the object, later) without asking.
    void ShutDownWindow();
    virtual void Destroy();
    virtual void Show(int cmdShow);

    void SetCaption(const char* title);
    const std::string& GetCaption() const { return title_; }

    TApplication* GetApplication() const;
    const std::vector<TWindowsObject*>& Children() const { return children_; }
    TWindowsObject* ChildWithId(int id) const;
    bool IsFlagSet(int flag) const { return (flags_ & flag) != 0; }
    bool IsCreated() const { return created_; }  // WM_CREATE has been answered

    // The window's text: the caption, or a control's text.
    virtual std::string WindowText() const { return title_; }
    virtual void SetWindowTextTo(const std::string& text) { SetCaption(text.c_str()); }

protected:
    friend struct TFramework;
    // Makes the window's widgets (none on failure).
    virtual void CreateWidget();
    virtual void ApplyCaption();
    // Unregisters the object, deletes its children and its widgets; a second
    // call does nothing. A class whose state the widgets' events read calls
    // it first in its destructor.
    void TearDown();

    std::string title_;
    std::unique_ptr<TWidgets> widgets_;  // the window's widgets, empty until it is created
    std::vector<TWindowsObject*> children_;
    int flags_ = 0;
    bool destroying_ = false;
    bool created_ = false;

public:
    // Default responses: WM_CLOSE closes through the may-close query.
    void WMClose(TMessage& msg);
};

// Flags of TWindowsObject::IsFlagSet.
enum : int { WB_MDIFRAME = 0x01, WB_MDICHILD = 0x02, WB_DIALOG = 0x04, WB_CONTROL = 0x08 };

class TWindow : public TWindowsObject {
public:
    TWindow(TWindowsObject* parent, const char* title);
    ~TWindow() override;

    TScroller* Scroller = nullptr;   // owned

    DECLARE_RESPONSE_TABLE(TWindow);

    const char* GetClassName() override { return "OWLWINDOW"; }
    void GetWindowClass(WNDCLASS& wc) override;

    // Painting: the default WM_PAINT response begins painting, sets the
    // scroller's origin and calls Paint.
    virtual void Paint(HDC dc, bool erase, const RECT& rcPaint) {}

    // Default responses that derived responses call as "the framework's".
    void WMCreate(TMessage& msg);
    void WMSize(TMessage& msg);
    void WMPaint(TMessage& msg);
    void WMHScroll(TMessage& msg);
    void WMVScroll(TMessage& msg);
    void WMMouseWheel(TMessage& msg);
    void WMMDIActivate(TMessage& msg);
    void WMActivate(TMessage& msg);
    void WMSetFocus(TMessage& msg);

    // Platform code: the private window state (client widget, backing image).
    TWindowPrivate* Private() const { return d_.get(); }

protected:
    void CreateWidget() override;
    void ApplyCaption() override;

private:
    std::unique_ptr<TWindowPrivate> d_;
};

// ---- The Windows services on window handles ------------------------------

LRESULT SendMessage(HWND w, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Queues the message for the window; the message loop delivers it once no
// response is running (a window gone by then gets nothing). Any thread of
// the platform layer may post; FALSE before the application exists.
BOOL PostMessage(HWND w, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// WinExec that also posts `message` (wParam and lParam 0) to `notify` once
// the program it started has ended; what WinExec returns.
unsigned WinExecNotify(const char* line, unsigned show, HWND notify, UINT message);
void PostQuitMessage(int exitCode);

BOOL IsWindow(HWND w);
HWND GetParent(HWND w);
HWND GetFocus();
HWND SetFocus(HWND w);
HWND GetActiveWindow();
int GetClassName(HWND w, char* buffer, int size);
int GetWindowText(HWND w, char* buffer, int size);
int GetWindowTextLength(HWND w);
void SetWindowText(HWND w, const char* text);
BOOL GetWindowRect(HWND w, RECT* r);
BOOL GetClientRect(HWND w, RECT* r);
BOOL MoveWindow(HWND w, int x, int y, int width, int height, BOOL repaint);
BOOL ShowWindow(HWND w, int cmdShow);
BOOL IsIconic(HWND w);
// The child of w (client coordinates of w) at a point, w itself when no
// child is there, null when the point is outside w.
HWND ChildWindowFromPoint(HWND w, POINT pt);
BOOL ScreenToClient(HWND w, POINT* pt);
BOOL ClientToScreen(HWND w, POINT* pt);

// Invalidation: a null rectangle means the whole client area; erase asks
// for the class background to be painted first.
void InvalidateRect(HWND w, const RECT* r, BOOL erase);
void UpdateWindow(HWND w);

HWND SetCapture(HWND w);
void ReleaseCapture();
HWND GetCapture();
HCURSOR LoadCursor(HINSTANCE instance, int id);
HCURSOR SetCursor(HCURSOR c);
HCURSOR GetCursor();
int CursorId(HCURSOR c);  // the IDC_ number of a system cursor, 0 otherwise
HICON LoadIcon(HINSTANCE instance, const char* name);
const char* IconName(HICON icon);

int GetSystemMetrics(int index);
HWND GetDlgItem(HWND dialog, int id);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
void SetDlgItemText(HWND dialog, int id, const char* text);
int GetDlgItemText(HWND dialog, int id, char* buffer, int size);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// Painting (the device context services are in platform/gdi/dc.h).
struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
};
HDC BeginPaint(HWND w, PAINTSTRUCT* ps);
void EndPaint(HWND w, const PAINTSTRUCT* ps);
HDC GetDC(HWND w);
int ReleaseDC(HWND w, HDC dc);
// Scrolls the client area's pixels and invalidates (with erase) what is uncovered.
void ScrollWindow(HWND w, int dx, int dy, const RECT* scroll, const RECT* clip);
void SetScrollRange(HWND w, int bar, int minPos, int maxPos, BOOL redraw);
int SetScrollPos(HWND w, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND w, int bar);
