// The tree list: adding lines, walking the drive, and rebuilding a line's
// full path from the lines above it.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "listing/path_helpers.h"
#include "platform/text/sjis.h"
#include "tree/tree_dialog.h"

namespace {

// Backslashes of a path, as whole characters.
int countSeparators(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); i += sjis::charLength(s, i))
        if (s[i] == '\\') ++n;
    return n;
}

const char* withoutSpaces(const char* s) {
    while (*s == ' ') ++s;
    return s;
}

}  // namespace

int LineDepth(const char* text) {
    int spaces = 0;
    while (text[spaces] == ' ') ++spaces;
    return spaces / 2;
}

void TreeFileName(char name[16]) {
    unsigned drive = 0;
    dos::getdrive(&drive);
    std::snprintf(name, 16, "%c:\\vesmor.dir", static_cast<char>(64 + drive));
}

// ---- TTreeCollector -------------------------------------------------------

TTreeCollector::TTreeCollector(TTreeDialog& d) : TDirWalker(PreOrder), dialog(d) {}

std::int16_t TTreeCollector::AddDirectoryLine() {
    if (std::strcmp(entry.name, "\\") == 0) return GoOn;  // the start directory itself
    if (dialog.list->GetCount() >= TTreeDialog::MaxLines) return Failed;  // the list takes no more
    dialog.AddTreeLine(entry.name, countSeparators(FullPath()));
    dialog.ShowScanProgress(++directories_, FullPath());
    return GetKeyState(VK_ESCAPE) < 0 ? Stopped : GoOn;
}

void TTreeCollector::EnterStart() {
    dos::DirectoryIdentity id;
    if (dos::identifyDirectory(path, id)) entered_.insert({id.device, id.inode});
}

bool TTreeCollector::MayEnter() {
    dos::DirectoryIdentity id;
    if (!dos::identifyDirectory(path, id) || id.pseudo) return false;
    return entered_.insert({id.device, id.inode}).second;
}

// ---- the list -------------------------------------------------------------

bool TTreeDialog::AddTreeLine(const char* name, int depth) {
    const std::size_t length = 2 * static_cast<std::size_t>(depth) + std::strlen(name);
    if (depth < 0 || length > LineSize - 1) return false;
    std::string line(2 * static_cast<std::size_t>(depth), ' ');
    line += name;
    list->AddString(line.c_str());
    return true;
}

void TTreeDialog::AddRootLine() {
    unsigned drive = 0;
    dos::getdrive(&drive);
    std::snprintf(work, sizeof work, "%c:\\", static_cast<char>(64 + drive));
    AddTreeLine(work, 0);
}

void TTreeDialog::WalkDrive() {
    TTreeCollector collector(*this);
    // Mask 0x10: under DOS rules hidden and system directories are not
    // returned, so they never appear in the tree.
    collector.Setup("\\", "*.*", dos::Directory, TDirWalker::PreOrder);
    collector.EnterStart();
    collector.Run(TDirWalker::HookOf(&TTreeCollector::AddDirectoryLine));
    SetWindowText(this, "TREE");
}

void TTreeDialog::ShowScanProgress(int directories, const char* path) {
    // Every so many directories: a small drive's walk shows nothing.
    constexpr int Every = 256;
    if (directories % Every != 0) return;
    char caption[JoinedPathSize + 16];
    std::snprintf(caption, sizeof caption, "TREE %d %s", directories, path);
    SetWindowText(this, caption);
    ShowWindow(this, SW_SHOWNORMAL);
}

void TTreeDialog::ScanTree() {
    list->ClearList();
    AddRootLine();
    WalkDrive();
}

const char* TTreeDialog::LinePath(int i, int depth, char* buffer) {
    char line[LineSize];
    char joined[JoinedPathSize];
    int c = depth;
    for (int j = i - 1; j >= 0 && c > 0; --j) {
        if (list->GetStringLen(j) >= LineSize || list->GetString(line, j) < 0) continue;
        const int dj = LineDepth(line);
        if (dj >= c) continue;
        if (!JoinPath(withoutSpaces(line), buffer, joined, sizeof joined)) {
            buffer[0] = '\0';
            return nullptr;
        }
        std::strcpy(buffer, joined);
        c = dj;
    }
    return buffer;
}

const char* TTreeDialog::SelectedPath() {
    int index = list->GetSelIndex();
    // Nothing selected: the root line stands for the choice.
    if (index < 0) index = 0;
    char line[LineSize];
    if (list->GetCount() <= index || list->GetStringLen(index) >= LineSize) return nullptr;
    list->GetString(line, index);
    const char* name = withoutSpaces(line);
    if (std::strlen(name) >= sizeof work) return nullptr;
    std::strcpy(work, name);
    return LinePath(index, LineDepth(line), work);
}
