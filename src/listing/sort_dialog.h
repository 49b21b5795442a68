#pragma once
// The SORT dialog: one of the eight orders of a file window's listing, or
// none, applied at once to the entries the window holds. Made for the
// keyboard: the letters printed on its radio buttons pick them.
#include "dialogs/centered_dialog.h"

class TFileWindow;

// A radio button that hands every key it is given on to its dialog; the
// dialog's own keys (Tab, the arrows, Enter, Escape) stay the dialog's.
class TKeyRadioButton : public TRadioButton {
public:
    TKeyRadioButton(TWindowsObject* dialog, int id);

    DECLARE_RESPONSE_TABLE(TKeyRadioButton);
    void WMKeyDown(TMessage& msg);

    TWindowsObject* dialog;
};

class TSortDialog : public TCenteredDialog {
public:
    TSortDialog(TFileWindow* window, const TResId& resource);

    DECLARE_RESPONSE_TABLE(TSortDialog);
    void WMInitDialog(TMessage& msg);
    void WMKeyDown(TMessage& msg);
    void Ok(TMessage& msg) override;

    TFileWindow* window;
    TKeyRadioButton* buttons[7];  // 101 to 107
};
