#pragma once
// Timers as Windows gives them: after SetTimer a window receives WM_TIMER
// (wParam the timer's id) every `elapse` milliseconds until KillTimer; a
// second SetTimer with the same id starts that timer over. A tick that
// comes while a program response runs is left out, as the next one follows.
#include "platform/win/windef.h"

// The id, or 0 when the window is gone.
UINT SetTimer(HWND w, UINT id, UINT elapse);
BOOL KillTimer(HWND w, UINT id);
