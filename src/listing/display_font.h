#pragma once
// The display font shared by every file, archive and viewer window, and the
// cell size all of them lay their text out on.
#include <cstdint>

#include "platform/owl/owl.h"

class TFileWindow;

// Created with the first file window (and again by the Font command); null
// until the first creation succeeds.
extern HFONT displayFont;
// Cell width: the width of "W" in displayFont; 0 until the first file window.
extern std::int16_t charWidth;
// Cell height: tmHeight + tmExternalLeading of displayFont.
extern std::int16_t lineHeight;

// The face enumeration callback: a face whose name equals the window's
// workText (ASCII letters without regard to case) is created with the
// requested cell size (lineHeight, charWidth) as the new candidate, and the
// enumeration stops (0). Any other face: 1.
int MATCHFONT(const LOGFONT* lf, const TEXTMETRIC* tm, int fontType, LPARAM window);

// Reads XSIZE and YSIZE into charWidth and lineHeight, then looks for the
// face named by the window's workText. A match becomes displayFont; without
// one displayFont stays as it was. Returns displayFont.
HFONT CreateDisplayFont(TFileWindow* window);
// Measures displayFont in a device context of the window: lineHeight and
// charWidth from what the font really is.
void MeasureDisplayFont(TFileWindow* window);
