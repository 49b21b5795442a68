#include "archive/archive_window.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "settings/settings.h"
#include "archive/work_directory.h"
#include "platform/dos/dos.h"
#include "platform/lha/lha.h"
#include "platform/profile/profile.h"

DEFINE_RESPONSE_TABLE(TArchiveWindow, TFileWindow)
    EV_MESSAGE(WM_KEYDOWN, WMKeyDown),
    EV_MESSAGE(WM_MDIACTIVATE, WMMDIActivate),
END_RESPONSE_TABLE;

TArchiveWindow::TArchiveWindow(TWindowsObject* parent, const char* archivePath, const std::string& owned)
    : TFileWindow(parent, archivePath), ownedDirectory(owned) {
    std::snprintf(curDir, sizeof curDir, "%s", archivePath);
    char temp[dos::PathBufferSize] = "";
    GetPrivateProfileString("RUKAN", "TEMP", "\\windows\\temp", temp, sizeof temp, SettingsFile);
    tempDir = temp;
    // An empty setting would put the work of the archiver into the root of
    // the current drive ("e ARC \ NAME"): the Windows directory's TEMP,
    // which the program keeps, serves instead.
    if (tempDir.empty()) tempDir = DefaultWorkDirectory();
    if (tempDir.size() >= 2 && tempDir[1] == ':')
        drive = static_cast<std::int16_t>(std::toupper(static_cast<unsigned char>(tempDir[0])) - 'A' + 1);
}

TArchiveWindow::~TArchiveWindow() {
    if (!copiesDirectory.empty()) RemoveWorkDirectory(copiesDirectory);
    if (!ownedDirectory.empty()) RemoveWorkDirectory(ownedDirectory);
}

void TArchiveWindow::GetWindowClass(WNDCLASS& wc) {
    TFileWindow::GetWindowClass(wc);
    // No double-click messages: a double click is two clicks here.
    wc.style &= ~static_cast<UINT>(CS_DBLCLKS);
}

void TArchiveWindow::Rescan() {
    count = 0;
    members.clear();
    memberIndex.clear();
    // The whole listing, however many members: a fixed buffer would cut a
    // large archive short without a sign.
    std::string text;
    LHA(("l " + std::string(curDir)).c_str(), text);
    members = ParseArchiveListing(text);
    for (std::size_t i = 0; i < members.size(); ++i) {
        entries.setAt(members[i].entry, count);
        memberIndex.emplace(members[i].entry.name, i);
        ++count;
    }
    if (count == 0) {
        cursor = 0;
        InvalidateRect(this, nullptr, TRUE);
    }
}

const TArchiveMember* TArchiveWindow::MemberNamed(const char* name) const {
    auto it = memberIndex.find(name);
    return it == memberIndex.end() ? nullptr : &members[it->second];
}

void TArchiveWindow::WMMDIActivate(TMessage& msg) {
    // The archive is listed again; the current drive and directory stay
    // those of the file window the user came from.
    if (msg.WParam) Refresh(TRUE);
    TWindow::WMMDIActivate(msg);
}

void TArchiveWindow::WMKeyDown(TMessage& msg) {
    if (count == 0) return;
    HandleKey(static_cast<int>(msg.WParam), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
}

void OpenArchiveWindow(TWindow& from, const char* archivePath, const std::string& ownedDirectory) {
    // A window that cannot be made is deleted, and with it its directory.
    from.GetApplication()->MakeWindow(new TArchiveWindow(from.Parent, archivePath, ownedDirectory));
}
