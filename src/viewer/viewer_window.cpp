#include "viewer/viewer_window.h"

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <memory>
#include <new>

#include "listing/display_font.h"
#include "settings/settings.h"
#include "platform/dos/dos.h"
#include "platform/memory/locked_block.h"
#include "platform/text/sjis.h"
#include "viewer/text_source.h"
#include "viewer/viewer_icon.h"

namespace {

constexpr std::uint32_t ReadFloor = 2048;
constexpr std::uint32_t HalfBlock = TViewerWindow::BlockSize / 2;
// How far back a line end is looked for before a stretch is folded from a
// place that may be inside a line (text without line ends for this long).
constexpr std::uint64_t LookBack = 4ULL * TViewerWindow::BlockSize;
// The end of a file this close to the stored stretch is reached by folding
// on, so that its lines stay counted; a longer way is jumped.
constexpr std::uint64_t CountedReach = 1ULL << 20;
// Lines a wheel notch moves, as the desktop's default.
constexpr int WheelLines = 3;

bool isTrailByte(int c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// The viewer's read buffer: a block's size or, when memory is short, less,
// down to the floor.
memory::LockedBlock readBuffer() {
    return memory::LockedBlock::Allocate(TViewerWindow::BlockSize, ReadFloor);
}

}  // namespace

DEFINE_RESPONSE_TABLE(TViewerWindow, TWindow)
    EV_MESSAGE(WM_CREATE, WMCreate),
    EV_MESSAGE(WM_SIZE, WMSize),
    EV_MESSAGE(WM_KEYDOWN, WMKeyDown),
    EV_MESSAGE(WM_MDIACTIVATE, WMMDIActivate),
    EV_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel),
END_RESPONSE_TABLE;

TViewerWindow::TViewerWindow(TWindowsObject* parent, const char* path, HGLOBAL textBlock)
    : TWindow(parent, path), textBlock(textBlock) {
    tabWidth = Settings.tabWidth;
    pagerWidth = Settings.pagerWidth;
    // The settings accept 0 and less: a page without width would fold the
    // text into empty lines without end, and a negative tab would shrink
    // the line buffer below its line. A page wider than the block could
    // hold a few times over would leave no room to page in.
    if (pagerWidth < 1) pagerWidth = 1;
    if (pagerWidth > MaxPagerWidth) pagerWidth = MaxPagerWidth;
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
    // The folding fills the block to its agreed size: a smaller block would
    // be overrun.
    if (!text || GlobalSize(textBlock) < BlockSize) {
        failed = true;
        return;
    }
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
    if (!file) {
        file.reset(dos::_lopen(path, dos::OF_READ));
        if (!file) return -1;
        const memory::LockedBlock buffer = readBuffer();
        if (!buffer) return -1;
        TTextSource source(file.get(), buffer.data(), buffer.size());
        source.DecideEncoding();
        converting = source.Converting();
    }
    if (!Fold(0, 1, 0, 1)) return -1;
    topIndex = 0;
    topPos = 0;
    topLine = 1;
    return static_cast<std::int32_t>(textLength);
}

