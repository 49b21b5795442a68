#include "fileops/copy_move.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "fileops/file_exist_dialog.h"
#include "dialogs/line_input_dialog.h"
#include "fileops/file_command.h"
#include "platform/text/sjis.h"
#include "tree/ask_directory.h"

using sjis::operator""_sj;

namespace {

// A target joined longer than a DOS path could only fail in DOS: it is an
// entry left, never a failure of the whole walk.
constexpr std::size_t TargetSize = dos::PathBufferSize;
// Reads of the copy buffer between two looks at Escape and the progress
// shown in the caption: about a megabyte with the full buffer.
constexpr unsigned ProgressReads = 16;

const std::string& NewNamePrompt() {
    static const std::string p = "変更する名前を入力してください"_sj;
    return p;
}

// The source is newer when its date word is greater, or the dates are equal
// and its time word is greater.
bool newer(std::uint16_t srcDate, std::uint16_t srcTime, std::uint16_t dstDate, std::uint16_t dstTime) {
    return srcDate > dstDate || (srcDate == dstDate && srcTime > dstTime);
}

bool dateTimeOf(const char* path, std::uint16_t& date, std::uint16_t& time) {
    dos::HFILE f = dos::_lopen(path, dos::OF_READ);
    if (f == dos::HFILE_ERROR) return false;
    const bool ok = dos::getftime(f, &date, &time) == 0;
    dos::_lclose(f);
    return ok;
}

bool isDirectory(const char* path) {
    unsigned attr = 0;
    return dos::getfileattr(path, &attr) == dos::Ok && (attr & dos::Directory);
}

// A directory entry of a move: made before its contents (phase 2), the
// emptied source removed after them (phase 1).
// A move never walks through a linked directory, which would take along
// what the link points to, outside the selection: on the same drive the link
// itself is renamed; on another, the link goes and an empty directory of its
// name is made.
std::int16_t moveDirectory(TFileWindowWalker& w, const char* target) {
    if (w.phase == 1) {
        const char* emptied = w.path[0] ? w.path : w.FullPath();
        if (dos::access(emptied, 0) != 0) return 0;  // a link renamed whole
        return dos::rmdir(emptied) == dos::Ok ? 0 : 1;
    }
    if (!target) {
        w.NoteLeft(w.FullPath(), "");
        return 1;
    }
    const int e = dos::mkdir(target);
    return e == dos::Ok || e == dos::AccessDenied ? 0 : 1;
}

void transfer(TFileWindow& window, const char* destination, TFileWindowWalker::CopyMode mode) {
    TFileWindowWalker walker(window, 0);
    if (!walker.SetDestination(destination)) return;
    if (!walker.AllocCopyBuffer(CopyBufferSize)) return;
    TDirWalker::Hook hook = TDirWalker::HookOf(&TFileWindowWalker::CopyEntry);
    std::uint16_t directoryFlags = TDirWalker::PreOrder;
    if (mode == TFileWindowWalker::MoveFiles) {
        directoryFlags = TDirWalker::PreOrder | TDirWalker::PostOrder;
        walker.trackLinks = true;
        const bool otherDrive = destination[0] && destination[1] == ':' &&
                                (static_cast<unsigned char>(destination[0]) & ~0x20u) - 64 !=
                                    static_cast<unsigned>(window.drive);
        hook = TDirWalker::HookOf(otherDrive ? &TFileWindowWalker::MoveByCopy : &TFileWindowWalker::MoveByRename);
    }
    window.ResetSelection();
    walker.ResetAnswers(1);
    const dos::CommandScope command;
    char name[14];
    while (window.NextSelected(name)) {
        unsigned attr = 0;
        if (dos::getfileattr(name, &attr) != dos::Ok) {  // vanished meanwhile
            walker.NoteLeft("", name);
            continue;
        }
        if (attr & dos::Directory) {
            // Into itself or below itself the walk would meet what it makes:
            // refused before anything is made.
            if (dos::isWithin(walker.destination, name)) continue;
            walker.Setup(name, "*.*", dos::AllEntries, directoryFlags);
        } else {
            walker.Setup("", name, dos::AllFiles, 0);
        }
        walker.Run(hook);
    }
    walker.FreeCopyBuffer();
    window.Refresh(FALSE);
    ReportLeft(walker, mode == TFileWindowWalker::MoveFiles ? "Move File" : "Copy File");
}

}  // namespace

