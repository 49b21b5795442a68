#pragma once
// Make Dir: a directory name asked until DOS makes it or the user cancels.
class TFileWindow;

void MakeDirCommand(TFileWindow& window);
