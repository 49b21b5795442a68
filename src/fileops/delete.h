#pragma once
// Delete: the selected entries, a selected directory with everything below
// it. DeleteEntry is the walker's hook (declared with its class).
class TFileWindow;

// D: the selection deleted after a question.
void DeleteCommand(TFileWindow& window);
