#include "archive/archive_exist_dialog.h"

#include "archive/archive_window.h"
#include "resources/file_dialogs.h"

DEFINE_RESPONSE_TABLE(TArchiveExistDialog, TCenteredDialog)
    EV_COMMAND(TArchiveExistDialog::Update, CmUpdate),
    EV_COMMAND(TArchiveExistDialog::Overwrite, CmOverwrite),
    EV_COMMAND(TArchiveExistDialog::Skip, CmSkip),
END_RESPONSE_TABLE;

TArchiveExistDialog::TArchiveExistDialog(TArchiveWindow* w, const TResId& resource)
    : TCenteredDialog(w, resource), owner(w) {
    RegisterFileDialogTemplates();
}

void TArchiveExistDialog::Answer(int id) {
    owner->existAnswer = static_cast<std::uint16_t>(id);
    EndDialog(IDOK);
}
