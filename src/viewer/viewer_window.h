#pragma once
// TViewerWindow: the built-in text viewer, an MDI child that loads one text
// file into a global block, folds it into lines no wider than the page
// width, and pages through it with the keyboard. TTempViewerWindow shows a
// temporary copy and deletes it as soon as it has been loaded.
#include <cstdint>

#include "platform/memory/global_memory.h"
#include "platform/owl/owl.h"

class TViewerWindow : public TWindow {
public:
    static constexpr std::uint32_t BlockSize = 0xF800;  // the text block handed over by the creator
    static constexpr std::uint32_t LimitOffset = 0xF7FE;  // last offset that may receive a character
    static constexpr int PathSize = 81;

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
    char* textLimit = nullptr;       // loading: text + LimitOffset; painting: text + textLength
    std::uint32_t textLength = 0;    // offset of the terminator that ends the stored text
    std::uint32_t topPos = 0;        // offset of the first character of the top line
    std::int32_t topLine = 1;        // number of the top line, 1 = first
    std::uint32_t lineCount = 0;
    std::int16_t tabWidth = 4;
    std::int16_t pagerWidth = 80;
    std::int16_t hScroll = 0;
    std::int16_t rows = 0;
    bool failed = false;
    char path[PathSize] = {};

    // ---- virtual operations ----
    // Reads the file into textBlock; the text length, or -1.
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
    // The last rows lines in view, topLine naming the line at the top.
    void LastPage();

    // ---- responses ----
    void WMCreate(TMessage& msg);
    void WMSize(TMessage& msg);
    void WMKeyDown(TMessage& msg);

private:
    // Locks textBlock into text for the keys' scans.
    bool LockText();
    void UnlockText();
};

class TTempViewerWindow : public TViewerWindow {
public:
    TTempViewerWindow(TWindowsObject* parent, const char* path, HGLOBAL textBlock, const char* caption);

    const char* GetClassName() override { return "ZTLHAVIEW"; }
    // The file has served its purpose once it is loaded.
    void AfterLoad() override;
};
