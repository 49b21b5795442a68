#include "listing/file_window.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "listing/display_font.h"
#include "settings/settings.h"
#include "listing/select_drive.h"
#include "listing/entry_status.h"
#include "listing/path_helpers.h"
#include "listing/size_text.h"
#include "platform/dos/dos.h"
#include "platform/text/sjis.h"

using sjis::operator""_sj;

HBRUSH DirectoryBrush = nullptr;
HBRUSH ArchiveBrush = nullptr;
HBRUSH ReadOnlyBrush = nullptr;
HBRUSH HiddenBrush = nullptr;
HBRUSH SystemBrush = nullptr;
HCURSOR ArrowCursor = nullptr;
HCURSOR DragCursor = nullptr;

void MakeSharedDrawingResources() {
    DirectoryBrush = CreateSolidBrush(RGB(0, 255, 255));
    ArchiveBrush = CreateSolidBrush(RGB(255, 255, 0));
    ReadOnlyBrush = CreateSolidBrush(RGB(0, 255, 0));
    HiddenBrush = CreateSolidBrush(RGB(0, 0, 255));
    SystemBrush = CreateSolidBrush(RGB(255, 0, 255));
    ArrowCursor = LoadCursor(nullptr, IDC_ARROW);
    DragCursor = LoadCursor(nullptr, IDC_ICON);
}

void DeleteSharedDrawingResources() {
    for (HBRUSH* b : {&DirectoryBrush, &ArchiveBrush, &ReadOnlyBrush, &HiddenBrush, &SystemBrush}) {
        if (*b) DeleteObject(*b);
        *b = nullptr;
    }
}

namespace {


const std::string& thisDirectoryText() {
    static const std::string s = "この ﾃﾞｨﾚｸﾄﾘ"_sj;
    return s;
}
const std::string& parentDirectoryText() {
    static const std::string s = "親 ﾃﾞｨﾚｸﾄﾘ"_sj;
    return s;
}
const std::string& noFilesText() {
    static const std::string s = "ファイルがありません"_sj;
    return s;
}

// The attribute that colours an entry, highest priority first.
struct AttributeColour {
    std::uint16_t bit;
    HBRUSH* brush;
    COLORREF text;
};
const AttributeColour attributeColours[] = {
    {dos::System, &SystemBrush, RGB(255, 0, 255)},
    {dos::Hidden, &HiddenBrush, RGB(0, 0, 255)},
    {dos::ReadOnly, &ReadOnlyBrush, RGB(0, 255, 0)},
    {dos::Archive, &ArchiveBrush, RGB(255, 255, 0)},
    {dos::Directory, &DirectoryBrush, RGB(0, 255, 255)},
};

const AttributeColour* colourOf(std::uint16_t attr) {
    for (const AttributeColour& c : attributeColours)
        if (attr & c.bit) return &c;
    return nullptr;
}

// The name laid out for the tab stops: the extension moved behind a tab at
// position 8 (README.TXT becomes "README  \t.TXT"), or a tab appended when
// there is none.
void FormatName(char* text) {
    const std::size_t dot = sjis::findFirst(text, '.');
    if (dot != std::string_view::npos && dot <= 8) {
        char ext[5] = {};
        std::strncpy(ext, text + dot, 4);
        std::memcpy(text + 9, ext, 5);
        for (std::size_t i = dot; i < 8; ++i) text[i] = ' ';
        text[8] = '\t';
    } else {
        std::strcat(text, "\t");
    }
}

// Floor division: a cell left of the visible columns lies in a negative
// column, never in column 0.
std::int32_t floorDiv(std::int32_t a, std::int32_t b) {
    std::int32_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

DEFINE_RESPONSE_TABLE(TFileWindow, TWindow)
    EV_MESSAGE(WM_CREATE, WMCreate),
    EV_MESSAGE(WM_SIZE, WMSize),
    EV_MESSAGE(WM_MDIACTIVATE, WMMDIActivate),
    EV_MESSAGE(WM_PAINT, WMPaint),
    EV_MESSAGE(WM_KEYDOWN, WMKeyDown),
    EV_MESSAGE(WM_TIMER, WMTimer),
    EV_MESSAGE(WM_DIRCHANGED, WMDirChanged),
    EV_MESSAGE(WM_LBUTTONDOWN, WMLButtonDown),
    EV_MESSAGE(WM_LBUTTONDBLCLK, WMLButtonDblClk),
    EV_MESSAGE(WM_RBUTTONDOWN, WMRButtonDown),
    EV_MESSAGE(WM_MOUSEMOVE, WMMouseMove),
    EV_MESSAGE(WM_LBUTTONUP, WMLButtonUp),
    EV_MESSAGE(WM_RBUTTONUP, WMRButtonUp),
END_RESPONSE_TABLE;

TFileWindow::TFileWindow(TWindowsObject* parent, const char* title)
    : TWindow(parent, title), walker(*this, 0) {
    Attr.Style |= WS_HSCROLL;
    Scroller = new TScroller(this, 1, 1, 1, 1);
    Scroller->AutoMode = FALSE;
    Scroller->TrackMode = FALSE;
    Scroller->XLine = 1;

    needRescan = true;
    count = 0;
    if (dos::getcwd(curDir, sizeof curDir) != dos::Ok) curDir[0] = '\0';
    unsigned current = 0;
    dos::getdrive(&current);
    drive = static_cast<std::int16_t>(current);
    cursor = 0;

    readSettings();
    displayMode = Settings.outMode;
    colWidth = displayMode == 1 ? 24 : 39;

    walker.Setup(".", "*.*", dos::AllEntries, 0);
    dragging = false;
    columns = 0;
}

TFileWindow::~TFileWindow() = default;

void TFileWindow::GetWindowClass(WNDCLASS& wc) {
    TWindow::GetWindowClass(wc);
    wc.style = CS_DBLCLKS;
    wc.hIcon = LoadIcon(GetApplication() ? GetApplication()->hInstance : nullptr, "ICON_1");
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOWTEXT + 1));
}

