#pragma once
// The dialog templates of the line input, the history list, the tree and the
// file commands: 32514, "DIALOG_1", "DIALOG_6" to "DIALOG_12".
//
// Registering is idempotent; every dialog that is built from one of these
// templates registers them first, so they exist wherever the dialog runs.
void RegisterFileDialogTemplates();