// ---- commands ---------------------------------------------------------------

bool AskCopyDestination(TFileWindow& window, char* destination) {
    static const std::string prompt = "コピー先のディレクトリ名を入力してください"_sj;
    destination[0] = '\0';
    return AskDirectory(window, destination, "Copy File", prompt.c_str(), 0);
}

bool AskMoveDestination(TFileWindow& window, char* destination) {
    static const std::string prompt = "移動先のディレクトリ名を入力してください"_sj;
    destination[0] = '\0';
    return AskDirectory(window, destination, "Move File", prompt.c_str(), 2);
}

void CopySelectionTo(TFileWindow& window, const char* path) { transfer(window, path, TFileWindowWalker::CopyFiles); }
void MoveSelectionTo(TFileWindow& window, const char* path) { transfer(window, path, TFileWindowWalker::MoveFiles); }

void CopyCommand(TFileWindow& window) {
    char destination[dos::PathBufferSize];
    if (AskCopyDestination(window, destination)) CopySelectionTo(window, destination);
}

void MoveCommand(TFileWindow& window) {
    char destination[dos::PathBufferSize];
    if (AskMoveDestination(window, destination)) MoveSelectionTo(window, destination);
}

// ---- the copy buffer --------------------------------------------------------

void* TFileWindowWalker::AllocCopyBuffer(std::uint32_t size) {
    for (;;) {
        bufferHandle = GlobalAlloc(GMEM_MOVEABLE, size);
        if (bufferHandle) break;
        if (size <= CopyBufferFloor) return nullptr;
        size = size / 2 > CopyBufferFloor ? size / 2 : CopyBufferFloor;
    }
    bufferSize = size;
    buffer = GlobalLock(bufferHandle);
    return buffer;
}

void TFileWindowWalker::FreeCopyBuffer() {
    if (!bufferHandle) return;
    GlobalUnlock(bufferHandle);
    GlobalFree(bufferHandle);
    bufferHandle = nullptr;
    buffer = nullptr;
}

// ---- hooks ------------------------------------------------------------------

std::int16_t TFileWindowWalker::CopyEntry() { return CopyEntry(CopyFiles, nullptr); }

