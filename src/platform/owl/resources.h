#pragma once
// Resources: dialog templates (in dialog units), menus and icons, registered
// by name ("DIALOG_3") or by number (32514) and found again by the windows
// that use them. Texts are Shift JIS.
#include <string>
#include <vector>

#include "platform/win/windef.h"

// A resource name or number, as MAKEINTRESOURCE gives it.
class TResId {
public:
    TResId(const char* name) : name_(name ? name : "") {}
    TResId(const std::string& name) : name_(name) {}
    TResId(int number) : name_("#" + std::to_string(number)) {}
    const std::string& Key() const { return name_; }

private:
    std::string name_;
};

// The window class of a dialog control, as in a dialog template.
enum class TControlClass { Button, Edit, Static, ListBox };

struct TDialogItem {
    TControlClass kind;
    int id;                  // -1 for controls without a number
    std::string text;
    int x, y, cx, cy;        // dialog units
    DWORD style;             // WS_*, BS_*, ES_*, SS_*, LBS_* (WS_CHILD | WS_VISIBLE implied)
};

struct TDialogTemplate {
    std::string caption;
    int x, y, cx, cy;        // dialog units; cx, cy give the client area
    DWORD style;             // WS_POPUP, WS_CAPTION, WS_SYSMENU, DS_MODALFRAME ...
    std::vector<TDialogItem> items;
};

// A menu item: a command (id, text), a popup (text, items) or a separator
// (id 0, empty text).
struct TMenuItem {
    std::string text;
    UINT id = 0;
    std::vector<TMenuItem> popup;
};

struct TMenuTemplate {
    std::vector<TMenuItem> items;
};

// Registration replaces an earlier resource of the same name.
void RegisterDialogTemplate(const TResId& id, const TDialogTemplate& t);
const TDialogTemplate* FindDialogTemplate(const TResId& id);
void RegisterMenuTemplate(const TResId& id, const TMenuTemplate& t);
const TMenuTemplate* FindMenuTemplate(const TResId& id);
// An icon: width × height pixels (COLORREF, row by row; 0xFF000000 is transparent).
void RegisterIcon(const TResId& id, int width, int height, const std::vector<DWORD>& pixels);
// Writes a registered icon as a PNG file of size x size pixels, for the
// desktop's menus: whole multiples keep its pixels sharp, other sizes are
// smoothed. False when there is no such icon or the file cannot be written.
bool SaveIconImage(const char* name, int size, const char* hostPath);

// The dialog font's base units in pixels: width in the low word, height in
// the high word. x pixels = units × baseX / 4, y pixels = units × baseY / 8.
DWORD GetDialogBaseUnits();
