#pragma once
// What the file commands share: the window a walker serves, seen as the
// file window that owns the questions, and the program's texts.
#include "fileops/command_walker.h"
#include "listing/file_window.h"

// The file window a command's walker was made for.
TFileWindow& WindowOf(TCommandWalker& walker);

// A question with OK and Cancel and the question icon, owned by `owner`.
int AskOkCancel(HWND owner, const char* text, const char* title);

// True while the key is held (GetKeyState negative).
bool KeyDown(int vk);

// After a command: when its walker left entries as they were (paths over 80
// characters, unreadable directories, entries that vanished, entries that
// could not be removed), one message says how many and names the first.
void ReportLeft(TCommandWalker& walker, const char* title);
