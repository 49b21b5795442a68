#include "viewer/viewer_window.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "app/display_font.h"
#include "app/settings.h"
#include "platform/dos/dos.h"
#include "platform/text/sjis.h"
#include "viewer/text_source.h"
#include "viewer/viewer_icon.h"

namespace {

constexpr std::uint32_t ReadFloor = 2048;

bool isTrailByte(int c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

}  // namespace

DEFINE_RESPONSE_TABLE(TViewerWindow, TWindow)
    EV_MESSAGE(WM_CREATE, WMCreate),
    EV_MESSAGE(WM_SIZE, WMSize),
    EV_MESSAGE(WM_KEYDOWN, WMKeyDown),
END_RESPONSE_TABLE;

TViewerWindow::TViewerWindow(TWindowsObject* parent, const char* path, HGLOBAL textBlock)
    : TWindow(parent, path), textBlock(textBlock) {
    tabWidth = Settings.tabWidth;
    pagerWidth = Settings.pagerWidth;
    // The settings accept 0 and less: a page without width would fold the
    // text into empty lines without end, and a negative tab would shrink
    // the line buffer below its line.
    if (pagerWidth < 1) pagerWidth = 1;
    if (tabWidth < 0) tabWidth = 0;
    topLine = 1;
    topPos = 0;
    hScroll = 0;
    failed = false;
    // A path cut to fit would name another file.
    if (!path || std::strlen(path) >= sizeof this->path) {
        failed = true;
        return;
    }
    std::strcpy(this->path, path);
    text = textBlock ? static_cast<char*>(GlobalLock(textBlock)) : nullptr;
    // The loader writes up to one byte past LimitOffset: a smaller block
    // than the agreed one would be overrun.
    if (!text || GlobalSize(textBlock) < BlockSize) {
        failed = true;
        textLimit = nullptr;
        return;
    }
    textLimit = text + LimitOffset;
}

TViewerWindow::~TViewerWindow() {
    if (textBlock) GlobalFree(textBlock);
}

void TViewerWindow::GetWindowClass(WNDCLASS& wc) {
    TWindow::GetWindowClass(wc);
    RegisterViewerIcon();
    wc.hIcon = LoadIcon(GetApplication() ? GetApplication()->hInstance : nullptr, "ICON_2");
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOWTEXT + 1));
}

// ---- loading ----------------------------------------------------------------

std::int32_t TViewerWindow::LoadText() {
    if (!text) return -1;
    std::uint32_t size = BlockSize;
    HGLOBAL readBlock = GlobalAlloc(GMEM_MOVEABLE, size);
    while (!readBlock && size > ReadFloor) {
        size = size / 2 > ReadFloor ? size / 2 : ReadFloor;
        readBlock = GlobalAlloc(GMEM_MOVEABLE, size);
    }
    if (!readBlock) return -1;
    char* buffer = static_cast<char*>(GlobalLock(readBlock));
    if (!buffer) {
        GlobalFree(readBlock);
        return -1;
    }
    const dos::HFILE file = dos::_lopen(path, dos::OF_READ);
    if (file == dos::HFILE_ERROR) {
        GlobalUnlock(readBlock);
        GlobalFree(readBlock);
        return -1;
    }
    auto finish = [&](std::uint32_t length) {
        dos::_lclose(file);
        GlobalUnlock(readBlock);
        GlobalFree(readBlock);
        return static_cast<std::int32_t>(length);
    };

    TTextSource source(file, buffer, size);
    source.DecideEncoding();
    lineCount = 0;
    std::uint32_t out = 0;
    // Every write stays within the block: a character stored at
    // LimitOffset fills the text (its NUL goes to LimitOffset + 1), and a
    // line's terminator stored there ends it.
    // The line feed of a CR LF pair is dropped; a line feed alone (the line
    // end of Linux text and of captured command output) ends its line too.
    bool afterCarriageReturn = false;
    for (;;) {
        int column = 0;
        while (column < pagerWidth) {
            if (source.Peek() == '\n') {
                source.Next();
                if (!afterCarriageReturn) break;
                afterCarriageReturn = false;
                continue;
            }
            afterCarriageReturn = false;
            const int c = source.Peek();
            if (c < 0) {
                ++lineCount;
                text[out] = '\0';
                return finish(out);
            }
            // A double-byte character stays whole: one that would take the
            // line's last column begins the next line.
            const bool lead = sjis::isLeadByte(static_cast<unsigned char>(c));
            if (lead && column > 0 && column + 2 > pagerWidth) break;
            source.Next();
            // A NUL byte of the file is the end of a line to every scan of
            // the stored text, so it ends its line here too.
            if (c == '\0') break;
            text[out] = static_cast<char>(c);
            if (out == LimitOffset) {
                ++lineCount;
                text[out + 1] = '\0';
                return finish(LimitOffset);
            }
            ++out;
            if (c == '\r') {
                afterCarriageReturn = true;
                break;
            }
            if (lead && isTrailByte(source.Peek())) {
                text[out] = static_cast<char>(source.Next());
                if (out == LimitOffset) {
                    ++lineCount;
                    text[out + 1] = '\0';
                    return finish(LimitOffset);
                }
                ++out;
                ++column;
            }
            if (c == '\t') {
                column += tabWidth - 1;
                if (column >= pagerWidth) break;
            }
            ++column;
        }
        ++lineCount;
        text[out] = '\0';
        if (out == LimitOffset) return finish(LimitOffset);
        ++out;
    }
}

