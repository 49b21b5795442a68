// What an archive window does with its members: viewing, copying and moving
// them out, deleting them, and Enter on a member.
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "settings/settings.h"
#include "archive/archive_exist_dialog.h"
#include "archive/archive_window.h"
#include "archive/archiver.h"
#include "archive/work_directory.h"
#include "fileops/run_command.h"
#include "listing/path_helpers.h"
#include "platform/dos/dos.h"
#include "platform/dos/file_handle.h"
#include "platform/exec/exec.h"
#include "platform/memory/global_memory.h"
#include "platform/text/sjis.h"
#include "viewer/viewer_window.h"

using sjis::operator""_sj;

namespace {

// The directory word of an extraction. A drive alone ("A:") is that drive's
// current directory and stays as it is: "A:\" would be its root.
std::string directoryWord(const std::string& directory) {
    if (EndsWithChar(directory.c_str(), ':') || EndsWithChar(directory.c_str(), '\\')) return directory;
    return directory + "\\";
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string words;
    for (const std::string& n : names) words += " " + n;
    return words;
}

const char* const ViewCaption = "View";

}  // namespace

// ---- extracting copies ------------------------------------------------------

std::string TArchiveWindow::ExtractInto(const std::string& directory, const char* name, const char* caption) {
    TArchiverFailures failures;
    std::string report;
    if (directory.empty()) {
        failures.Add(tempDir, "作業ディレクトリを作れません"_sj);
    } else if (RunArchiver("e " + std::string(curDir) + " " + directoryWord(directory) + " " + name, &report)) {
        return JoinedPath(directory, name);
    } else {
        failures.Add(name, report);
    }
    failures.Show(this, caption);
    return "";
}

std::string TArchiveWindow::ExtractCopy(const char* name, const char* caption) {
    if (copiesDirectory.empty()) copiesDirectory = MakeWorkDirectory(tempDir);
    return ExtractInto(copiesDirectory, name, caption);
}

void TArchiveWindow::ViewMember(const char* name) {
    const std::string copy = ExtractCopy(name, ViewCaption);
    if (copy.empty()) return;
    if (Settings.viewer[0]) {
        WinExec((std::string(Settings.viewer) + " " + copy).c_str(), SW_SHOWNORMAL);
        return;
    }
    GlobalCompact(TViewerWindow::BlockSize);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, TViewerWindow::BlockSize);
    if (!block) {
        dos::unlink(copy.c_str());
        return;
    }
    const std::string caption = JoinedPath(curDir, name);
    GetApplication()->MakeWindow(new TTempViewerWindow(Parent, copy.c_str(), block, caption.c_str()));
}

void TArchiveWindow::EnterMember() {
    if (cursor < 0 || cursor >= count) return;
    char name[TFname::NameSize];
    std::memcpy(name, entries.at(cursor).name, sizeof name);
    if (!name[0] || (entries.at(cursor).attr & dos::Directory)) return;
    const char* e = ExtensionOf(name);
    // Nothing runs from inside an archive.
    if (sjis::equalsNoCase(e, "EXE") || sjis::equalsNoCase(e, "COM")) return;
    if (GetKeyState(VK_SHIFT) < 0) {
        // The program gets an extracted copy, which lives until this window closes.
        const std::string copy = ExtractCopy(name, "Open");
        if (!copy.empty() && !LaunchAssociated(e, copy.c_str())) EditFile(copy.c_str());
        return;
    }
    if (sjis::equalsNoCase(e, "LZH")) {
        // An archive in the archive: its copy gets a directory of its own,
        // which the new window removes when it closes.
        const std::string directory = MakeWorkDirectory(tempDir);
        const std::string copy = ExtractInto(directory, name, ViewCaption);
        if (!copy.empty()) OpenArchiveWindow(*this, copy.c_str(), directory);
        else if (!directory.empty()) RemoveWorkDirectory(directory);
        return;
    }
    ViewMember(name);
}

// ---- copy and move ------------------------------------------------------------

void TArchiveWindow::Extract(const char* destination, Transfer how) {
    const std::string saved = WindowText();
    const std::string dest = destination;
    bool asking = true;
    // The members go in one extraction once every question is answered: an
    // extraction per member would read the archive's headers once for each.
    std::vector<std::string> chosen;
    char name[TFname::NameSize];
    ResetSelection();
    while (NextSelected(name)) {
        const std::string target = JoinedPath(dest, name);
        if (dos::access(target.c_str(), 0) == dos::Ok) {
            if (asking) {
                SetCaption(name);
                auto* ask = new TArchiveExistDialog(this, how == Transfer::Copy ? "DIALOG_11" : "DIALOG_12");
                if (GetApplication()->ExecDialog(ask) != IDOK) break;
                if (GetKeyState(VK_SHIFT) < 0) asking = false;
            }
            if (existAnswer == TArchiveExistDialog::Update) {
                std::uint16_t date = 0, time = 0;
                if (!dos::fileDateTime(target.c_str(), date, time)) break;
                const TArchiveMember* m = MemberNamed(name);
                if (!m || !(date < m->entry.date || (date == m->entry.date && time < m->entry.time))) continue;
            } else if (existAnswer != TArchiveExistDialog::Overwrite) {
                if (asking) continue;
                break;
            }
            // The extraction replaces the target only once the member has
            // arrived whole; a read-only target must give up its bit first.
            if (dos::setfileattr(target.c_str(), dos::Archive) != dos::Ok) break;
        }
        chosen.push_back(name);
    }
    TArchiverFailures failures;
    if (!chosen.empty()) {
        if (chosen.size() == 1) SetCaption(chosen.front().c_str());
        std::string report;
        const bool whole =
            RunArchiver("e " + std::string(curDir) + " " + directoryWord(dest) + joinNames(chosen), &report, this);
        if (!whole && !ArchiverStopped()) failures.Add(curDir, report);
        if (how == Transfer::Move) {
            // Only what arrived whole leaves the archive.
            const std::vector<std::string> extracted = NamesDone(report);
            std::string deleteReport;
            if (!extracted.empty() && !RunArchiver("d " + std::string(curDir) + joinNames(extracted), &deleteReport))
                failures.Add(curDir, deleteReport);
        }
    }
    SetCaption(saved.c_str());
    failures.Show(this, how == Transfer::Copy ? "Copy File" : "Move File");
}

// ---- delete -------------------------------------------------------------------

void TArchiveWindow::DeleteMembers() {
    static const std::string question = "ファイルを削除してもよろしいですか"_sj;
    bool confirmed = false;
    std::vector<std::string> names;
    char name[TFname::NameSize];
    ResetSelection();
    while (NextSelected(name)) {
        if (!confirmed) {
            if (MessageBox(this, question.c_str(), "File Delete", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) continue;
            confirmed = true;
        }
        names.push_back(name);
    }
    TArchiverFailures failures;
    std::string report;
    // One rewrite of the archive for all of them, not one per member.
    if (!names.empty() && !RunArchiver("d -w" + tempDir + " " + curDir + joinNames(names), &report))
        failures.Add(curDir, report);
    Refresh(FALSE);
    failures.Show(this, "File Delete");
}
