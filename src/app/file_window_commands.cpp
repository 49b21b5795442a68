#include "app/file_window_commands.h"

#include <cstdio>
#include <cstring>

#include "app/font_command.h"
#include "app/open_file_entry.h"
#include "archive/archive_window.h"
#include "archive/pack_unpack.h"
#include "dialogs/settings_dialog.h"
#include "fileops/attributes.h"
#include "fileops/copy_move.h"
#include "fileops/delete.h"
#include "fileops/log_disk.h"
#include "fileops/make_dir.h"
#include "fileops/rename.h"
#include "fileops/run_command.h"
#include "fileops/timestamp.h"
#include "fileops/view_file.h"
#include "listing/file_window.h"
#include "listing/mask_dialog.h"
#include "listing/path_helpers.h"
#include "listing/select_drive.h"
#include "listing/sort_dialog.h"
#include "platform/dos/dos.h"
#include "resources/command_ids.h"
#include "settings/settings.h"
#include "tree/ask_directory.h"

namespace {

// A command that does not care which key ran it.
template <void (*Command)(TFileWindow&)>
void run(TFileWindow& window, int) {
    Command(window);
}

// ---- moving around ------------------------------------------------------------

void enterEntry(TFileWindow& w, int) {
    if (w.cursor < 0 || w.cursor >= w.count) return;
    const TFname& e = w.entries.at(w.cursor);
    if (e.attr & dos::Directory) w.EnterDirectory(e);
    else OpenFileEntry(w, e);
}

void parentDirectory(TFileWindow& w, int) { w.ChangeDirLocate("..", BaseName(w.curDir)); }

void rootDirectory(TFileWindow& w, int) { w.ChangeDir("\\."); }

void homeDirectory(TFileWindow& w, int) {
    const char* home = Settings.homeDir;
    if (dos::access(home, 0) != dos::Ok) return;
    if (home[0] != '\0' && home[1] == ':') {
        const unsigned d = static_cast<unsigned>((home[0] & ~0x20) - 'A' + 1);
        unsigned logical = 0;
        dos::setdrive(d, &logical);
        w.drive = static_cast<std::int16_t>(d);
    }
    w.ChangeDir(home);
}

void firstVisibleEntry(TFileWindow& w, int) {
    w.cursor = w.FirstColumn() * w.rows;
    // A scroll bar paged past the listing must not put the cursor on an
    // entry that does not exist.
    if (w.cursor >= w.count) w.cursor = w.count - 1;
}

void lastVisibleEntry(TFileWindow& w, int) {
    const std::int32_t end = (w.FirstColumn() + w.columns) * w.rows;
    w.cursor = end > w.count ? w.count - 1 : end - 1;
}

// Digits 1 to 9: drives A: to I:, those the system has.
void selectDrive(TFileWindow& w, int key) {
    unsigned logical = 0;
    dos::setdrive(static_cast<unsigned>(w.drive), &logical);
    if (static_cast<unsigned>(key - '1') >= logical) return;
    w.drive = SelectDrive(&w, static_cast<std::int16_t>(key - '0'));
    w.TakeCurrentDirectory();
    w.SetCaption(w.curDir);
    w.needRescan = true;
    w.cursor = 0;
    InvalidateRect(&w, nullptr, TRUE);
    w.Scroller->ScrollTo(0, 0);
}

// ---- the window's options -------------------------------------------------------

// Shift with a digit: 2 shows the date, 3 and 4 name and size; every one
// lays the window out again.
void displayMode(TFileWindow& w, int key) {
    if (key == '2') w.displayMode = 2;
    else if (key == '3' || key == '4') w.displayMode = 1;
    w.Relayout();
}

void settings(TFileWindow& w, int) {
    if (w.GetApplication()->ExecDialog(new TSettingsDialog(&w, "DIALOG_3")) != IDOK) return;
    writeSettings();
    w.displayMode = Settings.outMode;
    w.Relayout();
}

void sortOrder(TFileWindow& w, int) {
    if (w.GetApplication()->ExecDialog(new TSortDialog(&w, "DIALOG_4")) == IDOK) InvalidateRect(&w, nullptr, FALSE);
}

void mask(TFileWindow& w, int) {
    if (w.GetApplication()->ExecDialog(new TMaskDialog(&w, "DIALOG_5")) != IDOK) return;
    w.cursor = 0;
    w.needRescan = true;
    InvalidateRect(&w, nullptr, FALSE);
}

void edit(TFileWindow& w, int) { EditKey(w, w.entries.at(w.cursor)); }

void debugBox(TFileWindow& w, int) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(w.cursor));
    MessageBox(GetFocus(), text, "Debug Box", MB_OK);
}

// ---- the archive window's own ---------------------------------------------------

// The archive table is registered for the archive window's class only.
TArchiveWindow& archiveOf(TFileWindow& w) { return static_cast<TArchiveWindow&>(w); }

void enterMember(TFileWindow& w, int) { archiveOf(w).EnterMember(); }

void viewMembers(TFileWindow& w, int) {
    char name[TFname::NameSize];
    w.ResetSelection();
    while (w.NextSelected(name)) archiveOf(w).ViewMember(name);
}

void extractCopies(TFileWindow& w, const char* path) { archiveOf(w).Extract(path, TArchiveWindow::Transfer::Copy); }
void extractMoving(TFileWindow& w, const char* path) { archiveOf(w).Extract(path, TArchiveWindow::Transfer::Move); }

void copyMembers(TFileWindow& w, int) {
    char destination[dos::PathBufferSize];
    if (AskCopyDestination(w, destination)) extractCopies(w, destination);
}

void moveMembers(TFileWindow& w, int) {
    char destination[dos::PathBufferSize];
    if (AskMoveDestination(w, destination)) extractMoving(w, destination);
}

