#include "tree/tree_dialog.h"

#include <cstring>

#include "resources/file_dialogs.h"

DEFINE_RESPONSE_TABLE(TTreeDialog, TCenteredDialog)
    EV_MESSAGE(WM_INITDIALOG, WMInitDialog),
    EV_COMMAND(101, ListNotify),
    EV_COMMAND(102, LogDisk),
    EV_COMMAND(103, Read),
    EV_COMMAND(104, Write),
END_RESPONSE_TABLE;

TTreeDialog::TTreeDialog(TWindowsObject* parent, const TResId& resource, char* resultBuffer)
    : TCenteredDialog(parent, resource), result(resultBuffer) {
    RegisterFileDialogTemplates();
    list = new TListBox(this, 101);
}

void TTreeDialog::WMInitDialog(TMessage& msg) {
    TCenteredDialog::WMInitDialog(msg);
    LoadTree();
    SetFocus(list);
}

void TTreeDialog::Ok(TMessage& msg) {
    // A path too long to be a DOS path is no answer: the dialog stays open.
    const char* path = SelectedPath();
    if (!path || std::strlen(path) >= static_cast<std::size_t>(dos::PathBufferSize)) return;
    std::strcpy(result, path);
    CloseWindow(IDOK);
}

void TTreeDialog::Cancel(TMessage& msg) {
    result[0] = 0;
    TCenteredDialog::Cancel(msg);
}

void TTreeDialog::ListNotify(TMessage& msg) {
    if (msg.LPHi() == LBN_DBLCLK) Ok(msg);
}

void TTreeDialog::LogDisk(TMessage& msg) {
    if (GetFocus() == list) {
        Ok(msg);
        return;
    }
    result[0] = 1;
    EndDialog(IDCANCEL);
}

void TTreeDialog::Read(TMessage&) { ScanTree(); }
void TTreeDialog::Write(TMessage&) { SaveTree(); }
