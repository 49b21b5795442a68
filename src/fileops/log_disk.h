#pragma once
// Log Disk: a drive asked and made current, the window listing its current
// directory.
class TFileWindow;

void LogDiskCommand(TFileWindow& window);