void TViewerWindow::WMCreate(TMessage& msg) {
    const std::int32_t n = LoadText();
    if (n < 0) {
        failed = true;
        return;
    }
    textLength = static_cast<std::uint32_t>(n);
    // The block shrinks to the text (the host never moves blocks, so the
    // shrinking is a copy into a block of the text's size).
    GlobalUnlock(textBlock);
    HGLOBAL shrunk = GlobalAlloc(GMEM_MOVEABLE, textLength + 1);
    char* target = shrunk ? static_cast<char*>(GlobalLock(shrunk)) : nullptr;
    if (!target) {
        if (shrunk) GlobalFree(shrunk);
        failed = true;
        return;
    }
    std::memcpy(target, text, textLength + 1);
    GlobalUnlock(shrunk);
    GlobalFree(textBlock);
    textBlock = shrunk;
    text = nullptr;
    textLimit = nullptr;
    TWindow::WMCreate(msg);
    AfterLoad();
    RECT rc;
    GetClientRect(this, &rc);
    SendMessage(this, WM_SIZE, 0, MAKELONG(static_cast<WORD>(rc.right - rc.left), static_cast<WORD>(rc.bottom - rc.top)));
}

void TViewerWindow::WMSize(TMessage& msg) {
    TWindow::WMSize(msg);
    RECT rc;
    GetClientRect(this, &rc);
    rows = static_cast<std::int16_t>(lineHeight > 0 ? (rc.bottom - rc.top) / lineHeight : 0);
}

// ---- the stored text --------------------------------------------------------

bool TViewerWindow::LockText() {
    if (failed || !textBlock) return false;
    text = static_cast<char*>(GlobalLock(textBlock));
    if (!text) return false;
    textLimit = text + textLength;
    return true;
}

void TViewerWindow::UnlockText() {
    if (text) GlobalUnlock(textBlock);
    text = nullptr;
}

bool TViewerWindow::FormatLine(std::uint32_t position, char* buffer, std::size_t capacity) const {
    std::size_t k = 0;
    // A cut text has no terminator after its last character.
    for (std::uint32_t p = position;; ++p) {
        if (p > textLength) {
            buffer[k] = '\0';
            return true;
        }
        const char c = text[p];
        if (c == '\0') {
            buffer[k] = '\0';
            return p == textLength;
        }
        if (c == '\t') {
            for (int i = 0; i < tabWidth && k + 1 < capacity; ++i) buffer[k++] = ' ';
        } else if (k + 1 < capacity) {
            buffer[k++] = c;
        }
    }
}

void TViewerWindow::LinesForward(std::int32_t n) {
    for (std::int32_t i = 0; i < n && topPos <= textLength; ++i) {
        while (topPos < textLength && text[topPos] != '\0') ++topPos;
        ++topPos;
    }
    if (topPos > textLength) topPos = textLength > 0 ? textLength - 1 : 0;
}

// Counted from the line's own start, so that an empty line (whose
// terminator is where it starts) is left like any other.
std::int32_t TViewerWindow::LinesBack(std::int32_t n) {
    std::int32_t moved = 0;
    while (moved < n && topPos > 0) {
        std::uint32_t p = topPos - 1;  // the terminator of the line above
        while (p > 0 && text[p - 1] != '\0') --p;
        topPos = p;
        ++moved;
    }
    return moved;
}

void TViewerWindow::LastPage() {
    if (!LockText()) return;
    // The start of the last line, then back until the page is full, so that
    // topLine numbers the line that is at the top.
    std::uint32_t p = textLength;
    while (p > 0 && text[p - 1] != '\0') --p;
    topPos = p;
    const std::int32_t moved = rows > 1 ? LinesBack(rows - 1) : 0;
    topLine = static_cast<std::int32_t>(lineCount) - moved;
    if (topLine < 1) topLine = 1;
    UnlockText();
    InvalidateRect(this, nullptr, TRUE);
}

