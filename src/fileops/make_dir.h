#pragma once
// Make Dir (TFileWindow::MakeDirCommand): a directory name asked until DOS
// makes it or the user cancels.
