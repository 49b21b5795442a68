#pragma once
// The FONT LIST dialog: the installed faces, one of which the Font command
// makes the display font for the rest of the run. The chosen face goes into
// the parent file window's workText.
#include "dialogs/centered_dialog.h"

class TFileWindow;

class TFontListDialog : public TCenteredDialog {
public:
    TFontListDialog(TFileWindow* window, const TResId& resource);

    DECLARE_RESPONSE_TABLE(TFontListDialog);
    void WMInitDialog(TMessage& msg);
    void Ok(TMessage& msg) override;
    void ListNotify(TMessage& msg);

    TFileWindow* window;
    TListBox* list;  // 101
};

// The face enumeration callback: adds the face's name to list box 101 of
// the TFontListDialog in lParam. Always 1: every face is wanted.
int ENUMERATEFONT(const LOGFONT* lf, const TEXTMETRIC* tm, int fontType, LPARAM dialog);

// Fills the dialog's list with the installed faces, enumerated on the
// device context of the window that has the focus.
void FillFontList(TFontListDialog* dialog);
