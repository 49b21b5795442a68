#include "platform/owl/scroller.h"

#include <algorithm>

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
    if (HasHSBar) SetScrollRange(Window, SB_HORZ, 0, static_cast<int>(std::max(0L, std::min(XRange, 32767L))), FALSE);
    if (HasVSBar) SetScrollRange(Window, SB_VERT, 0, static_cast<int>(std::max(0L, std::min(YRange, 32767L))), FALSE);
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

void TScroller::HScroll(WPARAM code, int thumbPos) {
    switch (code) {
    case SB_LINEUP: ScrollBy(-XLine, 0); break;
    case SB_LINEDOWN: ScrollBy(XLine, 0); break;
    case SB_PAGEUP: ScrollBy(-XPage, 0); break;
    case SB_PAGEDOWN: ScrollBy(XPage, 0); break;
    case SB_TOP: ScrollTo(0, YPos); break;
    case SB_BOTTOM: ScrollTo(XRange, YPos); break;
    case SB_THUMBTRACK:
        if (TrackMode) ScrollTo(thumbPos, YPos);
        break;
    case SB_THUMBPOSITION:
        if (!TrackMode) ScrollTo(thumbPos, YPos);
        break;
    default: break;
    }
    updateBars();
}

void TScroller::VScroll(WPARAM code, int thumbPos) {
    switch (code) {
    case SB_LINEUP: ScrollBy(0, -YLine); break;
    case SB_LINEDOWN: ScrollBy(0, YLine); break;
    case SB_PAGEUP: ScrollBy(0, -YPage); break;
    case SB_PAGEDOWN: ScrollBy(0, YPage); break;
    case SB_TOP: ScrollTo(XPos, 0); break;
    case SB_BOTTOM: ScrollTo(XPos, YRange); break;
    case SB_THUMBTRACK:
        if (TrackMode) ScrollTo(XPos, thumbPos);
        break;
    case SB_THUMBPOSITION:
        if (!TrackMode) ScrollTo(XPos, thumbPos);
        break;
    default: break;
    }
    updateBars();
}
