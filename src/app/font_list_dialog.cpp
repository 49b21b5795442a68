#include "app/font_list_dialog.h"

#include <cstring>

#include "listing/file_window.h"
#include "platform/dos/dos.h"
#include "resources/font_dialog.h"

DEFINE_RESPONSE_TABLE(TFontListDialog, TCenteredDialog)
    EV_MESSAGE(WM_INITDIALOG, WMInitDialog),
    EV_COMMAND(101, ListNotify),
END_RESPONSE_TABLE;

TFontListDialog::TFontListDialog(TFileWindow* w, const TResId& resource)
    : TCenteredDialog(w, resource), window(w) {
    RegisterFontDialogTemplate();
    list = new TListBox(this, 101);
}

int ENUMERATEFONT(const LOGFONT* lf, const TEXTMETRIC*, int, LPARAM dialog) {
    reinterpret_cast<TFontListDialog*>(dialog)->list->AddString(lf->lfFaceName);
    return 1;
}

void FillFontList(TFontListDialog* dialog) {
    HWND focus = GetFocus();
    HWND on = focus ? focus : dialog;
    HDC dc = GetDC(on);
    EnumFonts(dc, nullptr, ENUMERATEFONT, reinterpret_cast<LPARAM>(dialog));
    ReleaseDC(on, dc);
}

void TFontListDialog::WMInitDialog(TMessage& msg) {
    TCenteredDialog::WMInitDialog(msg);
    FillFontList(this);
    // No face is selected: the user picks one.
    SetFocus(list);
}

void TFontListDialog::Ok(TMessage& msg) {
    const int index = list->GetSelIndex();
    // Nothing chosen: the command ends as if cancelled. Going on would make
    // a font from whatever workText held before (a path from the tree
    // dialog, say) and lay the window out again for nothing.
    if (index < 0) {
        CloseWindow(IDCANCEL);
        return;
    }
    char face[dos::PathBufferSize] = {};
    if (list->GetStringLen(index) >= static_cast<int>(sizeof face)) {
        CloseWindow(IDCANCEL);
        return;
    }
    list->GetString(face, index);
    std::memcpy(window->workText, face, sizeof face);
    TCenteredDialog::Ok(msg);
}

void TFontListDialog::ListNotify(TMessage& msg) {
    if (msg.LPHi() == LBN_DBLCLK) Ok(msg);
}