std::int16_t TFileWindowWalker::CopyEntry(CopyMode mode, bool* copied) {
    if (copied) *copied = false;
    if (KeyDown(VK_ESCAPE)) return -1;
    char source[dos::PathBufferSize];
    std::strcpy(source, FullPath());
    char target[dos::PathBufferSize];
    // A target that would not fit is never cut: the entry fails.
    bool fits = Join(target, destination, source, TargetSize);
    if (entry.attrib & dos::Directory) {
        if (!fits) {
            NoteLeft(source, "");
            return 1;
        }
        const int e = dos::mkdir(target);
        return e == dos::Ok || e == dos::AccessDenied ? 0 : 1;
    }
    ShowEntry(source);
    const dos::HFILE from = dos::_lopen(source, dos::OF_READ);
    if (from == dos::HFILE_ERROR) {
        MessageBox(GetFocus(), source, "Debug Box", MB_OK);
        return 1;
    }
    // The text a new name is typed over: the source the first time, then
    // what was typed last.
    char name[dos::PathBufferSize];
    std::strcpy(name, source);
    bool replacing = false;
    for (;;) {
        if (!fits) {
            NoteLeft(source, "");
            dos::_lclose(from);
            return 0;
        }
        if (dos::access(target, 0) != 0) break;
        // A directory of the target's name cannot be replaced by a file.
        if (isDirectory(target)) {
            dos::_lclose(from);
            return 0;
        }
        if (confirm == 1) {
            TFileExistDialog* ask =
                new TFileExistDialog(&WindowOf(*this), *this, mode == MoveFiles ? "DIALOG_9" : "DIALOG_6");
            if (TApplication::Instance()->ExecDialog(ask) != IDOK) {
                dos::_lclose(from);
                return -1;
            }
        }
        if (KeyDown(VK_SHIFT)) confirm = 0;
        if (choice == TFileExistDialog::Update || choice == TFileExistDialog::Overwrite) {
            if (choice == TFileExistDialog::Update) {
                std::uint16_t sd = 0, st = 0, td = 0, tt = 0;
                dos::getftime(from, &sd, &st);
                if (!dateTimeOf(target, td, tt)) {
                    dos::_lclose(from);
                    return 1;
                }
                if (!newer(sd, st, td, tt)) {
                    dos::_lclose(from);
                    return 0;
                }
            }
            // The target is the source itself (its own directory, or the
            // same file under another name): creating it would empty it.
            if (dos::isWithin(target, source)) {
                dos::_lclose(from);
                return 0;
            }
            // Its attributes are cleared only once the new copy is whole.
            replacing = true;
            break;
        }
        if (choice == TFileExistDialog::NewName) {
            if (RunLineInput(&WindowOf(*this), "File Copy", NewNamePrompt().c_str(), name, dos::PathBufferSize, 0) != IDOK) {
                dos::_lclose(from);
                return 0;
            }
            fits = Join(target, destination, name, TargetSize);
            continue;
        }
        dos::_lclose(from);
        if (mode == MoveFiles) return -1;
        return choice == TFileExistDialog::Skip && confirm == 0 ? -1 : 0;
    }

    // The source's attributes are those its directory search found. The
    // copy is created with them (a read-only one stays writable through its
    // handle), which saves setting them by name afterwards. It is written as
    // a pending file that takes the target's name only when whole, so that a
    // failure, Escape or a killed program never leaves part of a file there
    // and a target being replaced stays until its replacement is complete.
    const unsigned attr = entry.attrib & (dos::ReadOnly | dos::Hidden | dos::System | dos::Archive);
    const dos::HFILE to =
        dos::_lcreatPending(target, static_cast<int>(attr & (dos::ReadOnly | dos::Hidden | dos::System)));
    if (to == dos::HFILE_ERROR) {
        dos::_lclose(from);
        return 0;
    }
    auto giveUp = [&](std::int16_t result) {
        dos::_lclose(from);
        dos::_lclose(to);
        return result;
    };
    const long size = dos::_llseek(from, 0, 2);
    if (size < 0 || dos::_llseek(from, 0, 0) != 0) return giveUp(1);
    long written = 0;
    int shownPercent = -1;
    for (unsigned reads = 1;; ++reads) {
        const unsigned got = dos::_lread(from, buffer, bufferSize);
        // A failed read is no byte count: the copy fails, the source stays.
        if (got == static_cast<unsigned>(-1) || got > bufferSize) return giveUp(1);
        if (got == 0) break;
        if (dos::_lwrite(to, buffer, got) != got) return giveUp(1);
        written += static_cast<long>(got);
        // A large file shows how far it is and can be stopped on the way.
        if (reads % ProgressReads == 0) {
            if (KeyDown(VK_ESCAPE)) return giveUp(-1);
            const int percent = size > 0 ? static_cast<int>(written * 100.0 / static_cast<double>(size)) : 100;
            if (percent != shownPercent) {
                char caption[dos::PathBufferSize + 16];
                std::snprintf(caption, sizeof caption, "%s %d%%", source, percent < 100 ? percent : 99);
                window.ShowCaption(caption);
                shownPercent = percent;
            }
        }
    }
    std::uint16_t date = 0, time = 0;
    dos::getftime(from, &date, &time);
    dos::setftime(to, date, time);
    // Every write was whole, so the copy holds what was read; a source that
    // changed size meanwhile (a file still being written) is no whole copy.
    const long sourceSize = dos::_llseek(from, 0, 2);
    if (sourceSize < 0 || sourceSize != written) return giveUp(1);
    dos::_lclose(from);
    if (replacing) dos::setfileattr(target, dos::Archive);
    if (dos::commitFile(to) != dos::Ok) return 1;
    // Creation always adds archive: a source without it is matched by name.
    if (!(attr & dos::Archive)) dos::setfileattr(target, attr);
    if (copied) *copied = true;
    return 0;
}

