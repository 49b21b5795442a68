#include "fileops/copy_move.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "fileops/file_exist_dialog.h"
#include "dialogs/line_input_dialog.h"
#include "fileops/file_command.h"
#include "platform/dos/file_handle.h"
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

bool isDirectory(const char* path) {
    unsigned attr = 0;
    return dos::getfileattr(path, &attr) == dos::Ok && (attr & dos::Directory);
}

// The three ways a file goes: each asks its own File Exist dialog and new
// name, and takes the answer N its own way.
enum class Way { Copy, MoveAcross, MoveWithin };

// What becomes of a file once its target is settled.
enum class Placement {
    Free,     // the target does not exist: the file goes there
    Replace,  // the target exists and gives way to the file
    Skip,     // the file stays as it is, and the walk goes on
    Stop,     // the walk of this selected name ends (the user's answer)
    Fail,     // the walk ends on a failure
};

// The hook's result for a file that is not placed.
std::int16_t resultOf(Placement p) {
    return p == Placement::Stop ? TDirWalker::Stopped : p == Placement::Fail ? TDirWalker::Failed : TDirWalker::GoOn;
}

// A file or directory that cannot go where it should (its path would not
// fit, a directory holds the name) is left with a note, and the walk goes on:
// the command's closing message names it, and nothing of it is lost.
Placement leave(TCommandWalker& w, const char* source) {
    w.NoteLeft(source, "");
    return Placement::Skip;
}

// The File Exist question for this way about `source`; false when it was closed unanswered.
bool askFileExist(TCommandWalker& w, Way way, const char* source) {
    w.ShowEntryNow(source);  // the dialog does not name the file: the caption does
    TFileExistDialog* ask = new TFileExistDialog(&WindowOf(w), w, way == Way::Copy ? "DIALOG_6" : "DIALOG_9");
    return TApplication::Instance()->ExecDialog(ask) == IDOK;
}

// The new name typed over `name`; false when the line input was cancelled.
bool askNewName(TCommandWalker& w, Way way, char* name) {
    const bool within = way == Way::MoveWithin;
    return RunLineInput(&WindowOf(w), within ? "File Move" : "File Copy", NewNamePrompt().c_str(), name,
                        dos::PathBufferSize, within ? 2 : 0) == IDOK;
}

// Where the file `source` goes, in `target`, when the target exists: asked
// with the File Exist dialog while confirm is 1, else the answer given with
// Shift; U compares the dates, C asks a new name and checks it again.
Placement placeFile(TCommandWalker& w, Way way, const char* source, char* target) {
    // The text a new name is typed over: the source the first time, then
    // what was typed last.
    char name[dos::PathBufferSize];
    std::strcpy(name, source);
    bool fits = TDirWalker::Join(target, w.destination, source, TargetSize);
    for (;;) {
        if (!fits) return leave(w, source);  // never cut: a cut path names another file
        if (dos::access(target, 0) != 0) return Placement::Free;
        // A directory of the target's name cannot be replaced by a file.
        if (isDirectory(target)) return leave(w, source);
        if (w.confirm == 1 && !askFileExist(w, way, source)) return Placement::Stop;
        if (KeyDown(VK_SHIFT)) w.confirm = 0;
        switch (w.choice) {
        case TFileExistDialog::Update: {
            std::uint16_t sd = 0, st = 0, td = 0, tt = 0;
            if (!dos::fileDateTime(source, sd, st) || !dos::fileDateTime(target, td, tt)) return Placement::Fail;
            if (!newer(sd, st, td, tt)) return Placement::Skip;
        }
            [[fallthrough]];
        case TFileExistDialog::Overwrite:
            // The target is the source itself (its own directory, or the
            // same file under another name): replacing it would lose it.
            return dos::isWithin(target, source) ? Placement::Skip : Placement::Replace;
        case TFileExistDialog::NewName:
            if (!askNewName(w, way, name)) return Placement::Skip;
            fits = TDirWalker::Join(target, w.destination, name, TargetSize);
            continue;
        default:
            // N: a copy answered with Shift, and a move to another drive,
            // stop the walk of this selected name; else the file stays.
            if (way == Way::MoveAcross) return Placement::Stop;
            if (way == Way::Copy && w.choice == TFileExistDialog::Skip && w.confirm == 0) return Placement::Stop;
            return Placement::Skip;
        }
    }
}

// A directory's copy at the destination, made before its contents: made, or
// there already (DOS answers access denied), the walk goes on.
std::int16_t makeTargetDirectory(TCommandWalker& w, const char* source) {
    char target[dos::PathBufferSize];
    if (!TDirWalker::Join(target, w.destination, source, TargetSize)) return resultOf(leave(w, source));
    const int e = dos::mkdir(target);
    return e == dos::Ok || e == dos::AccessDenied ? TDirWalker::GoOn : TDirWalker::Failed;
}

