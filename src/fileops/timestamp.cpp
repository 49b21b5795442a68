#include "fileops/timestamp.h"

#include "fileops/timestamp_dialog.h"
#include "listing/file_window.h"

void TFileWindow::TimeCommand(TMessage&) {
    if (TApplication::Instance()->ExecDialog(new TTimestampDialog(*this, "DIALOG_8")) == IDOK) Refresh(FALSE);
}
