#pragma once
// Rename: a new name asked for each selected entry, asked again while DOS
// refuses it.
class TFileWindow;

void RenameCommand(TFileWindow& window);
