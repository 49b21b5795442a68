#pragma once
// The frame's status line: one line of text along the bottom of an MDI
// frame, hidden until shown. `window` is the frame or any window inside it.
// Its text is UTF-8, not Shift JIS: it shows host names in full, which
// Shift JIS cannot always hold.
#include <string>

#include "platform/win/windef.h"

void ShowStatusLine(HWND window, BOOL show);
BOOL IsStatusLineShown(HWND window);
void SetStatusLineText(HWND window, const std::string& utf8);
std::string GetStatusLineText(HWND window);
