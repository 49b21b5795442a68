#pragma once
// TFileWindow: the MDI child that lists one directory of one drive in
// columns, with a cursor bar, marks and colours by attribute, scrolling
// sideways by whole columns. The active file window owns the process's
// current drive and directory.
//
// The window knows its listing, its cursor and its marks, and nothing of
// the commands: those come from the table of commands registered for its
// window class (listing/file_commands.h), which its keys, the menu and
// drag and drop reach.
#include <cstdint>
#include <string>

#include "listing/file_commands.h"
#include "listing/file_window_walker.h"
#include "listing/fname_array.h"
#include "listing/walker_window.h"
#include "platform/owl/owl.h"

// Brushes and cursors shared by every file window, made by the entry
// function (MakeSharedDrawingResources) and valid for the whole run.
extern HBRUSH DirectoryBrush;  // cyan, attribute 0x10
extern HBRUSH ArchiveBrush;    // yellow, 0x20
extern HBRUSH ReadOnlyBrush;   // green, 0x01
extern HBRUSH HiddenBrush;     // blue, 0x02
extern HBRUSH SystemBrush;     // magenta, 0x04
extern HCURSOR ArrowCursor;
extern HCURSOR DragCursor;
void MakeSharedDrawingResources();
void DeleteSharedDrawingResources();

class TFileWindow : public TWindow, public TWalkerWindow {
public:
    TFileWindow(TWindowsObject* parent, const char* title);
    ~TFileWindow() override;

    DECLARE_RESPONSE_TABLE(TFileWindow);
    const char* GetClassName() override { return "ZTWIN"; }
    void GetWindowClass(WNDCLASS& wc) override;

    // ---- state ----
    std::int16_t rows = 1;         // lines per column
    // Entries found by the last rescan. 32 bits: a directory may hold more
    // than 32767 entries, and the cursor and column arithmetic must not wrap.
    std::int32_t count = 0;
    bool needRescan = true;        // the next paint rescans first
    std::int16_t drive = 0;        // 1 = A:
    char curDir[dos::PathBufferSize] = {};  // the listed directory, also the caption
    std::int32_t cursor = 0;       // index of the entry under the cursor bar
    std::int32_t returned = 0;     // selection enumeration: names handed out
    std::int32_t scanPosition = 0; // selection enumeration: where to go on, -1 = done
    std::int16_t colWidth = 24;    // characters per column
    std::int16_t displayMode = 1;  // 1 name and size; otherwise with the date (2 draws it)
    std::int16_t columns = 0;      // visible columns: 0 until the first Layout, then fixed
    bool dragging = false;
    char workText[dos::PathBufferSize] = {};  // face name, tree result, archive command lines
    TFnameArray entries;
    TFileWindowWalker walker;      // ".", "*.*", attribute mask dos::AllEntries

    // ---- virtual operations (the archive window replaces them) ----
    // Re-reads the listing into entries (directory order) and sets count.
    virtual void Rescan();
    // The frame's status line for the entry at an index (UTF-8): the host
    // entry behind the 8.3 name, described in full.
    virtual std::string StatusText(std::int32_t index);

    // ---- operations ----
    // rows from the client height; columns only the first time.
    void Layout();
    // Caption, rescan, sort, cursor clamp, scroll to the cursor's page,
    // invalidate (erasing when asked).
    void Refresh(BOOL erase);
    // 0, or -1 when the directory cannot be made current (nothing changes).
    int ChangeDir(const char* path);
    // As ChangeDir, reading the listing at once and putting the cursor on
    // the entry called name.
    int ChangeDirLocate(const char* path, const char* name);
    // Enter on a directory entry: "." and ".." keep the cursor on the
    // directory left; a directory too deep for DOS to name is said so.
    void EnterDirectory(const TFname& entry);
    // curDir = the current directory.
    void TakeCurrentDirectory();
    // Paints the cell of one index into a device context that holds the display font.
    void DrawLine(std::int32_t index, HDC dc);
    // The marked entries, or the entry under the cursor when none is marked.
    void ResetSelection();
    char* NextSelected(char* name);
    // Output mode or settings changed: cursor to 0, column width, units,
    // repaint from column 0.
    void Relayout();

    // The page of columns that holds an index: its first column.
    std::int32_t PageColumnOf(std::int32_t index) const;
    // The scroller position: the first visible column.
    std::int32_t FirstColumn() const;
    // The index of the entry at a point of the client area, -1 for none.
    std::int32_t HitTest(int x, int y) const;

    // ---- responses ----
    void WMCreate(TMessage& msg);
    void WMSize(TMessage& msg);
    void WMMDIActivate(TMessage& msg);
    void WMPaint(TMessage& msg);
    void WMKeyDown(TMessage& msg);
    void WMTimer(TMessage& msg);
    // The directory changed on disk (file_window_live.cpp).
    void WMDirChanged(TMessage& msg);
    // The mouse (file_window_mouse.cpp).
    void WMLButtonDown(TMessage& msg);
    void WMLButtonDblClk(TMessage& msg);
    void WMRButtonDown(TMessage& msg);
    void WMMouseMove(TMessage& msg);
    void WMLButtonUp(TMessage& msg);
    void WMRButtonUp(TMessage& msg);

    // ---- commands ----
    // This window's commands: those registered for its window class.
    const TFileWindowCommands& Commands() { return FileCommandsOf(GetClassName()); }
    // The menu's commands, from the command table.
    bool AnswerCommand(UINT id, bool run) override;

    // ---- TWalkerWindow ----
    TFnameArray& ListingEntries() override { return entries; }
    void ShowCaption(const char* text) override;

protected:
    // A key handled, then the cells at the former and the new cursor
    // position drawn again.
    void HandleKey(int vk, bool shift, bool ctrl);
    // The cursor and marking keys, then the command table
    // (file_window_keys.cpp); clears redraw when the old cursor line must
    // not be drawn again.
    void DispatchKey(int vk, bool shift, bool ctrl, bool& redraw);

private:
    void ScrollBack();
    bool ScrollOn();
    // Makes curDir current again on activation; a directory that has
    // vanished gives way to its nearest existing parent.
    void EnterCurrentDirectory();
    // The scroller's range: the total number of columns.
    void UpdateRange();
    // Shows the entry under the cursor in the frame's status line, when
    // this window is the active one and that entry or the listing changed:
    // soon, on a timer, so that a burst of keys costs one update.
    void ShowStatus();
    bool IsActiveChild();
    // Re-reads the listing as Refresh does, the cursor and the marks kept
    // on the same names and the view where it was while the cursor is in it.
    void ReadAgainKeepingNames();
    void UpdateStatus();
    std::uint32_t listingGeneration_ = 0;  // counts re-reads
    struct { std::int32_t cursor = -1; std::uint32_t generation = 0; } statusShown_;
    bool statusPending_ = false;
    // The sibling MDI child under the point of a mouse message, or null.
    HWND DropTarget(const TMessage& msg);
};
