#pragma once
// Viewing files of a file window: the external viewer when one is set,
// otherwise a viewer window per file.
class TFileWindow;

// The file called name in the window's directory.
void ViewFile(TFileWindow& window, const char* name);
// V: every selected file.
void ViewCommand(TFileWindow& window);
