#include "fileops/timestamp.h"

#include "fileops/timestamp_dialog.h"
#include "listing/file_window.h"

void TimeCommand(TFileWindow& window) {
    if (TApplication::Instance()->ExecDialog(new TTimestampDialog(window, "DIALOG_8")) == IDOK) window.Refresh(FALSE);
}
