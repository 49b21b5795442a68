#pragma once
// "File Exist" of an archive window: a member's target exists. The answer
// (101 update, 102 overwrite, 104 skip) goes to the window's existAnswer.
#include "dialogs/centered_dialog.h"

class TArchiveWindow;

class TArchiveExistDialog : public TCenteredDialog {
public:
    enum Answer { Update = 101, Overwrite = 102, Skip = 104 };

    // resource: "DIALOG_11" for a copy, "DIALOG_12" for a move.
    TArchiveExistDialog(TArchiveWindow* owner, const TResId& resource);

    DECLARE_RESPONSE_TABLE(TArchiveExistDialog);
    void CmUpdate(TMessage&) { Answer(Update); }
    void CmOverwrite(TMessage&) { Answer(Overwrite); }
    void CmSkip(TMessage&) { Answer(Skip); }

private:
    void Answer(int id);
    TArchiveWindow* owner;
};