void TFileWindow::ShowCaption(const char* text) { SetCaption(text); }

// ---- layout and listing ---------------------------------------------------

void TFileWindow::WMCreate(TMessage& msg) {
    TWindow::WMCreate(msg);
    if (charWidth == 0) {
        std::strncpy(workText, Settings.fontName, sizeof workText - 1);
        workText[sizeof workText - 1] = '\0';
        CreateDisplayFont(this);
        MeasureDisplayFont(this);
    }
    Layout();
}

void TFileWindow::WMSize(TMessage& msg) {
    TWindow::WMSize(msg);
    Layout();
}

void TFileWindow::Layout() {
    RECT rc;
    GetClientRect(this, &rc);
    if (lineHeight != 0) {
        rows = static_cast<std::int16_t>((rc.bottom - rc.top) / lineHeight);
        if (rows < 1) rows = 1;
    }
    if (columns < 1) {
        const int unit = charWidth * colWidth;
        columns = static_cast<std::int16_t>(unit > 0 ? (rc.right - rc.left) / unit : 0);
        Scroller->XLine = columns;
        if (columns == 0) {
            columns = 1;
            Scroller->XLine = 1;
        }
        Scroller->SetUnits(unit, 1);
    }
}

void TFileWindow::Rescan() {
    // Changes to the directory from here on are told by WM_DIRCHANGED.
    WatchDirectory(this, curDir);
    count = 0;
    walker.counter = 0;
    walker.Run(TDirWalker::HookOf(&TFileWindowWalker::CollectEntry));
    count = walker.counter;
    ++listingGeneration_;
    if (count == 0) {
        cursor = 0;
        InvalidateRect(this, nullptr, TRUE);
    }
}

std::int32_t TFileWindow::FirstColumn() const { return static_cast<std::int32_t>(Scroller->XPos); }

std::int32_t TFileWindow::PageColumnOf(std::int32_t index) const {
    return (index / rows) / columns * columns;
}

// The range ends at the first column of the last page, so that the scroll
// bar's far end shows the last column: a range of every column would let
// the bar scroll the whole listing out of view.
void TFileWindow::UpdateRange() { Scroller->SetRange(PageColumnOf(count > 0 ? count - 1 : 0), 1); }

void TFileWindow::Refresh(BOOL erase) {
    SetCaption(curDir);
    Rescan();
    ++listingGeneration_;  // also for a Rescan of a derived window
    // The listing has just been read: a paint still asked to read it again
    // would only read the same entries once more (a new window would read a
    // large directory twice) and undo the sort below.
    needRescan = false;
    if (count == 0 || columns == 0) return;
    if (entries.sortCode() != SortNone) {
        entries.selectComparator();
        entries.sort(0, count - 1);
    }
    if (cursor >= count) cursor = count - 1;
    // The range first: the page of the cursor may lie beyond the range of
    // the listing that was shown before.
    UpdateRange();
    Scroller->ScrollTo(PageColumnOf(cursor), 0);
    InvalidateRect(this, nullptr, erase);
}

