#pragma once
// Pack and Unpack of a file window: the selection added to an archive in
// commands of five names, and each selected archive extracted with its paths.
class TFileWindow;

// P: an archive name and a directory asked, then the selection packed.
void PackCommand(TFileWindow& window);
// Packs the selection into the archive at path (also a drop onto an archive window).
void PackSelectionTo(TFileWindow& window, const char* path);
// U: a directory asked, then each selected archive extracted into it.
void UnpackCommand(TFileWindow& window);
