#pragma once
// The directory tree of the current drive in a list box, one indented line per
// directory, and the dialog through which the user picks one of them.
//
// The list box's strings are the only form of the tree: a line's depth is
// its leading spaces / 2, its parent the nearest shallower line above it, and
// its full path is rebuilt from those ancestors on demand.
#include <cstdint>
#include <set>
#include <utility>

#include "dialogs/centered_dialog.h"
#include "listing/dir_walker.h"
#include "listing/path_helpers.h"

class TTreeDialog : public TCenteredDialog {
public:
    static constexpr int LineSize = 160;  // 2 x depth spaces and a name
    // The most lines the list takes, as many as a list box's 16-bit index
    // reaches: a walk of a whole system ends there, in bounded memory.
    static constexpr int MaxLines = 32767;

    // result: the caller's buffer of a DOS path (a file window's workText)
    // that receives the chosen path on OK, a first byte 0 on Cancel and 1
    // on Log Disk.
    TTreeDialog(TWindowsObject* parent, const TResId& resource, char* result);

    DECLARE_RESPONSE_TABLE(TTreeDialog);
    void WMInitDialog(TMessage& msg);
    void Ok(TMessage& msg) override;
    void Cancel(TMessage& msg) override;
    void ListNotify(TMessage& msg);
    void LogDisk(TMessage& msg);
    void Read(TMessage& msg);
    void Write(TMessage& msg);

    // Appends 2 x depth spaces and the name at the end of the list; a line
    // that would not fit LineSize - 1 characters is refused (false).
    bool AddTreeLine(const char* name, int depth);
    // Clears the list, adds the current drive's root line and walks the drive.
    void ScanTree();
    // Fills the empty list from the drive's tree file, or by a walk when
    // there is no usable file.
    void LoadTree();
    // Writes the whole list to the drive's tree file; when it cannot be
    // written, the drive keeps the list in memory for the rest of the run.
    void SaveTree();
    // A walk that has read `directories` directories and is in `path`:
    // a walk that takes long shows the dialog with its progress in the caption.
    void ShowScanProgress(int directories, const char* path);
    // Rewrites buffer (JoinedPathSize bytes, holding line i's name without its
    // spaces) into line i's full path; null (buffer "") when it would not fit.
    const char* LinePath(int i, int depth, char* buffer);
    // The full path of the selected line (the root line when none is
    // selected) in the work buffer; null when it would not fit.
    const char* SelectedPath();

    TListBox* list;
    char work[JoinedPathSize] = {};
    char* result;

private:
    // The list, kept for the drive of that letter for the rest of the run.
    void KeepTree(char drive);
    // "%c:\" of the current drive in the work buffer, added as the root line.
    void AddRootLine();
    // The walk of the whole drive below the root line.
    void WalkDrive();
};

// Number of leading spaces / 2.
int LineDepth(const char* text);

// The walker that fills a tree dialog's list; its hook is AddDirectoryLine,
// which stops the walk on Escape and when the list is full.
class TTreeCollector : public TDirWalker {
public:
    explicit TTreeCollector(TTreeDialog& dialog);
    ~TTreeCollector() override = default;

    std::int16_t AddDirectoryLine();
    // The walk starts in path: it counts as entered.
    void EnterStart();

    TTreeDialog& dialog;

protected:
    // Each host directory is entered once, however many links lead to it, so
    // a link into a loop ends there; a pseudo file system is never entered.
    // Such a directory keeps its line, without the lines below it.
    bool MayEnter() override;

private:
    std::set<std::pair<std::uint64_t, std::uint64_t>> entered_;
    int directories_ = 0;
};

// "%c:\vesmor.dir" of the current drive.
void TreeFileName(char name[16]);
