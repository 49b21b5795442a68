#pragma once
// The drive prompt and the Log Disk command (TFileWindow::LogDiskCommand).
class TFileWindow;

// Asks a drive letter and makes that drive current: the drive current
// afterwards (1 = A:), or -1 when the prompt was cancelled or the answer
// names no logical drive.
int AskDrive(TFileWindow& window);
