#pragma once
// The tree dialog's clients in a file window: the destination prompt whose
// empty answer opens the tree, the run of the tree dialog itself, and the
// Tree command.
class TFileWindow;

// T: the tree dialog, and the window changed to the directory chosen.
void TreeCommand(TFileWindow& window);

// Runs the tree dialog (again after each Log Disk). The chosen path (the
// window's workText) after OK; null after Cancel, with the window's drive
// and directory current again.
const char* RunTreeDialog(TFileWindow& window);

// A line input (buffer of dos::PathBufferSize bytes, its text the initial line) in which an
// empty answer opens the tree dialog. True with a directory in the buffer,
// false when the line input was cancelled.
bool AskDirectory(TFileWindow& window, char* buffer, const char* caption, const char* prompt, int history);
