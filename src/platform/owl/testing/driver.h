#pragma once
// The test driver: script the answers of modal dialogs and message boxes,
// set the key state, send keys and mouse input to windows through the real
// event path, and grab a window's client area. A library of its own that
// tests and benchmarks link and the programs never do. No Qt in this header.
#include <functional>
#include <string>
#include <vector>

#include "platform/win/windef.h"

class TDialog;

namespace owltest {

// Works a running dialog as a user would.
class DialogDriver {
public:
    explicit DialogDriver(TDialog* d) : d_(d) {}
    TDialog& Dialog() { return *d_; }

    std::string Caption() const;
    std::string Text(int id) const;        // an edit's, static's or button's text
    bool Checked(int id) const;
    int Selection(int id) const;           // list box: selected index, -1 for none
    std::vector<std::string> Items(int id) const;
    RECT WindowRect() const;               // screen rectangle of the dialog
    RECT ItemRect(int id) const;           // a control's rectangle in the dialog's client area
    int FocusId() const;                   // id of the control with the focus, 0 for none

    void Focus(int id);
    void SetText(int id, const char* text);  // replaces an edit's text, as typed (limit applies)
    void Type(int id, const char* text);     // types at the caret of the edit (limit applies)
    void SetCaret(int id, int start, int end);
    void Click(int id);                      // a button, check box or radio button
    void Select(int id, int index);          // list box, as a click on the item
    void DoubleClick(int id, int index);     // list box
    // A key press (and release) to the control with the focus; Enter and
    // Escape reach the dialog as they do from the keyboard.
    void Key(int vk, bool shift = false, bool ctrl = false);

private:
    TDialog* d_;
};

// What a scripted dialog or message box was, and how it was answered.
struct Seen {
    bool messageBox = false;
    std::string resource;   // dialog resource ("DIALOG_3", "#32514")
    std::string caption;
    std::string ownerCaption;  // the caption of the window that asked, as it was then
    std::string text;       // message box text
    UINT style = 0;         // message box style
    int result = 0;
};

// While a Script lives, every modal dialog and message box takes the next
// scripted answer instead of waiting; one that finds none, or a dialog
// still open after its actions, ends with IDCANCEL and is reported in
// Errors().
class Script {
public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // The next dialog: the actions run after WM_INITDIALOG and should end it.
    Script& Dialog(std::function<void(DialogDriver&)> actions);
    // The next dialog: optionally press one button, with Shift held.
    Script& DialogButton(int id, bool shift = false);
    // The next message box answers with this button id.
    Script& MessageBox(int answer, bool shift = false);

    std::size_t Pending() const;
    const std::vector<Seen>& Log() const;
    const std::vector<std::string>& Errors() const;
};

// Key state as GetKeyState reports it.
void SetKeyState(int vk, bool down);
void ReleaseAllKeys();

// Input through Qt's event path to a window's client area (or, for a
// dialog, the control with the focus). The key's press and release are
// both delivered.
void PressKey(HWND w, int vk, bool shift = false, bool ctrl = false, bool alt = false);
// Queues a key press to a window; it is seen when events are next processed
// (for instance by GetKeyState inside a running response).
void PostKey(HWND w, int vk, bool press = true);
enum class Button { Left, Right };
void MouseDown(HWND w, int x, int y, Button b = Button::Left, bool shift = false);
void MouseUp(HWND w, int x, int y, Button b = Button::Left);
void MouseMove(HWND w, int x, int y, bool leftHeld = false, bool rightHeld = false);
void DoubleClick(HWND w, int x, int y);
// Turns the mouse wheel over the window's client area by an angle in
// eighths of a degree (120 a notch; positive away from the user), or tilts
// it sideways (positive to the left).
void Wheel(HWND w, int angle, bool sideways = false);
// Clicks the window's horizontal scroll bar: -1/+1 its arrows, -2/+2 the
// page areas; DragThumb moves the thumb to a position and releases it.
void ClickHScroll(HWND w, int where);
void DragThumb(HWND w, int position, bool release = true);
// Triggers a command of the frame's menu bar by its number.
bool ChooseMenu(HWND frame, UINT id);
std::vector<std::string> MenuTitles(HWND frame);

// Runs a function as a program response runs (input then is recorded, not
// dispatched).
void AsResponse(const std::function<void()>& fn);
// Processes pending events (paints, posted input, deleted windows).
void ProcessEvents();
// Runs `change` once while the next directory watch is being added: after
// the directory's names were read, before the watch is in place.
void ChangeWhileNextWatchIsAdded(std::function<void()> change);

// A window's client area after its pending painting.
class Image {
public:
    int Width() const { return w_; }
    int Height() const { return h_; }
    COLORREF Pixel(int x, int y) const;
    // Pixels of one colour within a rectangle.
    int Count(const RECT& r, COLORREF c) const;
    bool Save(const std::string& pngPath) const;

    int w_ = 0, h_ = 0;
    std::vector<COLORREF> pixels_;
};
Image Grab(HWND w);

// Names of the windows in the frame's MDI client, in creation order, and the active one.
std::vector<HWND> MdiChildren(HWND frame);
HWND ActiveMdiChild(HWND frame);

}  // namespace owltest
