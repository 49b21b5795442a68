#pragma once
// The directory tree of the current drive in a list box, one indented line per
// directory, and the dialog through which the user picks one of them.
//
// The list box's strings are the only form of the tree: a line's depth is
// its leading spaces / 2, its parent the nearest shallower line above it, and
// its full path is rebuilt from those ancestors on demand.
#include <cstdint>

#include "dialogs/centered_dialog.h"
#include "listing/dir_walker.h"

class TTreeDialog : public TCenteredDialog {
public:
    static constexpr int WorkSize = 82;   // a path of 81 characters and its NUL
    static constexpr int LineSize = 160;  // 2 x depth spaces and a name
    static constexpr int ResultSize = 81; // the caller's buffer (a file window's workText)

    // result: the caller's 81-byte buffer that receives the chosen path on
    // OK, a first byte 0 on Cancel and 1 on Log Disk.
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
    // Writes the whole list to the drive's tree file.
    void SaveTree();
    // Rewrites buffer (WorkSize bytes, holding line i's name without its
    // spaces) into line i's full path; null (buffer "") when it would not fit.
    const char* LinePath(int i, int depth, char* buffer);
    // The full path of the selected line (the root line when none is
    // selected) in the work buffer; null when it would not fit.
    const char* SelectedPath();

    TListBox* list;
    char work[WorkSize] = {};
    char* result;

private:
    // "%c:\" of the current drive in the work buffer, added as the root line.
    void AddRootLine();
    // The walk of the whole drive below the root line.
    void WalkDrive();
};

// Number of leading spaces / 2.
int LineDepth(const char* text);

// The walker that fills a tree dialog's list; its hook is AddDirectoryLine.
class TTreeCollector : public TDirWalker {
public:
    explicit TTreeCollector(TTreeDialog& dialog);
    ~TTreeCollector() override = default;

    std::int16_t AddDirectoryLine();

    TTreeDialog& dialog;
};

// "%c:\vesmor.dir" of the current drive.
void TreeFileName(char name[16]);
