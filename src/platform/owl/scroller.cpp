#include "platform/owl/scroller.h"

#include <algorithm>
#include <climits>

#include "platform/owl/window.h"

TScroller::TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange)
    : Window(window), XRange(xRange), YRange(yRange), XUnit(xUnit), YUnit(yUnit) {
    HasHSBar = window && (window->Attr.Style & WS_HSCROLL) ? TRUE : FALSE;
    HasVSBar = window && (window->Attr.Style & WS_VSCROLL) ? TRUE : FALSE;
}

long TScroller::clampX(long x) const { return std::max(0L, std::min(x, std::max(0L, XRange))); }
long TScroller::clampY(long y) const { return std::max(0L, std::min(y, std::max(0L, YRange))); }

void TScroller::SetUnits(int xUnit, int yUnit) {
    XUnit = xUnit;
    YUnit = yUnit;
}

void TScroller::SetRange(long xRange, long yRange) {
    XRange = xRange;
    YRange = yRange;
    SetSBarRange();
    ScrollTo(XPos, YPos);
}

void TScroller::SetPageSize() {
    if (!Window || !Window->HWindow) return;
    RECT rc;
    GetClientRect(Window, &rc);
    if (XUnit > 0) XPage = std::max(1, (rc.right - rc.left) / XUnit);
    if (YUnit > 0) YPage = std::max(1, (rc.bottom - rc.top) / YUnit);
}

void TScroller::SetSBarRange() {
    if (!Window || !Window->HWindow) return;
    // The whole range: a bar cut at 32767 could never reach the far end of
    // a larger one (a listing of 100,000 entries in few rows).
    auto bar = [](long range) { return static_cast<int>(std::clamp(range, 0L, static_cast<long>(INT_MAX))); };
    if (HasHSBar) SetScrollRange(Window, SB_HORZ, 0, bar(XRange), FALSE);
    if (HasVSBar) SetScrollRange(Window, SB_VERT, 0, bar(YRange), FALSE);
    updateBars();
}

void TScroller::updateBars() {
    if (!Window || !Window->HWindow) return;
    if (HasHSBar) SetScrollPos(Window, SB_HORZ, static_cast<int>(XPos), TRUE);
    if (HasVSBar) SetScrollPos(Window, SB_VERT, static_cast<int>(YPos), TRUE);
}

void TScroller::ScrollTo(long x, long y) {
    long nx = clampX(x), ny = clampY(y);
    if (nx == XPos && ny == YPos) return;
    long dx = XPos - nx, dy = YPos - ny;
    XPos = nx;
    YPos = ny;
    if (Window && Window->HWindow) {
        if (AutoOrg)
            ScrollWindow(Window, static_cast<int>(dx * XUnit), static_cast<int>(dy * YUnit), nullptr, nullptr);
        else
            InvalidateRect(Window, nullptr, TRUE);
        updateBars();
    }
}

long TScroller::barTarget(WPARAM code, int thumbPos, long pos, long line, long page, long range) const {
    switch (code) {
    case SB_LINEUP: return pos - line;
    case SB_LINEDOWN: return pos + line;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return range;
    case SB_THUMBTRACK: return TrackMode ? thumbPos : pos;
    case SB_THUMBPOSITION: return TrackMode ? pos : thumbPos;
    default: return pos;
    }
}

void TScroller::HScroll(WPARAM code, int thumbPos) {
    ScrollTo(barTarget(code, thumbPos, XPos, XLine, XPage, XRange), YPos);
    updateBars();
}

void TScroller::VScroll(WPARAM code, int thumbPos) {
    ScrollTo(XPos, barTarget(code, thumbPos, YPos, YLine, YPage, YRange));
    updateBars();
}