std::uint64_t TViewerWindow::CurrentFileSize() const {
    const long size = file ? dos::_llseek(file.get(), 0, 2) : -1;
    return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

struct TViewerWindow::Folding {
    char* out;  // the block, locked
    std::uint32_t used = 0;
    // Where the line that holds the target was stored, once it was passed.
    std::uint32_t targetIndex = 0;
    std::uint32_t targetPos = 0;
    bool targetPassed = false;
    bool afterCarriageReturn = false;
};

bool TViewerWindow::Fold(std::uint64_t from, std::int32_t fromLine, std::uint64_t target,
                         std::int32_t targetLine) {
    const memory::LockedBlock buffer = readBuffer();
    const memory::BlockLock block(textBlock);
    if (!buffer || !block) return false;
    TTextSource source(file.get(), buffer.data(), buffer.size());
    source.SetConverting(converting);
    fileSize = source.FileSize();
    Folding f{block.data()};
    if (from > 0) {
        source.Seek(from - 1);
        f.afterCarriageReturn = source.Peek() == '\r';
    }
    source.Seek(from);

    blockStart = from;
    blockFirstLine = from == 0 ? 1 : fromLine;
    blockAtEnd = false;
    lineStarts.clear();
    const std::uint32_t lineRoom = static_cast<std::uint32_t>(pagerWidth) + 3;  // a stored line at most
    for (;;) {
        const std::uint64_t start = source.Offset();
        if (start > target) f.targetPassed = true;
        if (f.used + lineRoom > BlockSize && !MakeRoom(f)) break;
        if (!f.targetPassed) {
            f.targetIndex = static_cast<std::uint32_t>(lineStarts.size());
            f.targetPos = f.used;
        }
        lineStarts.push_back(static_cast<std::uint32_t>(start - blockStart));
        // The end of the file ends the last line, so a file that ends with
        // a line end has a last, empty line.
        if (FoldLine(source, f)) {
            blockAtEnd = true;
            break;
        }
    }
    FinishFold(f, targetLine);
    return true;
}

bool TViewerWindow::MakeRoom(Folding& f) {
    // Done once the target line is within the first half; else the oldest
    // lines make room.
    const std::uint32_t anchor = f.targetPassed ? f.targetPos : f.used;
    if (f.targetPassed && anchor <= HalfBlock) return false;
    const std::uint32_t dropTo = anchor > HalfBlock ? anchor - HalfBlock : 0;
    std::uint32_t dropPos = 0, dropped = 0;
    while (dropPos < dropTo) {
        while (f.out[dropPos] != '\0') ++dropPos;
        ++dropPos;
        ++dropped;
    }
    if (dropped == 0 || dropped >= lineStarts.size()) return false;
    std::memmove(f.out, f.out + dropPos, f.used - dropPos);
    f.used -= dropPos;
    const std::uint32_t shift = lineStarts[dropped];
    lineStarts.erase(lineStarts.begin(), lineStarts.begin() + dropped);
    for (std::uint32_t& s : lineStarts) s -= shift;
    blockStart += shift;
    if (blockFirstLine > 0) blockFirstLine += static_cast<std::int32_t>(dropped);
    if (f.targetPassed) {
        f.targetIndex -= dropped;
        f.targetPos -= dropPos;
    }
    return true;
}

// The folding rules: a line ends after a carriage return, or when it has
// taken pagerWidth columns (a tab counts tabWidth and, when it reaches the
// width, ends the line and stays in it). The line feed of a CR LF pair is
// dropped; a line feed alone (the line end of Linux text and of captured
// command output) ends its line too. A NUL byte of the file is the end of a
// line to every scan of the stored text, so it ends its line here too.
// Lines begin in the same state wherever the folding starts: a line that
// follows a carriage return drops a line feed that comes first.
bool TViewerWindow::FoldLine(TTextSource& source, Folding& f) const {
    int column = 0;
    bool ended = false;
    while (column < pagerWidth) {
        if (source.Peek() == '\n') {
            source.Next();
            if (!f.afterCarriageReturn) break;
            f.afterCarriageReturn = false;
            continue;
        }
        f.afterCarriageReturn = false;
        const int c = source.Peek();
        if (c < 0) {
            ended = true;
            break;
        }
        // A double-byte character stays whole: one that would take the
        // line's last column begins the next line.
        const bool lead = sjis::isLeadByte(static_cast<unsigned char>(c));
        if (lead && column > 0 && column + 2 > pagerWidth) break;
        source.Next();
        if (c == '\0') break;
        f.out[f.used++] = static_cast<char>(c);
        if (c == '\r') {
            f.afterCarriageReturn = true;
            break;
        }
        if (lead && isTrailByte(source.Peek())) {
            f.out[f.used++] = static_cast<char>(source.Next());
            ++column;
        }
        if (c == '\t') {
            column += tabWidth - 1;
            if (column >= pagerWidth) break;
        }
        ++column;
    }
    f.out[f.used++] = '\0';
    return ended;
}

void TViewerWindow::FinishFold(const Folding& f, std::int32_t targetLine) {
    textLength = f.used - 1;
    if (targetLine > 0 && blockFirstLine == 0) blockFirstLine = targetLine - static_cast<std::int32_t>(f.targetIndex);
    lineCount = blockAtEnd && blockFirstLine > 0
                    ? static_cast<std::uint32_t>(blockFirstLine) + static_cast<std::uint32_t>(lineStarts.size()) - 1
                    : 0;
    topIndex = f.targetIndex;
    topPos = f.targetPos;
    topLine = blockFirstLine > 0 ? blockFirstLine + static_cast<std::int32_t>(topIndex) : 0;
}

std::uint64_t TViewerWindow::LineStartBefore(std::uint64_t offset) {
    if (offset == 0) return 0;
    const memory::LockedBlock buffer = readBuffer();
    if (!buffer) return 0;
    const std::uint64_t floor = offset > LookBack ? offset - LookBack : 0;
    std::uint64_t end = offset;
    while (end > floor) {
        const std::uint64_t begin = end - floor > buffer.size() ? end - buffer.size() : floor;
        dos::_llseek(file.get(), static_cast<long>(begin), 0);
        const unsigned got = dos::_lread(file.get(), buffer.data(), static_cast<unsigned>(end - begin));
        if (got != end - begin) return floor;
        for (std::uint64_t i = got; i > 0; --i) {
            const char c = buffer.data()[i - 1];
            if (c == '\r' || c == '\n' || c == '\0') return begin + i;
        }
        end = begin;
    }
    if (floor == 0 || !converting) return floor;
    // No line end so far back: the folding starts inside the line, on the
    // first whole character.
    dos::_llseek(file.get(), static_cast<long>(floor), 0);
    const unsigned got = dos::_lread(file.get(), buffer.data(), 4);
    unsigned skip = 0;
    while (skip < got && skip < 3 && (static_cast<unsigned char>(buffer.data()[skip]) & 0xC0) == 0x80) ++skip;
    return floor + skip;
}

bool TViewerWindow::RefoldFromTop() {
    const std::uint64_t top = TopOffset();
    return Fold(top, topLine, top, topLine);
}

void TViewerWindow::KeepPageInBlock() {
    if (failed || blockAtEnd || !file) return;
    if (topIndex + static_cast<std::uint32_t>(rows > 0 ? rows : 0) + 1 > lineStarts.size()) RefoldFromTop();
}

void TViewerWindow::WMCreate(TMessage& msg) {
    const std::int32_t n = LoadText();
    if (n < 0) {
        failed = true;
        return;
    }
    textLength = static_cast<std::uint32_t>(n);
    GlobalUnlock(textBlock);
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
    KeepPageInBlock();
}

// ---- the stored text --------------------------------------------------------

class TViewerWindow::TextLock {
public:
    explicit TextLock(TViewerWindow& w) : window_(w), lock_(w.failed ? nullptr : w.textBlock) {
        if (!lock_) return;
        w.text = lock_.data();
        w.textLimit = w.text + w.textLength;
    }
    ~TextLock() {
        if (lock_) window_.text = nullptr;
    }
    TextLock(const TextLock&) = delete;
    TextLock& operator=(const TextLock&) = delete;
    explicit operator bool() const { return static_cast<bool>(lock_); }

private:
    TViewerWindow& window_;
    memory::BlockLock lock_;
};

bool TViewerWindow::FormatLine(std::uint32_t position, char* buffer, std::size_t capacity) const {
    std::size_t k = 0;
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

// ---- paging through the file ---------------------------------------------------

bool TViewerWindow::LineBelow(std::int32_t n) {
    if (failed || n < 0) return false;
    const std::uint64_t wanted = topIndex + static_cast<std::uint64_t>(n);
    if (wanted < lineStarts.size()) return true;
    // Past the stored stretch: fold on from the top, also when the file
    // has grown since its end was read.
    if (blockAtEnd && CurrentFileSize() == fileSize) return false;
    if (!RefoldFromTop()) return false;
    return static_cast<std::uint64_t>(n) < lineStarts.size() || !blockAtEnd;
}

void TViewerWindow::TopDown(std::int32_t n) {
    if (n <= 0 || !LineBelow(n)) return;
    if (topIndex + static_cast<std::uint64_t>(n) >= lineStarts.size()) return;  // longer than a block
    {
        const TextLock lock(*this);
        if (!lock) return;
        LinesForward(n);
    }
    topIndex += static_cast<std::uint32_t>(n);
    if (topLine > 0) topLine += n;
    KeepPageInBlock();
}

std::int32_t TViewerWindow::TopUp(std::int32_t n) {
    std::int32_t moved = 0;
    while (moved < n && !failed) {
        if (topIndex == 0) {
            if (blockStart == 0) break;
            // The stretch before: folded from a line start well before it,
            // so that the top line comes to lie in the block's middle.
            const std::uint64_t top = TopOffset();
            const std::uint64_t from = LineStartBefore(top > HalfBlock ? top - HalfBlock : 0);
            if (from >= top || !Fold(from, 0, top, topLine) || topIndex == 0) break;
        }
        std::int32_t step = 0;
        {
            const TextLock lock(*this);
            if (!lock) break;
            step = LinesBack(std::min<std::int32_t>(n - moved, static_cast<std::int32_t>(topIndex)));
        }
        if (step == 0) break;
        topIndex -= static_cast<std::uint32_t>(step);
        if (topLine > 0) topLine -= step;
        moved += step;
    }
    return moved;
}

void TViewerWindow::FirstPage() {
    if (failed) return;
    if (blockStart != 0) Fold(0, 1, 0, 1);
    topIndex = 0;
    topPos = 0;
    topLine = 1;
    InvalidateRect(this, nullptr, TRUE);
}

void TViewerWindow::LastPage() {
    if (failed) return;
    const std::uint64_t size = CurrentFileSize();
    if (!blockAtEnd || size != fileSize) {
        // Near enough, the way to the end is folded and its lines counted;
        // else the end is folded from a line start before it.
        const bool near = blockFirstLine > 0 && size >= blockStart && size - blockStart <= CountedReach;
        const std::uint64_t from = near ? blockStart : LineStartBefore(size > HalfBlock ? size - HalfBlock : 0);
        if (!Fold(from, near ? blockFirstLine : 0, size, 0)) return;
    }
    {
        const TextLock lock(*this);
        if (!lock) return;
        // The start of the last line, then back until the page is full, so
        // that topLine numbers the line that is at the top.
        std::uint32_t p = textLength;
        while (p > 0 && text[p - 1] != '\0') --p;
        topPos = p;
        topIndex = static_cast<std::uint32_t>(lineStarts.size()) - 1;
        const std::int32_t moved =
            rows > 1 ? LinesBack(std::min<std::int32_t>(rows - 1, static_cast<std::int32_t>(topIndex))) : 0;
        topIndex -= static_cast<std::uint32_t>(moved);
        topLine = blockFirstLine > 0 ? blockFirstLine + static_cast<std::int32_t>(topIndex) : 0;
    }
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
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[capacity]);
    if (!buffer) return;
    char* const line = buffer.get();
    bool endInView = false;
    {
        const TextLock lock(*this);
        if (!lock) return;
        RECT client;
        GetClientRect(this, &client);
        const std::uint32_t saved = topPos;
        for (int r = 0; r < rows + 1; ++r) {
            const bool ended = FormatLine(topPos, line, capacity);
            endInView = ended;
            LinesForward(1);
            // The whole row, so that nothing of a longer line drawn before a
            // sideways step stays behind.
            const int right = (pagerWidth - hScroll + 1) * charWidth;
            const RECT row{0, r * lineHeight, right > client.right ? right : client.right, (r + 1) * lineHeight};
            FillRect(dc, &row, black);
            const int length = static_cast<int>(std::strlen(line));
            if (length >= hScroll) {
                // A double-byte character cut by the sideways scroll shows as
                // a blank rather than as its second byte.
                std::size_t i = 0;
                while (i < static_cast<std::size_t>(hScroll)) i += sjis::charLength(line, i);
                if (i > static_cast<std::size_t>(hScroll)) line[hScroll] = ' ';
                TextOut(dc, 0, r * lineHeight, line + hScroll, length - hScroll);
            }
            if (ended) break;
        }
        topPos = saved;
    }
    ShowPosition(endInView);
}

void TViewerWindow::ShowPosition(bool endInView) {
    HWND client = GetParent(this);
    if (!client || reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE)) != this || !IsStatusLineShown(this))
        return;
    const std::uint64_t percent =
        endInView || fileSize == 0 ? 100 : std::min<std::uint64_t>(99, TopOffset() * 100 / fileSize);
    // The line number is unknown (0) after a jump far ahead of what was read.
    const std::string line = topLine > 0 ? std::to_string(topLine) + " 行目" : "- 行目";
    SetStatusLineText(this, line + "  " + std::to_string(percent) + "%");
}

