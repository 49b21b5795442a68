#pragma once
// The one-line question of the program: a prompt and an input line with
// file-name completion and history recall. On OK the caller's buffer holds
// the confirmed text, which has been added to the question's history.
#include "dialogs/completion_edit.h"
#include "platform/owl/owl.h"

class TLineInputDialog : public TDialog {
public:
    static constexpr int TextSize = 81;  // caption and prompt: 80 bytes and a NUL

    TLineInputDialog(TWindowsObject* parent, const char* caption, const char* prompt, char* buffer,
                     int bufferSize, int historyNumber);

    DECLARE_RESPONSE_TABLE(TLineInputDialog);
    void WMInitDialog(TMessage& msg);
    void Ok(TMessage& msg) override;

    int historyNumber;
    char* buffer;
    int bufferSize;
    TStatic* promptControl;
    TCompletionEdit* edit;
    char caption[TextSize];
    char prompt[TextSize];
};

// Runs a line input modally through the application: IDOK or IDCANCEL.
int RunLineInput(TWindowsObject* parent, const char* caption, const char* prompt, char* buffer,
                 int bufferSize, int historyNumber);
