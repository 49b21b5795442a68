/*
 * Boxes 101 to 104 stand for the bits in Bits, in that order. Both the opening and OK restart the
 * window's selection walk with ResetSelection before calling NextSelected.
 */
#include "fileops/attribute_dialog.h"

#include "listing/file_window.h"
#include "resources/file_dialogs.h"

namespace {

const unsigned Bits[4] = {dos::ReadOnly, dos::Hidden, dos::System, dos::Archive};

}  // namespace

DEFINE_RESPONSE_TABLE(TAttributeDialog, TCenteredDialog)
    EV_MESSAGE(WM_INITDIALOG, WMInitDialog),
END_RESPONSE_TABLE;

TAttributeDialog::TAttributeDialog(TFileWindow& w, const TResId& resource)
    : TCenteredDialog(&w, resource), window(w) {
    RegisterFileDialogTemplates();
    for (int i = 0; i < 4; ++i) boxes[i] = new TCheckBox(this, 101 + i);
}

void TAttributeDialog::WMInitDialog(TMessage& msg) {
    TCenteredDialog::WMInitDialog(msg);
    window.ResetSelection();
    char name[14];
    unsigned attr = 0;
    // When no entry is selected, or the first entry's attributes cannot be read, the boxes keep
    // their initial state.
    if (window.NextSelected(name) && dos::getfileattr(name, &attr) == dos::Ok)
        for (int i = 0; i < 4; ++i) boxes[i]->SetCheck(attr & Bits[i] ? 1 : 0);
}

void TAttributeDialog::Ok(TMessage& msg) {
    unsigned attr = 0;
    for (int i = 0; i < 4; ++i)
        if (boxes[i]->GetCheck()) attr |= Bits[i];
    window.ResetSelection();
    char name[14];
    while (window.NextSelected(name)) dos::setfileattr(name, attr);
    TCenteredDialog::Ok(msg);
}