void deleteMembers(TFileWindow& w, int) { archiveOf(w).DeleteMembers(); }

// ---- the tables ----------------------------------------------------------------
//
// The first entry that matches a key runs. "empty": the key works in a
// window that lists nothing too (an archive window takes no key then).

using M = TKeyMods;

TFileWindowCommands fileWindowCommands() {
    TFileWindowCommands c;
    c.commands = {
        // key         last key       modifiers   menu        empty  runs                 what
        {VK_RETURN,     VK_RETURN,     M::Any,     0,          false, enterEntry,          "enter or open the entry"},
        {VK_BACK,       VK_BACK,       M::Any,     0,          false, parentDirectory,     "the parent directory"},
        {VK_OEM_5,      VK_OEM_5,      M::Any,     0,          false, rootDirectory,       "the root directory"},
        {VK_OEM_2,      VK_OEM_2,      M::Any,     0,          false, homeDirectory,       "the HOME directory"},
        {VK_OEM_COMMA,  VK_OEM_COMMA,  M::Any,     0,          false, firstVisibleEntry,   "cursor to the first shown"},
        {VK_OEM_PERIOD, VK_OEM_PERIOD, M::Any,     0,          false, lastVisibleEntry,    "cursor to the last shown"},
        {'1',           '9',           M::Shift,   0,          false, displayMode,         "the display mode"},
        {'1',           '9',           M::NoShift, 0,          true,  selectDrive,         "drive A: to I:"},
        {'D',           'D',           M::Any,     CM_DELETE,  false, run<DeleteCommand>,  "delete the selection"},
        {'C',           'C',           M::Any,     CM_COPY,    false, run<CopyCommand>,    "copy the selection"},
        {'M',           'M',           M::Any,     CM_MOVE,    false, run<MoveCommand>,    "move the selection"},
        {'N',           'N',           M::Any,     CM_RENAME,  false, run<RenameCommand>,  "rename the selection"},
        {'V',           'V',           M::Any,     CM_VIEW,    false, run<ViewCommand>,    "view the selection"},
        {'L',           'L',           M::Any,     CM_LOGDISK, true,  run<LogDiskCommand>, "log another disk"},
        {'T',           'T',           M::Ctrl,    CM_TIME,    false, run<TimeCommand>,    "set the time"},
        {'T',           'T',           M::Any,     CM_TREE,    false, run<TreeCommand>,    "the directory tree"},
        {'K',           'K',           M::Any,     CM_MAKEDIR, false, run<MakeDirCommand>, "make a directory"},
        {'R',           'R',           M::Any,     CM_RUN,     false, run<RunCommand>,     "run a command"},
        {'X',           'X',           M::Any,     CM_RUN,     false, run<RunCommand>,     "run a command, as R"},
        {'F',           'F',           M::Any,     CM_FONT,    false, run<FontCommand>,    "the display font"},
        {'A',           'A',           M::Any,     CM_ATTR,    false, run<AttrCommand>,    "set attributes"},
        {'P',           'P',           M::Any,     CM_PACK,    false, run<PackCommand>,    "pack into an archive"},
        {'U',           'U',           M::Any,     CM_UNPACK,  false, run<UnpackCommand>,  "unpack archives"},
        {'O',           'O',           M::Any,     0,          false, settings,            "the settings"},
        {VK_F10,        VK_F10,        M::Any,     0,          false, settings,            "the settings, as O"},
        {'S',           'S',           M::Any,     0,          false, sortOrder,           "the sort order"},
        {'Y',           'Y',           M::Any,     0,          true,  mask,                "the mask"},
        {'E',           'E',           M::Any,     0,          false, edit,                "edit the entry"},
        {'Z',           'Z',           M::Any,     0,          false, debugBox,            "the cursor's index"},
    };
    c.copyTo = CopySelectionTo;
    c.packTo = PackSelectionTo;
    c.view = ViewCommand;
    c.moveTo = MoveSelectionTo;
    return c;
}

// What makes no sense in an archive (rename, log disk, tree, make
// directory, run, attributes, time, pack, unpack, edit, directories and
// drives) is not here, and its keys and menu commands do nothing.
TFileWindowCommands archiveWindowCommands() {
    TFileWindowCommands c;
    c.commands = {
        // key         last key       modifiers   menu        empty  runs                 what
        {VK_RETURN,     VK_RETURN,     M::Any,     0,          false, enterMember,         "view or open the member"},
        {'1',           '9',           M::Shift,   0,          false, displayMode,         "the display mode"},
        {'D',           'D',           M::Any,     CM_DELETE,  false, deleteMembers,       "delete members"},
        {'C',           'C',           M::Any,     CM_COPY,    false, copyMembers,         "extract"},
        {'M',           'M',           M::Any,     CM_MOVE,    false, moveMembers,         "extract, then delete"},
        {'V',           'V',           M::Any,     CM_VIEW,    false, viewMembers,         "view members"},
        {'F',           'F',           M::Any,     CM_FONT,    false, run<FontCommand>,    "the display font"},
        {'O',           'O',           M::Any,     0,          false, settings,            "the settings"},
        {VK_F10,        VK_F10,        M::Any,     0,          false, settings,            "the settings, as O"},
        {'S',           'S',           M::Any,     0,          false, sortOrder,           "the sort order"},
        {'Y',           'Y',           M::Any,     0,          false, mask,                "the mask"},
    };
    c.copyTo = extractCopies;
    c.view = [](TFileWindow& w) { viewMembers(w, 0); };
    c.moveTo = extractMoving;
    return c;
}

}  // namespace

void RegisterFileWindowCommands() {
    RegisterFileCommands("ZTWIN", fileWindowCommands());
    RegisterFileCommands("LHAFILE", archiveWindowCommands());
}