void TFileWindow::TakeCurrentDirectory() {
    if (dos::getcwd(curDir, sizeof curDir) != dos::Ok) curDir[0] = '\0';
}

void TFileWindow::EnterCurrentDirectory() {
    unsigned current = 0;
    dos::getdrive(&current);
    const bool onCurrentDrive = curDir[0] != '\0' && curDir[1] == ':' &&
                                static_cast<unsigned>((curDir[0] & ~0x20) - 'A' + 1) == current;
    if (onCurrentDrive) {
        // A directory removed elsewhere: its nearest existing parent is
        // listed, and curDir (the caption) says so.
        char path[dos::PathBufferSize];
        std::memcpy(path, curDir, sizeof path);
        while (dos::chdir(path) != dos::Ok) {
            const std::size_t cut = sjis::findLast(path, '\\');
            if (cut == std::string_view::npos || std::strlen(path) <= 3) break;
            path[cut > 2 ? cut : 3] = '\0';
        }
    }
    TakeCurrentDirectory();
}

void TFileWindow::WMMDIActivate(TMessage& msg) {
    if (msg.WParam) {
        drive = SelectDrive(this, drive);
        EnterCurrentDirectory();
        Refresh(TRUE);
    }
    // Another window may have written the status line meanwhile.
    statusShown_.cursor = -1;
    TWindow::WMMDIActivate(msg);
}

int TFileWindow::ChangeDir(const char* path) {
    if (dos::chdir(path) != dos::Ok) return -1;
    TakeCurrentDirectory();
    SetCaption(curDir);
    needRescan = true;
    cursor = 0;
    entries.setSortCode(SortNone);
    InvalidateRect(this, nullptr, FALSE);
    Scroller->ScrollTo(0, 0);
    return 0;
}

int TFileWindow::ChangeDirLocate(const char* path, const char* name) {
    // Both may point into curDir or the entries, which change below.
    char where[dos::PathBufferSize], wanted[dos::PathBufferSize];
    std::snprintf(where, sizeof where, "%s", path);
    std::snprintf(wanted, sizeof wanted, "%s", name);
    if (dos::chdir(where) != dos::Ok) return -1;
    TakeCurrentDirectory();
    SetCaption(curDir);
    needRescan = true;
    cursor = 0;
    Rescan();
    entries.setSortCode(SortNone);
    for (std::int32_t i = 0; i < count; ++i) {
        if (std::strcmp(entries.at(i).name, wanted) == 0) {
            cursor = i;
            InvalidateRect(this, nullptr, FALSE);
            UpdateRange();
            Scroller->ScrollTo(PageColumnOf(i), 0);
            return 0;
        }
    }
    InvalidateRect(this, nullptr, FALSE);
    cursor = 0;
    Scroller->ScrollTo(0, 0);
    return 0;
}

void TFileWindow::Relayout() {
    cursor = 0;
    colWidth = displayMode == 1 ? 24 : 39;
    Scroller->SetUnits(charWidth * colWidth, lineHeight);
    InvalidateRect(this, nullptr, TRUE);
    Scroller->ScrollTo(0, 0);
    Layout();
}

// ---- painting --------------------------------------------------------------

