#pragma once
// The settings dialog: edits the Settings record, starting from rukan.ini
// each time it opens. It does not write the file; the window that ran it
// does, after OK.
#include "dialogs/centered_dialog.h"

class TSettingsDialog : public TCenteredDialog {
public:
    TSettingsDialog(TWindowsObject* parent, const TResId& resource);

    DECLARE_RESPONSE_TABLE(TSettingsDialog);
    void WMInitDialog(TMessage& msg);
    void Ok(TMessage& msg) override;

    TRadioButton* nameAndSize;  // 101: outMode 1
    TRadioButton* withDate;     // 102: outMode 2
    TEdit* editor;              // 103
    TEdit* viewer;              // 104
    TRadioButton* tab4;         // 105
    TRadioButton* tab8;         // 106
    TEdit* pagerWidth;          // 107
    TEdit* fontName;            // 108
};
