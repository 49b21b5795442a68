#pragma once
// The read-only, hidden, system and archive bits of the selected entries:
// the boxes start from the first entry, OK gives every entry the checked bits.
#include "dialogs/centered_dialog.h"

class TFileWindow;

class TAttributeDialog : public TCenteredDialog {
public:
    TAttributeDialog(TFileWindow& window, const TResId& resource);

    DECLARE_RESPONSE_TABLE(TAttributeDialog);
    void WMInitDialog(TMessage& msg);
    void Ok(TMessage& msg) override;

    TFileWindow& window;
    TCheckBox* boxes[4];
};
