#pragma once
// The device context: drawing on a window's client area. Obtained with
// BeginPaint (owl/window.h) in WM_PAINT, or with GetDC outside painting.
// Text is Shift JIS; coordinates are client pixels.
#include "platform/gdi/brush.h"
#include "platform/gdi/font.h"
#include "platform/win/windef.h"

enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : UINT {
    TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6,
    TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24,
};

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
DWORD SetViewportOrg(HDC dc, int x, int y);

BOOL TextOut(HDC dc, int x, int y, const char* text, int count);
// Tabs expand to the first tab stop beyond the current position, measured
// from `tabOrigin`: with no stops every 8 average character widths, with one
// stop every multiple of it, with several at those positions and beyond the
// last one every 8 average character widths. Returns the extent (width in
// the low word, height in the high word).
DWORD TabbedTextOut(HDC dc, int x, int y, const char* text, int count, int tabCount,
                    const int* tabStops, int tabOrigin);
DWORD GetTabbedTextExtent(HDC dc, const char* text, int count, int tabCount, const int* tabStops);

// Outline with the current pen, interior with the current brush; the right
// and bottom edges are excluded, as on Windows.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* r, HBRUSH brush);
BOOL MoveTo(HDC dc, int x, int y);
BOOL LineTo(HDC dc, int x, int y);
COLORREF GetPixel(HDC dc, int x, int y);
