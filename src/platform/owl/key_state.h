#pragma once
// The keyboard state as the framework tracks it from key events.
//
// GetKeyState answers with the high bit set (a negative value) while the key
// is down and the low bit toggled by each press. A response that runs a long
// operation polls it: each call first takes the pending input events, so
// that a press of Escape or Shift made meanwhile is seen; that input is
// recorded, never dispatched to a window while the response runs.
#include "platform/win/windef.h"

short GetKeyState(int vk);