// A directory entry of a move: made before its contents (phase 2), the
// emptied source removed after them (phase 1).
// A move never walks through a linked directory, which would take along
// what the link points to, outside the selection: on the same drive the link
// itself is renamed; on another, the link goes and an empty directory of its
// name is made.
std::int16_t moveDirectory(TCommandWalker& w) {
    if (w.phase == 2) return makeTargetDirectory(w, w.FullPath());
    const char* emptied = w.path[0] ? w.path : w.FullPath();
    // One whose copy could not be made was left whole, with its contents.
    char target[dos::PathBufferSize];
    if (!TDirWalker::Join(target, w.destination, emptied, TargetSize)) return TDirWalker::GoOn;
    if (dos::access(emptied, 0) != 0) return TDirWalker::GoOn;  // a link renamed whole
    return dos::rmdir(emptied) == dos::Ok ? TDirWalker::GoOn : TDirWalker::Failed;
}

// Copies the bytes of `from` into `to`; a large file shows how far it is in
// the caption and can be stopped on the way. `size` is the length the
// search found, a guess: the copy ends where the file's length, asked once
// the bytes read reach it, is what was written. Stopped by Escape, Failed
// on a failed read or write or a source that shrank under the reads.
std::int16_t copyBytes(TCommandWalker& w, dos::HFILE from, dos::HFILE to, const char* source, long size) {
    char* const buffer = w.copyBuffer.data();
    const std::uint32_t bufferSize = w.copyBuffer.size();
    long written = 0;
    int shownPercent = -1;
    for (unsigned reads = 1;; ++reads) {
        const unsigned got = dos::_lread(from, buffer, bufferSize);
        // A failed read is no byte count: the copy fails, the source stays.
        if (got == static_cast<unsigned>(-1) || got > bufferSize) return TDirWalker::Failed;
        if (got != 0 && dos::_lwrite(to, buffer, got) != got) return TDirWalker::Failed;
        written += static_cast<long>(got);
        if (got == 0 || written >= size) {
            // Every write was whole, so the copy holds what was read; a
            // source that changed size meanwhile (a file still being
            // written) is read on, or is no whole copy when it shrank.
            const long now = dos::filelength(from);
            if (now == written) return TDirWalker::GoOn;
            if (now < written || got == 0) return TDirWalker::Failed;
            size = now;
        }
        if (reads % ProgressReads != 0) continue;
        if (KeyDown(VK_ESCAPE)) return TDirWalker::Stopped;
        const int percent = size > 0 ? static_cast<int>(written * 100.0 / static_cast<double>(size)) : 100;
        if (percent != shownPercent) {
            char caption[dos::PathBufferSize + 16];
            std::snprintf(caption, sizeof caption, "%s %d%%", source, percent < 100 ? percent : 99);
            w.window.ShowCaption(caption);
            shownPercent = percent;
        }
    }
}

// The open source written to the pending target `to`, created with the
// attributes `attr` its directory search found (a read-only one stays
// writable through its handle), which saves setting them by name
// afterwards. The pending file takes the target's name only when whole, so
// that a failure, Escape or a killed program never leaves part of a file
// there and a target being replaced stays until its replacement is complete.
std::int16_t writeCopy(TCommandWalker& w, dos::FileHandle& from, dos::FileHandle& to, unsigned attr,
                       const char* source, const char* target, bool replacing, bool* copied) {
    const auto size = static_cast<long>(w.entry.size);
    if (const std::int16_t r = copyBytes(w, from.get(), to.get(), source, size)) return r;
    std::uint16_t date = 0, time = 0;
    dos::getftime(from.get(), &date, &time);
    dos::setftime(to.get(), date, time);
    from.reset();
    // The attributes of a target being replaced are cleared only once its
    // replacement is whole.
    if (replacing) dos::setfileattr(target, dos::Archive);
    if (dos::commitFile(to.release()) != dos::Ok) return TDirWalker::Failed;
    // Creation always adds archive: a source without it is matched by name.
    if (!(attr & dos::Archive)) dos::setfileattr(target, attr);
    if (copied) *copied = true;
    return TDirWalker::GoOn;
}

