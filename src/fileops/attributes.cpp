/*
 * Runs the attribute dialog DIALOG_7 modally and refreshes the window with FALSE after OK.
 */
#include "fileops/attributes.h"

#include "fileops/attribute_dialog.h"
#include "listing/file_window.h"

void AttrCommand(TFileWindow& window) {
    if (TApplication::Instance()->ExecDialog(new TAttributeDialog(window, "DIALOG_7")) == IDOK) window.Refresh(FALSE);
}
