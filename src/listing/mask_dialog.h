#pragma once
// The mask dialog: the attribute bits and the wildcard pattern with which a
// file window's listing walker picks entries. Opens on all bits and "*.*".
#include "dialogs/centered_dialog.h"

class TFileWindow;

class TMaskDialog : public TCenteredDialog {
public:
    static constexpr int PatternSize = 15;  // 14 characters and NUL

    TMaskDialog(TFileWindow* window, const TResId& resource);

    DECLARE_RESPONSE_TABLE(TMaskDialog);
    void WMInitDialog(TMessage& msg);
    void Ok(TMessage& msg) override;

    TFileWindow* window;
    TCheckBox* readOnly;  // 101
    TCheckBox* hidden;    // 102
    TCheckBox* system;    // 103
    TCheckBox* archive;   // 104
    TEdit* pattern;       // 105
};
