#pragma once
// The list of the lines confirmed earlier for one kind of question; the
// chosen line goes into the caller's result buffer.
#include "dialogs/centered_dialog.h"

class THistoryDialog : public TCenteredDialog {
public:
    static constexpr int ResultSize = 81;  // 80 bytes copied at most, and a NUL

    THistoryDialog(TWindowsObject* parent, const TResId& resource, int historyNumber, char* result);

    DECLARE_RESPONSE_TABLE(THistoryDialog);
    void WMInitDialog(TMessage& msg);
    void Ok(TMessage& msg) override;
    void ListNotify(TMessage& msg);

    TListBox* list;
    int historyNumber;
    char* result;
};
