#include "listing/mask_dialog.h"

#include "listing/file_window.h"
#include "platform/dos/dos.h"
#include "resources/option_dialogs.h"

DEFINE_RESPONSE_TABLE(TMaskDialog, TCenteredDialog)
    EV_MESSAGE(WM_INITDIALOG, WMInitDialog),
END_RESPONSE_TABLE;

TMaskDialog::TMaskDialog(TFileWindow* window, const TResId& resource)
    : TCenteredDialog(window, resource), window(window) {
    RegisterOptionDialogTemplates();
    readOnly = new TCheckBox(this, 101);
    hidden = new TCheckBox(this, 102);
    system = new TCheckBox(this, 103);
    archive = new TCheckBox(this, 104);
    pattern = new TEdit(this, 105, PatternSize);
}

void TMaskDialog::WMInitDialog(TMessage& msg) {
    TCenteredDialog::WMInitDialog(msg);
    for (TCheckBox* box : {readOnly, hidden, system, archive}) box->Check();
}

void TMaskDialog::Ok(TMessage& msg) {
    std::uint16_t mask = dos::Directory;
    if (readOnly->GetCheck()) mask |= dos::ReadOnly;
    if (hidden->GetCheck()) mask |= dos::Hidden;
    if (system->GetCheck()) mask |= dos::System;
    if (archive->GetCheck()) mask |= dos::Archive;
    char text[PatternSize];
    pattern->GetText(text, sizeof text);
    window->walker.attributeMask = mask;
    window->walker.mask.SetPattern(text);
    TCenteredDialog::Ok(msg);
}
