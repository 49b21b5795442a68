#pragma once
// "File Exist": the four answers to a copy or move whose target exists,
// stored in the walker's choice (101 U, 102 O, 103 C, 104 N). The buttons
// answer to their letters too.
#include "dialogs/centered_dialog.h"
#include "fileops/command_walker.h"

class TFileExistDialog : public TCenteredDialog {
public:
    enum Answer { Update = 101, Overwrite = 102, NewName = 103, Skip = 104 };

    // resource: "DIALOG_6" for a copy, "DIALOG_9" for a move.
    TFileExistDialog(TWindowsObject* parent, TCommandWalker& walker, const TResId& resource);

    DECLARE_RESPONSE_TABLE(TFileExistDialog);
    void WMKeyDown(TMessage& msg);
    void CmUpdate(TMessage&) { Answer(Update); }
    void CmOverwrite(TMessage&) { Answer(Overwrite); }
    void CmNewName(TMessage&) { Answer(NewName); }
    void CmSkip(TMessage&) { Answer(Skip); }

    void Answer(int id);

    TCommandWalker& walker;
};
