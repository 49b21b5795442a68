// The file window's keyboard: one table of keys. Letters whose commands are
// menu commands reach them through the window's own response table, exactly
// as the menu does.
#include <cstdio>
#include <cstring>

#include "listing/display_font.h"
#include "settings/settings.h"
#include "listing/mask_dialog.h"
#include "dialogs/settings_dialog.h"
#include "listing/sort_dialog.h"
#include "listing/select_drive.h"
#include "listing/file_window.h"
#include "listing/open_file_entry.h"
#include "listing/path_helpers.h"
#include "platform/dos/dos.h"
#include "platform/text/sjis.h"

using sjis::operator""_sj;

namespace {

bool isDotName(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// The letters that invoke menu commands (T with Ctrl is 212, see below).
struct LetterCommand {
    int vk;
    UINT command;
};
const LetterCommand letterCommands[] = {
    {'D', CM_DELETE}, {'C', CM_COPY},    {'M', CM_MOVE},  {'N', CM_RENAME}, {'V', CM_VIEW},
    {'L', CM_LOGDISK}, {'T', CM_TREE},   {'K', CM_MAKEDIR}, {'R', CM_RUN},  {'X', CM_RUN},
    {'F', CM_FONT},   {'A', CM_ATTR},    {'P', CM_PACK},  {'U', CM_UNPACK},
};

}  // namespace

void TFileWindow::WMKeyDown(TMessage& msg) {
    const int vk = static_cast<int>(msg.WParam);
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (count == 0) {
        const bool digit = vk >= '1' && vk <= '9';
        if (!(vk == 'L' || vk == 'Y' || (digit && !shift))) return;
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
    case VK_RETURN:
        EnterEntry();
        return;
    case VK_BACK:
        ChangeDirLocate("..", BaseName(curDir));
        return;
    case VK_OEM_5:
        ChangeDir("\\.");
        return;
    case VK_OEM_2:
        HomeDirectoryKey();
        return;
    case VK_OEM_COMMA:
        cursor = FirstColumn() * rows;
        // A scroll bar paged past the listing must not put the cursor on
        // an entry that does not exist.
        if (cursor >= count) cursor = count - 1;
        return;
    case VK_OEM_PERIOD: {
        const std::int32_t end = (FirstColumn() + columns) * rows;
        cursor = end > count ? count - 1 : end - 1;
        return;
    }
    case VK_F10:
    case 'O':
        SettingsKey();
        return;
    case 'S':
        SortKey();
        return;
    case 'Y':
        MaskKey();
        return;
    case 'E':
        EditKey(*this, entries.at(cursor));
        return;
    case 'Z':
        DebugBox();
        return;
    default:
        break;
    }
    if (vk >= '1' && vk <= '9') {
        if (shift) {
            if (vk == '2') displayMode = 2;
            else if (vk == '3' || vk == '4') displayMode = 1;
            Relayout();
        } else {
            SelectDriveKey(vk);
        }
        return;
    }
    if (vk == 'T' && ctrl) {
        TMessage none;
        DispatchCommand(CM_TIME, none);
        return;
    }
    for (const LetterCommand& l : letterCommands) {
        if (l.vk != vk) continue;
        TMessage none;
        DispatchCommand(l.command, none);
        return;
    }
}

void TFileWindow::EnterEntry() {
    if (cursor < 0 || cursor >= count) return;
    const TFname& e = entries.at(cursor);
    if (!(e.attr & dos::Directory)) {
        OpenFileEntry(*this, e);
        return;
    }
    if (isDotName(e.name)) {
        ChangeDirLocate(e.name, BaseName(curDir));
    } else if (ChangeDir(e.name) != 0 && std::strlen(curDir) + 1 + std::strlen(e.name) > dos::MaxPath) {
        // DOS cannot name the directory, so it cannot be entered: said, not
        // passed over as if the key had done nothing.
        static const std::string tooDeep = "パスが 80 文字を超えるため入れません"_sj;
        MessageBox(HWindow, tooDeep.c_str(), "Change Dir", MB_OK | MB_ICONEXCLAMATION);
    }
}

void TFileWindow::SelectDriveKey(int vk) {
    unsigned logical = 0;
    dos::setdrive(static_cast<unsigned>(drive), &logical);
    if (static_cast<unsigned>(vk - '1') >= logical) return;
    drive = SelectDrive(this, static_cast<std::int16_t>(vk - '0'));
    TakeCurrentDirectory();
    SetCaption(curDir);
    needRescan = true;
    cursor = 0;
    InvalidateRect(this, nullptr, TRUE);
    Scroller->ScrollTo(0, 0);
}

void TFileWindow::HomeDirectoryKey() {
    const char* home = Settings.homeDir;
    if (dos::access(home, 0) != dos::Ok) return;
    if (home[0] != '\0' && home[1] == ':') {
        const unsigned d = static_cast<unsigned>((home[0] & ~0x20) - 'A' + 1);
        unsigned logical = 0;
        dos::setdrive(d, &logical);
        drive = static_cast<std::int16_t>(d);
    }
    ChangeDir(home);
}

void TFileWindow::SettingsKey() {
    if (GetApplication()->ExecDialog(new TSettingsDialog(this, "DIALOG_3")) != IDOK) return;
    writeSettings();
    displayMode = Settings.outMode;
    Relayout();
}

void TFileWindow::SortKey() {
    if (GetApplication()->ExecDialog(new TSortDialog(this, "DIALOG_4")) == IDOK)
        InvalidateRect(this, nullptr, FALSE);
}

void TFileWindow::MaskKey() {
    if (GetApplication()->ExecDialog(new TMaskDialog(this, "DIALOG_5")) != IDOK) return;
    cursor = 0;
    needRescan = true;
    InvalidateRect(this, nullptr, FALSE);
}

void TFileWindow::DebugBox() {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(cursor));
    MessageBox(GetFocus(), text, "Debug Box", MB_OK);
}
