#pragma once
// The dialog template of the FONT LIST dialog: "DIALOG_2". The dialog
// registers it first, so it exists wherever the dialog runs.
void RegisterFontDialogTemplate();
