#pragma once
// TViewerWindow: the built-in text viewer, an MDI child that folds a text
// file of any size into lines no wider than the page width and pages through
// it with the keyboard and the mouse wheel. The global block holds the folded
// lines of one stretch of the file around the view; paging past it folds the
// next stretch, so memory stays at the block, a read buffer and one offset
// per folded line whatever the file's size. The file stays open while the
// window lives, so a file that grows is read to its new end. A
// TTempViewerWindow shows a temporary copy and deletes it as soon as it has
// been loaded: its open handle keeps the text until the window closes, and
// nothing is left behind.
#include <cstdint>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/file_handle.h"

#include "platform/memory/global_memory.h"
#include "platform/owl/owl.h"

class TTextSource;

class TViewerWindow : public TWindow {
public:
    static constexpr std::uint32_t BlockSize = 0xF800;  // the text block handed over by the creator
    // The widest page: a page of lines must fit the block many times over.
    static constexpr std::int16_t MaxPagerWidth = 1024;

    // The block is the creator's 0xF800-byte moveable block; the window owns
    // it from here on. The path is also the caption.
    TViewerWindow(TWindowsObject* parent, const char* path, HGLOBAL textBlock);
    ~TViewerWindow() override;

    DECLARE_RESPONSE_TABLE(TViewerWindow);
    const char* GetClassName() override { return "ZTVIEW"; }
    void GetWindowClass(WNDCLASS& wc) override;

    // ---- state ----
    HGLOBAL textBlock = nullptr;
    char* text = nullptr;            // textBlock locked, while loading and painting
    char* textLimit = nullptr;       // painting: text + textLength
    std::uint32_t textLength = 0;    // offset of the terminator that ends the stored text
    std::uint32_t topPos = 0;        // offset of the first character of the top line
    std::uint32_t topIndex = 0;      // the top line's place among the stored lines
    // Number of the top line, 1 = first; 0 when the lines above it have not
    // been counted (after a jump to the end of a long file).
    std::int32_t topLine = 1;
    // Lines of the whole file, once they have all been counted; else 0.
    std::uint32_t lineCount = 0;
    // The stored stretch of the file: where its first line begins in the
    // file, where each of its lines begins (from blockStart), the number of
    // its first line (0 when not counted) and whether it reaches the end of
    // the file, which then had fileSize bytes.
    std::uint64_t blockStart = 0;
    std::vector<std::uint32_t> lineStarts;
    std::int32_t blockFirstLine = 1;
    bool blockAtEnd = false;
    std::uint64_t fileSize = 0;
    dos::FileHandle file;
    bool converting = false;         // UTF-8 text shown in Shift JIS
    std::int16_t tabWidth = 4;
    std::int16_t pagerWidth = 80;
    std::int16_t hScroll = 0;
    std::int16_t rows = 0;
    bool failed = false;
    char path[dos::PathBufferSize] = {};

    // ---- virtual operations ----
    // Opens the file and folds its beginning into textBlock; the text
    // length, or -1.
    virtual std::int32_t LoadText();
    virtual void AfterLoad() {}

    void Paint(HDC dc, bool erase, const RECT& rcPaint) override;

    // ---- operations on the stored text (the block locked) ----
    // Expands the line at position into buffer (capacity bytes, NUL
    // included), each tab as tabWidth spaces; true when the text ends with
    // this line.
    bool FormatLine(std::uint32_t position, char* buffer, std::size_t capacity) const;
    // Moves topPos n lines on; past the end it rests on textLength - 1.
    void LinesForward(std::int32_t n);
    // Moves topPos to the start of the line n lines above; returns how many
    // lines it moved (fewer at the start of the text).
    std::int32_t LinesBack(std::int32_t n);

    // ---- paging through the file ----
    // The last rows lines of the file in view, topLine naming the line at the top.
    void LastPage();
    void FirstPage();
    // Whether the line n lines below the top one exists (reading on, also
    // past the end the file had when it was last read).
    bool LineBelow(std::int32_t n);
    // The top line n lines on (the line must exist), or back (as far as the
    // file goes); the lines moved back.
    void TopDown(std::int32_t n);
    std::int32_t TopUp(std::int32_t n);
    // Where in the file the top line begins.
    std::uint64_t TopOffset() const { return lineStarts.empty() ? blockStart : blockStart + lineStarts[topIndex]; }

    // ---- responses ----
    void WMCreate(TMessage& msg);
    void WMSize(TMessage& msg);
    void WMKeyDown(TMessage& msg);
    // Activation repaints, and the paint shows the position in the status line.
    void WMMDIActivate(TMessage& msg);
    void WMMouseWheel(TMessage& msg);

private:
    // The line at the top and how far the file is read, in the frame's
    // status line, when this viewer is the active window.
    void ShowPosition(bool endInView);

    // textBlock locked into text for one scan of the stored text (the keys,
    // painting), let go when the scan ends.
    class TextLock;
    // Folds the file from `from`, the start of a line (number fromLine, or
    // 0), into the block, keeping the line that holds offset `target` (number
    // targetLine, or 0) with at most half a block of lines before it. False
    // when no read buffer could be had.
    bool Fold(std::uint64_t from, std::int32_t fromLine, std::uint64_t target, std::int32_t targetLine);
    // One folding's progress through the block.
    struct Folding;
    // A full block makes room for the next line: false when the folding is
    // done (the target line lies within the first half, or there is nothing
    // to drop); else the oldest lines go.
    bool MakeRoom(Folding& f);
    // Folds the next line of the source into the block; true when the file
    // ended with it.
    bool FoldLine(TTextSource& source, Folding& f) const;
    // The folded stretch's length, line numbers and top line.
    void FinishFold(const Folding& f, std::int32_t targetLine);
    // Folds anew from the top line, which becomes the block's first.
    bool RefoldFromTop();
    // The start of a line at or before `offset`: just after a line end,
    // looked for within a few blocks back.
    std::uint64_t LineStartBefore(std::uint64_t offset);
    // After a move or a resize: the whole page within the block.
    void KeepPageInBlock();
    std::uint64_t CurrentFileSize() const;
};

class TTempViewerWindow : public TViewerWindow {
public:
    TTempViewerWindow(TWindowsObject* parent, const char* path, HGLOBAL textBlock, const char* caption);
    // A copy that could not be shown is not left behind either.
    ~TTempViewerWindow() override;

    const char* GetClassName() override { return "ZTLHAVIEW"; }
    // The file's name has served its purpose once it is loaded: the open
    // handle reads it on until the window closes.
    void AfterLoad() override;
};
