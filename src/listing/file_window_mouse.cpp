// The file window's mouse: a click moves the cursor bar and toggles the
// entry's mark, a double click enters a directory, and dragging with either
// button onto another MDI child hands the selection to a transfer: the left
// button copies (or views, or packs), the right button moves.
#include <cstring>

#include "listing/display_font.h"
#include "listing/file_window.h"
#include "platform/dos/dos.h"

namespace {

bool isDotName(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

POINT pointOf(const TMessage& msg) {
    return POINT{static_cast<short>(LOWORD(msg.LParam)), static_cast<short>(HIWORD(msg.LParam))};
}

}  // namespace

std::int32_t TFileWindow::HitTest(int x, int y) const {
    // A pointer left of or above the client area (the mouse is captured)
    // hits nothing; unsigned arithmetic would make it a far column.
    if (x < 0 || y < 0 || rows <= 0 || lineHeight <= 0 || charWidth <= 0) return -1;
    const std::int32_t cellWidth = std::int32_t(charWidth) * colWidth;
    const std::int32_t row = y / lineHeight;
    if (cellWidth <= 0 || row >= rows) return -1;  // the strip below the last full line
    const std::int32_t index = (x / cellWidth + FirstColumn()) * rows + row;
    return index < count ? index : -1;
}

HWND TFileWindow::DropTarget(const TMessage& msg) {
    // Through screen coordinates into the MDI client's own: the child's
    // border and caption and the frame's menu bar all lie between the two.
    HWND client = GetParent(this);
    if (!client) return nullptr;
    POINT pt = pointOf(msg);
    if (!ClientToScreen(this, &pt) || !ScreenToClient(client, &pt)) return nullptr;
    HWND target = ChildWindowFromPoint(client, pt);
    if (!target || target == this || target == client || GetParent(target) != client) return nullptr;
    return target;
}

void TFileWindow::WMLButtonDown(TMessage& msg) {
    const POINT pt = pointOf(msg);
    const std::int32_t hit = HitTest(pt.x, pt.y);
    if (hit >= 0 && !isDotName(entries.at(hit).name)) {
        HDC dc = GetDC(this);
        if (displayFont) SelectObject(dc, displayFont);
        const std::int32_t old = cursor;
        cursor = hit;
        entries.at(hit).attr ^= TFname::Marked;
        DrawLine(old, dc);
        DrawLine(cursor, dc);
        ReleaseDC(this, dc);
        ShowStatus();
    }
    SetCapture(this);
}

void TFileWindow::WMLButtonDblClk(TMessage& msg) {
    const POINT pt = pointOf(msg);
    const std::int32_t hit = HitTest(pt.x, pt.y);
    if (hit < 0 || !(entries.at(hit).attr & dos::Directory) || !entries.at(hit).name[0]) return;
    char name[sizeof entries.at(hit).name];
    std::memcpy(name, entries.at(hit).name, sizeof name);
    ChangeDir(name);
}

void TFileWindow::WMRButtonDown(TMessage&) { SetCapture(this); }

void TFileWindow::WMMouseMove(TMessage& msg) {
    if ((msg.WParam & (MK_LBUTTON | MK_RBUTTON)) && count > 0) {
        dragging = true;
        SetCursor(DragCursor);
    } else {
        SetCursor(ArrowCursor);
    }
}

void TFileWindow::WMLButtonUp(TMessage& msg) {
    HWND target = dragging ? DropTarget(msg) : nullptr;
    dragging = false;
    SetCursor(ArrowCursor);
    ReleaseCapture();
    if (!target) return;
    char className[16] = "";
    ::GetClassName(target, className, sizeof className);
    char caption[dos::PathBufferSize] = "";
    if (std::strcmp(className, "ZTWIN") == 0) {
        if (auto copyTo = Commands().copyTo)
            if (GetWindowText(target, caption, sizeof caption) > 0) copyTo(*this, caption);
    } else if (std::strcmp(className, "ZTVIEW") == 0 || std::strcmp(className, "ZTLHAVIEW") == 0) {
        if (auto view = Commands().view) view(*this);
    } else if (std::strcmp(className, "LHAFILE") == 0) {
        if (auto packTo = Commands().packTo)
            if (GetWindowText(target, caption, sizeof caption) > 0) packTo(*this, caption);
    }
}

void TFileWindow::WMRButtonUp(TMessage& msg) {
    HWND target = dragging ? DropTarget(msg) : nullptr;
    dragging = false;
    ReleaseCapture();
    SetCursor(ArrowCursor);
    if (!target) return;
    // Whatever the target: a viewer's or an archive window's caption names
    // a file, into which the move finds no directory and moves nothing.
    char caption[dos::PathBufferSize] = "";
    if (auto moveTo = Commands().moveTo)
        if (GetWindowText(target, caption, sizeof caption) > 0) moveTo(*this, caption);
}