// ---- painting and keys ----------------------------------------------------------

void TViewerWindow::Paint(HDC dc, bool, const RECT&) {
    if (failed) {
        SendMessage(this, WM_CLOSE);
        return;
    }
    if (displayFont) SelectObject(dc, displayFont);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    SelectObject(dc, black);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, OPAQUE);

    const std::size_t capacity = static_cast<std::size_t>(pagerWidth) + tabWidth + 2;
    char* line = new (std::nothrow) char[capacity];
    if (!line) return;
    if (!LockText()) {
        delete[] line;
        return;
    }
    RECT client;
    GetClientRect(this, &client);
    const std::uint32_t saved = topPos;
    for (int r = 0; r < rows + 1; ++r) {
        const bool ended = FormatLine(topPos, line, capacity);
        LinesForward(1);
        // The whole row, so that nothing of a longer line drawn before a
        // sideways step stays behind.
        const int right = (pagerWidth - hScroll + 1) * charWidth;
        const RECT row{0, r * lineHeight, right > client.right ? right : client.right, (r + 1) * lineHeight};
        FillRect(dc, &row, black);
        const int length = static_cast<int>(std::strlen(line));
        if (length >= hScroll) {
            // A double-byte character cut by the sideways scroll shows as a
            // blank rather than as its second byte.
            std::size_t i = 0;
            while (i < static_cast<std::size_t>(hScroll)) i += sjis::charLength(line, i);
            if (i > static_cast<std::size_t>(hScroll)) line[hScroll] = ' ';
            TextOut(dc, 0, r * lineHeight, line + hScroll, length - hScroll);
        }
        if (ended) break;
    }
    topPos = saved;
    delete[] line;
    UnlockText();
}

void TViewerWindow::WMKeyDown(TMessage& msg) {
    const int vk = static_cast<int>(msg.WParam);
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (vk) {
    case VK_RETURN:
    case VK_ESCAPE:
        SendMessage(this, WM_CLOSE);
        return;
    case VK_HOME:
        if (shift) {
            LastPage();
        } else if (ctrl) {
            TMDIClient* client = dynamic_cast<TMDIClient*>(Parent);
            if (!client)
                if (auto* frame = dynamic_cast<TMDIFrame*>(Parent)) client = frame->ClientWnd;
            if (client) SendMessage(client, WM_MDINEXT, 0, 0);
        } else {
            topLine = 1;
            topPos = 0;
            InvalidateRect(this, nullptr, TRUE);
        }
        return;
    case VK_UP:
    case '8':
        if (topLine > 1 && LockText()) {
            topLine -= LinesBack(1);
            UnlockText();
            InvalidateRect(this, nullptr, FALSE);
        }
        return;
    case VK_DOWN:
    case '2':
        if (topLine + rows <= static_cast<std::int32_t>(lineCount)) {
            if (!LockText()) return;
            LinesForward(1);
            UnlockText();
            topLine += 1;
            InvalidateRect(this, nullptr, FALSE);
        } else {
            LastPage();
        }
        return;
    case VK_LEFT:
    case '4':
        if (shift) {
            if (hScroll > 0) --hScroll;
        } else if (topLine - rows > 0 && LockText()) {
            topLine -= LinesBack(rows);
            UnlockText();
        } else {
            topLine = 1;
            topPos = 0;
        }
        InvalidateRect(this, nullptr, FALSE);
        return;
    case VK_RIGHT:
    case '6':
        if (shift) {
            if (hScroll < pagerWidth - 1) ++hScroll;
            InvalidateRect(this, nullptr, FALSE);
        } else if (topLine + 2 * rows - 1 <= static_cast<std::int32_t>(lineCount)) {
            if (!LockText()) return;
            LinesForward(rows);
            UnlockText();
            topLine += rows;
            InvalidateRect(this, nullptr, FALSE);
        } else {
            LastPage();
        }
        return;
    default:
        return;
    }
}

// ---- the temporary viewer -------------------------------------------------------

TTempViewerWindow::TTempViewerWindow(TWindowsObject* parent, const char* path, HGLOBAL textBlock,
                                     const char* caption)
    : TViewerWindow(parent, path, textBlock) {
    SetCaption(caption);
}

void TTempViewerWindow::AfterLoad() { dos::unlink(path); }
