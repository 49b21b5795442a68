#pragma once
// The base of the program's dialogs: a dialog that opens centred on the
// screen. Each derived dialog's WM_INITDIALOG response calls this one first.
#include "platform/owl/owl.h"

// Moves a window, size kept and without repainting, so that it is centred
// on the screen: left edge at screen width / 2 - width / 2, top edge at
// screen height / 2 - height / 2, each half an integer division. For dialogs
// that derive from the framework's own (the line input) rather than from
// TCenteredDialog.
void CenterOnScreen(HWND window);

class TCenteredDialog : public TDialog {
public:
    TCenteredDialog(TWindowsObject* parent, const TResId& resource);

    DECLARE_RESPONSE_TABLE(TCenteredDialog);

    // The framework's initialisation, then CenterOnScreen.
    void WMInitDialog(TMessage& msg);
};
