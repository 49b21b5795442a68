#pragma once
// Delete: the selected entries, a selected directory with everything below
// it. DeleteEntry is the command walker's hook (fileops/command_walker.h).
class TFileWindow;

// D: the selection deleted after a question.
void DeleteCommand(TFileWindow& window);
