// A file window follows its directory on disk: told of a change by the
// platform's change notification, it reads the directory again, keeping the
// cursor and the marks on the same names.
#include <cstring>
#include <string>
#include <unordered_set>

#include "listing/file_window.h"
#include "platform/dos/dos.h"

bool TFileWindow::IsActiveChild() {
    HWND client = GetParent(this);
    return client && reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE)) == this;
}

void TFileWindow::WMDirChanged(TMessage&) {
    // A read already asked for comes with the next paint.
    if (needRescan || !dos::driveReady(static_cast<unsigned>(drive))) return;
    // The active window owns the current drive and directory; another one
    // makes its own current only while it reads, and gives them back.
    const bool active = IsActiveChild();
    unsigned savedDrive = 0, logical = 0;
    char savedDir[dos::PathBufferSize] = {static_cast<char>('A' + drive - 1), ':', '\\'};
    if (!active) {
        dos::getdrive(&savedDrive);
        if (dos::getcurdir(static_cast<unsigned>(drive), savedDir + 3, sizeof savedDir - 3) != dos::Ok) return;
        if (dos::setdrive(static_cast<unsigned>(drive), &logical) != dos::Ok) return;
    }
    EnterCurrentDirectory();
    ReadAgainKeepingNames();
    if (!active) {
        dos::chdir(savedDir);
        dos::setdrive(savedDrive, &logical);
    }
}

void TFileWindow::ReadAgainKeepingNames() {
    char cursorName[TFname::NameSize] = "";
    std::unordered_set<std::string> marked;
    for (std::int32_t i = 0; i < count; ++i)
        if (entries.at(i).attr & TFname::Marked) marked.insert(entries.at(i).name);
    if (cursor < count) std::memcpy(cursorName, entries.at(cursor).name, sizeof cursorName);
    const std::int32_t firstColumn = FirstColumn();
    const auto shown = [&](std::int32_t i) {
        return i / rows >= firstColumn && i / rows < firstColumn + columns;
    };
    const bool cursorWasShown = count > 0 && shown(cursor);

    Refresh(FALSE);
    if (count == 0 || columns == 0) return;
    for (std::int32_t i = 0; i < count; ++i) {
        TFname& e = entries.at(i);
        if (!marked.empty() && marked.count(e.name)) e.attr |= TFname::Marked;
        if (cursorName[0] && std::strcmp(e.name, cursorName) == 0) cursor = i;
    }
    // The view stays where it was while the cursor is in it.
    Scroller->ScrollTo(cursorWasShown && shown(cursor) ? firstColumn : PageColumnOf(cursor), 0);
}
