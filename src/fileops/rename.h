#pragma once
// Rename (TFileWindow::RenameCommand): a new name asked for each selected
// entry, asked again while DOS refuses it.
