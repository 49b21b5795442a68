#pragma once
// The date and time of the selected files: the fields start from the first
// file, OK checks the digits and ranges and sets every file.
#include "dialogs/centered_dialog.h"

class TFileWindow;

class TTimestampDialog : public TCenteredDialog {
public:
    enum Field { Year = 0, Month, Day, Hour, Minute, Second, Fields };

    TTimestampDialog(TFileWindow& window, const TResId& resource);

    DECLARE_RESPONSE_TABLE(TTimestampDialog);
    void WMInitDialog(TMessage& msg);
    void Ok(TMessage& msg) override;

    TFileWindow& window;
    TEdit* fields[Fields];

private:
    // The field's value when it holds digits only (an empty field is 0); -1 otherwise.
    long FieldValue(int field);
};