void TFileWindow::WMPaint(TMessage&) {
    SetScrollPos(this, SB_HORZ, static_cast<int>(Scroller->XPos), TRUE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(this, &ps);
    if (!dc) return;
    if (needRescan) {
        needRescan = false;
        Rescan();
        if (count > 0 && cursor >= count) cursor = count - 1;
    }
    UpdateRange();
    Scroller->XPage = columns;
    if (displayFont) SelectObject(dc, displayFont);
    if (count == 0) {
        RECT rc;
        GetClientRect(this, &rc);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        SetTextAlign(dc, TA_CENTER | TA_TOP);
        FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        const std::string& text = noFilesText();
        TextOut(dc, rc.right / 2, rc.bottom / 2, text.c_str(), static_cast<int>(text.size()));
    } else {
        const std::int32_t p = FirstColumn();
        const std::int32_t last = (p + columns + 1) * rows;
        for (std::int32_t i = p * rows; i < last; ++i) DrawLine(i, dc);
    }
    EndPaint(this, &ps);
    ShowStatus();
}

std::string TFileWindow::StatusText(std::int32_t index) {
    char path[JoinedPathSize];
    if (!JoinPath(curDir, entries.at(index).name, path, sizeof path)) return {};
    return EntryStatusText(path);
}

namespace {
// The status line changes at most this often: keys that come faster (a
// held key, a burst of them) share one look at the host and one repaint,
// and the last of them is always shown.
constexpr UINT StatusTimer = 1;
constexpr UINT StatusDelayMs = 25;
}  // namespace

void TFileWindow::ShowStatus() {
    if (statusPending_ || !IsStatusLineShown(this)) return;
    if (statusShown_.cursor == cursor && statusShown_.generation == listingGeneration_) return;
    statusPending_ = SetTimer(this, StatusTimer, StatusDelayMs) != 0;
}

void TFileWindow::WMTimer(TMessage& msg) {
    if (msg.WParam != StatusTimer) return;
    KillTimer(this, StatusTimer);
    statusPending_ = false;
    UpdateStatus();
}

void TFileWindow::UpdateStatus() {
    // Only for the one entry under the cursor, and only when it changed.
    if (needRescan || !IsStatusLineShown(this)) return;
    if (statusShown_.cursor == cursor && statusShown_.generation == listingGeneration_) return;
    if (!IsActiveChild()) return;
    statusShown_.cursor = cursor;
    statusShown_.generation = listingGeneration_;
    SetStatusLineText(this, cursor < count ? StatusText(cursor) : std::string());
}

void TFileWindow::DrawLine(std::int32_t i, HDC dc) {
    const std::int32_t p = FirstColumn();
    const std::int32_t c = floorDiv(i - p * rows, rows);
    const std::int32_t r = i % rows;
    const int X = c * colWidth * charWidth;
    const int Y = r * lineHeight;
    int tabStops[2] = {charWidth * 8 + 1, 0};
    SetBkMode(dc, TRANSPARENT);

    if (i >= count || i < 0) {
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        Rectangle(dc, X, Y, X + colWidth * charWidth, Y + lineHeight);
        return;
    }
    const TFname& e = entries.at(i);
    const AttributeColour* colour = colourOf(e.attr);
    const bool onCursor = i == cursor;

    // The bar. Every listed entry carries one of the colouring bits; should
    // one not, its bar is white so that the black text stays readable.
    HGDIOBJ bar = GetStockObject(BLACK_BRUSH);
    if (onCursor) bar = colour ? *colour->brush : GetStockObject(WHITE_BRUSH);
    SelectObject(dc, bar);
    Rectangle(dc, X + charWidth - 1, Y, X + colWidth * charWidth, Y + lineHeight);

    SetTextColor(dc, (e.attr & TFname::Marked) ? RGB(255, 255, 255) : RGB(0, 0, 0));
    TextOut(dc, X, Y, "*", 1);

    SetTextColor(dc, onCursor ? RGB(0, 0, 0) : colour ? colour->text : RGB(255, 255, 255));
    const int textX = X + charWidth;
    if (std::strcmp(e.name, ".") == 0) {
        TextOut(dc, textX, Y, thisDirectoryText().c_str(), static_cast<int>(thisDirectoryText().size()));
    } else if (std::strcmp(e.name, "..") == 0) {
        TextOut(dc, textX, Y, parentDirectoryText().c_str(), static_cast<int>(parentDirectoryText().size()));
    } else {
        char line[48] = {};
        std::memcpy(line, e.name, sizeof e.name);
        FormatName(line);
        if (e.attr & dos::Directory) {
            std::strcat(line, "\t< DIR >");
            tabStops[1] = charWidth * 14;
        } else {
            // A size too wide for its field prints shorter: a wider one
            // would run over the extension or push past the next tab stop.
            const std::string size = SizeText(e.size);
            std::strcat(line, "\t");
            std::strcat(line, size.c_str());
            tabStops[1] = charWidth * 20 - LOWORD(GetTextExtent(dc, size.c_str(), static_cast<int>(size.size())));
        }
        TabbedTextOut(dc, textX, Y, line, static_cast<int>(std::strlen(line)), 2, tabStops, textX);
    }
    if (displayMode == 2) {
        char stamp[24];
        std::snprintf(stamp, sizeof stamp, "%02d-%02d-%02d %02d:%02d", ((e.date >> 9) + 80) % 100,
                      (e.date >> 5) & 0x0F, e.date & 0x1F, e.time >> 11, (e.time >> 5) & 0x3F);
        TextOut(dc, X + 23 * charWidth, Y, stamp, static_cast<int>(std::strlen(stamp)));
    }
}
