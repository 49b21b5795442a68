// The file window's keyboard: the cursor and marking keys are the
// listing's own; every other key is looked up in the window's command table.
// Keys of menu commands reach them as the menu does.
#include <cstring>

#include "listing/display_font.h"
#include "listing/file_window.h"
#include "listing/path_helpers.h"
#include "platform/dos/dos.h"
#include "platform/text/sjis.h"

using sjis::operator""_sj;

namespace {

bool isDotName(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

}  // namespace

void TFileWindow::WMKeyDown(TMessage& msg) {
    const int vk = static_cast<int>(msg.WParam);
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (count == 0) {
        // A window that lists nothing takes only the commands that can make
        // it list something.
        const TFileCommand* command = Commands().ForKey(vk, shift, ctrl);
        if (!command || !command->onEmpty) return;
    }
    HandleKey(vk, shift, ctrl);
}

void TFileWindow::HandleKey(int vk, bool shift, bool ctrl) {
    UpdateRange();
    const std::int32_t old = cursor;
    bool redraw = true;
    DispatchKey(vk, shift, ctrl, redraw);
    // The device context is taken only for the two cells: a dialog or a
    // command run by the key may paint this window meanwhile.
    if (count != 0 && IsWindow(this)) {
        HDC dc = GetDC(this);
        if (displayFont) SelectObject(dc, displayFont);
        if (redraw) DrawLine(old, dc);
        DrawLine(cursor, dc);
        ReleaseDC(this, dc);
    }
    ShowStatus();
}

void TFileWindow::ScrollBack() {
    if (cursor / rows < FirstColumn()) Scroller->ScrollBy(-columns, 0);
}

bool TFileWindow::ScrollOn() {
    if (FirstColumn() + columns > cursor / rows) return false;
    Scroller->ScrollBy(columns, 0);
    return true;
}

void TFileWindow::DispatchKey(int vk, bool shift, bool ctrl, bool& redraw) {
    switch (vk) {
    case VK_UP:
        if (cursor > 0) {
            --cursor;
            ScrollBack();
        }
        return;
    case VK_DOWN:
        if (cursor + 1 < count) {
            ++cursor;
            if (ScrollOn()) redraw = false;
        }
        return;
    case VK_LEFT:
        if (cursor - rows >= 0) {
            cursor -= rows;
            ScrollBack();
        }
        return;
    case VK_RIGHT:
        if (cursor + rows < count) {
            cursor += rows;
            ScrollOn();
        }
        return;
    case VK_SPACE: {
        TFname& e = entries.at(cursor);
        if (!isDotName(e.name)) e.attr ^= TFname::Marked;
        if (cursor < count - 1) DispatchKey(VK_DOWN, false, false, redraw);
        return;
    }
    case VK_HOME:
        if (shift) {
            for (std::int32_t i = 0; i < count; ++i)
                if (!(entries.at(i).attr & dos::Directory)) entries.at(i).attr ^= TFname::Marked;
        } else if (ctrl) {
            if (TMDIClient* client = dynamic_cast<TMDIClient*>(Parent)) SendMessage(client, WM_MDINEXT, 0, 0);
            else if (auto* frame = dynamic_cast<TMDIFrame*>(Parent)) SendMessage(frame->ClientWnd, WM_MDINEXT, 0, 0);
        } else {
            bool anyMarked = false;
            for (std::int32_t i = 0; i < count && !anyMarked; ++i)
                anyMarked = (entries.at(i).attr & TFname::Marked) != 0;
            for (std::int32_t i = 0; i < count; ++i) {
                TFname& e = entries.at(i);
                if (e.attr & dos::Directory) continue;
                if (anyMarked) e.attr &= static_cast<std::uint16_t>(~TFname::Marked);
                else e.attr |= TFname::Marked;
            }
        }
        InvalidateRect(this, nullptr, FALSE);
        return;
    default:
        break;
    }
    const TFileCommand* command = Commands().ForKey(vk, shift, ctrl);
    if (!command) return;
    // The key of a menu command goes the menu's way, so that a window class
    // whose response table binds the number answers the key as the menu.
    if (command->menuId) DispatchCommand(command->menuId);
    else command->run(*this, vk);
}

bool TFileWindow::AnswerCommand(UINT id, bool run) {
    const TFileCommand* command = Commands().ForMenu(id);
    if (command && run) command->run(*this, 0);
    return command != nullptr;
}

void TFileWindow::EnterDirectory(const TFname& e) {
    if (isDotName(e.name)) {
        ChangeDirLocate(e.name, BaseName(curDir));
    } else if (ChangeDir(e.name) != 0 && std::strlen(curDir) + 1 + std::strlen(e.name) > dos::MaxPath) {
        // DOS cannot name the directory, so it cannot be entered: said, not
        // passed over as if the key had done nothing.
        static const std::string tooDeep = "パスが 80 文字を超えるため入れません"_sj;
        MessageBox(HWindow, tooDeep.c_str(), "Change Dir", MB_OK | MB_ICONEXCLAMATION);
    }
}