std::int16_t TFileWindowWalker::MoveByCopy() {
    char source[dos::PathBufferSize];
    std::strcpy(source, FullPath());
    char target[dos::PathBufferSize];
    const bool fits = Join(target, destination, source, TargetSize);
    if (KeyDown(VK_ESCAPE)) return -1;
    ShowEntry(source);
    if (entry.attrib & dos::Directory) {
        // Inside a linked directory everything is the link's target: its
        // directories are made at the destination but never removed. The
        // link itself goes after its contents (rmdir removes a link).
        if (belowLink && phase == 1) return 0;
        return moveDirectory(*this, fits ? target : nullptr);
    }
    bool copied = false;
    const std::int16_t r = CopyEntry(MoveFiles, &copied);
    if (r != 0) return -1;
    // Only a copy written whole with the source's size lets the source go,
    // and never a file of a link's target.
    if (copied && !belowLink) {
        dos::setfileattr(source, dos::Archive);
        dos::unlink(source);
    }
    return 0;
}

std::int16_t TFileWindowWalker::MoveByRename() {
    // Renaming would take the files out of the link's target.
    if (belowLink) return MoveByCopy();
    if (KeyDown(VK_ESCAPE)) return -1;
    char source[dos::PathBufferSize];
    std::strcpy(source, FullPath());
    ShowEntry(source);
    char target[dos::PathBufferSize];
    bool fits = Join(target, destination, source, TargetSize);
    if (entry.attrib & dos::Directory) return moveDirectory(*this, fits ? target : nullptr);
    char name[dos::PathBufferSize];
    std::strcpy(name, source);
    for (;;) {
        if (!fits) {
            NoteLeft(source, "");
            return 1;
        }
        if (dos::access(target, 0) != 0) return dos::rename(source, target) == dos::Ok ? 0 : 1;
        if (confirm == 1) {
            TFileExistDialog* ask = new TFileExistDialog(&WindowOf(*this), *this, "DIALOG_9");
            if (TApplication::Instance()->ExecDialog(ask) != IDOK) return -1;
        }
        if (KeyDown(VK_SHIFT)) confirm = 0;
        if (choice == TFileExistDialog::Update || choice == TFileExistDialog::Overwrite) {
            if (choice == TFileExistDialog::Update) {
                std::uint16_t sd = 0, st = 0, td = 0, tt = 0;
                if (!dateTimeOf(source, sd, st) || !dateTimeOf(target, td, tt)) return 1;
                if (!newer(sd, st, td, tt)) return 0;
            }
            // Deleting a target that is the source itself would lose the file.
            if (dos::isWithin(target, source)) return 0;
            // The target's attributes stay: a read-only target is not
            // deleted, and the rename then fails.
            dos::unlink(target);
            return dos::rename(source, target) == dos::Ok ? 0 : 1;
        }
        if (choice == TFileExistDialog::NewName) {
            if (RunLineInput(&WindowOf(*this), "File Move", NewNamePrompt().c_str(), name, dos::PathBufferSize, 2) != IDOK) return 0;
            fits = Join(target, destination, name, TargetSize);
            continue;
        }
        return 0;
    }
}
