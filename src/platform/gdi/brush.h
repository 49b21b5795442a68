#pragma once
// Brushes and pens: solid brushes by colour, the stock objects, and the
// selection of objects into a device context.
#include "platform/win/windef.h"

enum : int {
    WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
    NULL_BRUSH = 5, HOLLOW_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
    OEM_FIXED_FONT = 10, ANSI_FIXED_FONT = 11, ANSI_VAR_FONT = 12, SYSTEM_FONT = 13,
    DEVICE_DEFAULT_FONT = 14, SYSTEM_FIXED_FONT = 16,
};
enum : int { PS_SOLID = 0, PS_NULL = 5 };

HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePen(int style, int width, COLORREF color);
HGDIOBJ GetStockObject(int index);
HBRUSH GetSysColorBrush(int index);
// Deleting a stock object does nothing; an object still selected into a
// device context stays usable there (the context keeps a copy).
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
COLORREF BrushColor(HBRUSH brush);  // the colour of a solid brush
