#pragma once
// TScroller: a window's scroll position in units, its range (the largest
// position), line and page steps, and its scroll bars. Scrolling moves the
// window's pixels (AutoOrg) or invalidates the whole client area.
#include "platform/win/windef.h"

class TWindow;

class TScroller {
public:
    TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange);

    TWindow* Window;
    long XPos = 0, YPos = 0;
    long XRange, YRange;       // positions run from 0 to the range
    int XUnit, YUnit;          // pixels per unit
    int XLine = 1, YLine = 1;
    int XPage = 1, YPage = 1;
    BOOL AutoMode = TRUE;      // kept for the program's settings; no auto-scrolling is done
    BOOL TrackMode = TRUE;     // follow the thumb while dragging; else apply it on release
    BOOL AutoOrg = TRUE;       // paint through a shifted origin and scroll the pixels
    BOOL HasHSBar, HasVSBar;

    void SetUnits(int xUnit, int yUnit);
    void SetRange(long xRange, long yRange);
    // Page sizes from the client area (in units), as the framework does on WM_SIZE.
    void SetPageSize();
    void SetSBarRange();
    void ScrollTo(long x, long y);
    void ScrollBy(long dx, long dy) { ScrollTo(XPos + dx, YPos + dy); }
    // Scroll bar messages (WM_HSCROLL / WM_VSCROLL codes).
    void HScroll(WPARAM code, int thumbPos);
    void VScroll(WPARAM code, int thumbPos);

private:
    long clampX(long x) const;
    long clampY(long y) const;
    // Where a scroll bar code moves one axis from pos (unclamped; pos itself
    // for a code that does not move it).
    long barTarget(WPARAM code, int thumbPos, long pos, long line, long page, long range) const;
    void updateBars();
};
