#include "fileops/attributes.h"

#include "fileops/attribute_dialog.h"
#include "listing/file_window.h"

void TFileWindow::AttrCommand(TMessage&) {
    if (TApplication::Instance()->ExecDialog(new TAttributeDialog(*this, "DIALOG_7")) == IDOK) Refresh(FALSE);
}