void transfer(TFileWindow& window, const char* destination, TCommandWalker::CopyMode mode) {
    TCommandWalker walker(window, 0);
    if (!walker.SetDestination(destination)) return;
    if (!walker.AllocCopyBuffer(CopyBufferSize)) return;
    TDirWalker::Hook hook = TDirWalker::HookOf(&TCommandWalker::CopyEntry);
    std::uint16_t directoryFlags = TDirWalker::PreOrder;
    if (mode == TCommandWalker::MoveFiles) {
        directoryFlags = TDirWalker::PreOrder | TDirWalker::PostOrder;
        walker.trackLinks = true;
        const bool otherDrive = destination[0] && destination[1] == ':' &&
                                (static_cast<unsigned char>(destination[0]) & ~0x20u) - 64 !=
                                    static_cast<unsigned>(window.drive);
        hook = TDirWalker::HookOf(otherDrive ? &TCommandWalker::MoveByCopy : &TCommandWalker::MoveByRename);
    }
    window.ResetSelection();
    walker.ResetAnswers(1);
    {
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
    }
    walker.FreeCopyBuffer();
    window.Refresh(FALSE);
    ReportLeft(walker, mode == TCommandWalker::MoveFiles ? "Move File" : "Copy File");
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

void CopySelectionTo(TFileWindow& window, const char* path) { transfer(window, path, TCommandWalker::CopyFiles); }
void MoveSelectionTo(TFileWindow& window, const char* path) { transfer(window, path, TCommandWalker::MoveFiles); }

void CopyCommand(TFileWindow& window) {
    char destination[dos::PathBufferSize];
    if (AskCopyDestination(window, destination)) CopySelectionTo(window, destination);
}

void MoveCommand(TFileWindow& window) {
    char destination[dos::PathBufferSize];
    if (AskMoveDestination(window, destination)) MoveSelectionTo(window, destination);
}

// ---- the copy buffer --------------------------------------------------------

void* TCommandWalker::AllocCopyBuffer(std::uint32_t size) {
    copyBuffer = memory::LockedBlock::Allocate(size, CopyBufferFloor);
    return copyBuffer.data();
}

void TCommandWalker::FreeCopyBuffer() { copyBuffer.reset(); }

// ---- hooks ------------------------------------------------------------------

std::int16_t TCommandWalker::CopyEntry() { return CopyEntry(CopyFiles, nullptr); }

std::int16_t TCommandWalker::CopyEntry(CopyMode mode, bool* copied) {
    if (copied) *copied = false;
    if (KeyDown(VK_ESCAPE)) return Stopped;
    char source[dos::PathBufferSize];
    std::strcpy(source, FullPath());
    if (entry.attrib & dos::Directory) return makeTargetDirectory(*this, source);
    ShowEntry(source);
    dos::FileHandle from(dos::_lopen(source, dos::OF_READ));
    if (!from) {
        MessageBox(GetFocus(), source, "Debug Box", MB_OK);
        return Failed;
    }
    const unsigned attr = entry.attrib & (dos::ReadOnly | dos::Hidden | dos::System | dos::Archive);
    const int created = static_cast<int>(attr & (dos::ReadOnly | dos::Hidden | dos::System));
    char target[dos::PathBufferSize];
    if (!Join(target, destination, source, TargetSize)) return resultOf(leave(*this, source));
    // Mostly nothing is there: the creation itself finds out, and only a
    // name taken leads to the File Exist question. A file that one read
    // takes whole is made under its name at once.
    const bool small = entry.size <= copyBuffer.size();
    dos::FileHandle to(dos::_lcreatNewPending(target, created, small));
    bool replacing = false;
    if (!to) {
        if (dos::lastError() != dos::FileExists) return GoOn;  // a target that cannot be made: the file is skipped
        const Placement p = placeFile(*this, mode == MoveFiles ? Way::MoveAcross : Way::Copy, source, target);
        if (p != Placement::Free && p != Placement::Replace) return resultOf(p);
        replacing = p == Placement::Replace;
        to.reset(dos::_lcreatPending(target, created));
        if (!to) return GoOn;
    }
    return writeCopy(*this, from, to, attr, source, target, replacing, copied);
}

std::int16_t TCommandWalker::MoveByCopy() {
    if (KeyDown(VK_ESCAPE)) return Stopped;
    char source[dos::PathBufferSize];
    std::strcpy(source, FullPath());
    ShowEntry(source);
    if (entry.attrib & dos::Directory) {
        // Inside a linked directory everything is the link's target: its
        // directories are made at the destination but never removed. The
        // link itself goes after its contents (rmdir removes a link).
        if (belowLink && phase == 1) return GoOn;
        return moveDirectory(*this);
    }
    bool copied = false;
    if (CopyEntry(MoveFiles, &copied) != GoOn) return Stopped;
    // Only a copy written whole with the source's size lets the source go,
    // and never a file of a link's target.
    if (copied && !belowLink) {
        dos::setfileattr(source, dos::Archive);
        dos::unlink(source);
    }
    return GoOn;
}

std::int16_t TCommandWalker::MoveByRename() {
    // Renaming would take the files out of the link's target.
    if (belowLink) return MoveByCopy();
    if (KeyDown(VK_ESCAPE)) return Stopped;
    char source[dos::PathBufferSize];
    std::strcpy(source, FullPath());
    ShowEntry(source);
    if (entry.attrib & dos::Directory) return moveDirectory(*this);
    char target[dos::PathBufferSize];
    const Placement p = placeFile(*this, Way::MoveWithin, source, target);
    if (p != Placement::Free && p != Placement::Replace) return resultOf(p);
    // The target's attributes stay: a read-only target is not deleted, and
    // the rename then fails.
    if (p == Placement::Replace) dos::unlink(target);
    return dos::rename(source, target) == dos::Ok ? GoOn : Failed;
}
