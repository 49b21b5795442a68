#pragma once
// Change notification: a window learns that the host directory behind a
// DOS directory changed (an entry made, removed or renamed, its attributes
// or time set, a file written and closed), whoever changed it, from the
// message WM_DIRCHANGED, sent through the event loop.
//
// Changes are gathered: a burst of them makes one message, sent once the
// directory has been quiet for a moment (or once the changes have gone on
// for half a second); never while a program response runs, nor to a window
// that is not visible (it gets the message when it is again); and after the
// window's previous answer at least twice the time that answer took, so
// that a large directory that keeps changing holds the program for at most
// a third of its time.
#include "platform/win/windef.h"

constexpr UINT WM_DIRCHANGED = WM_USER + 0x100;

// The window reads this directory now: it is watched for the window from
// here on (in place of what the window watched before), and the changes
// seen until now are taken as read. FALSE when it cannot be watched.
BOOL WatchDirectory(HWND w, const char* dosDir);
