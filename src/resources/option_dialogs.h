#pragma once
// The dialog templates of the settings, sort and mask dialogs: "DIALOG_3",
// "DIALOG_4" and "DIALOG_5". Every dialog built from one of them registers
// them first, so they exist wherever the dialog runs.
void RegisterOptionDialogTemplates();