void TViewerWindow::WMMDIActivate(TMessage& msg) {
    TWindow::WMMDIActivate(msg);
    if (msg.WParam) InvalidateRect(this, nullptr, FALSE);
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
            FirstPage();
        }
        return;
    case VK_UP:
    case '8':
        if (TopUp(1) > 0) InvalidateRect(this, nullptr, FALSE);
        return;
    case VK_DOWN:
    case '2':
        // While a line follows the last one in view; else the last page.
        if (LineBelow(rows)) {
            TopDown(1);
            InvalidateRect(this, nullptr, FALSE);
        } else {
            LastPage();
        }
        return;
    case VK_LEFT:
    case '4':
        if (shift) {
            if (hScroll > 0) --hScroll;
        } else if (TopUp(rows) < rows) {
            // Less than a page above: to the start.
            FirstPage();
        }
        InvalidateRect(this, nullptr, FALSE);
        return;
    case VK_RIGHT:
    case '6':
        if (shift) {
            if (hScroll < pagerWidth - 1) ++hScroll;
            InvalidateRect(this, nullptr, FALSE);
        } else if (LineBelow(2 * rows - 1)) {
            // A whole page follows this one.
            TopDown(rows);
            InvalidateRect(this, nullptr, FALSE);
        } else {
            LastPage();
        }
        return;
    default:
        return;
    }
}

// A notch moves as many lines as Up or Down would, one by one: away from
// the user back, towards the user on.
void TViewerWindow::WMMouseWheel(TMessage& msg) {
    const int notches = static_cast<short>(HIWORD(static_cast<DWORD>(msg.WParam))) / WHEEL_DELTA;
    const int vk = notches > 0 ? VK_UP : VK_DOWN;
    for (int i = 0; i < WheelLines * (notches < 0 ? -notches : notches); ++i) {
        TMessage key{};
        key.Message = WM_KEYDOWN;
        key.WParam = static_cast<WPARAM>(vk);
        WMKeyDown(key);
    }
}

// ---- the temporary viewer -------------------------------------------------------

TTempViewerWindow::TTempViewerWindow(TWindowsObject* parent, const char* path, HGLOBAL textBlock,
                                     const char* caption)
    : TViewerWindow(parent, path, textBlock) {
    SetCaption(caption);
}

TTempViewerWindow::~TTempViewerWindow() {
    if (failed && path[0]) dos::unlink(path);
}

void TTempViewerWindow::AfterLoad() { dos::unlink(path); }
