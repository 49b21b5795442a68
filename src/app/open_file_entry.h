#pragma once
// Enter and E on the entry under a file window's cursor: a file is run,
// opened with its association or the editor, or viewed, by its extension.
class TFileWindow;
class TFname;

// Enter on an entry that is not a directory.
void OpenFileEntry(TFileWindow& window, const TFname& entry);
// E: the editor with the entry's name, whatever the entry is.
void EditKey(TFileWindow& window, const TFname& entry);
