/*
 * Builds the one-line question dialog from resource 32514. The caption and prompt are copied at
 * construction, cut to 80 bytes, and shown on WM_INITDIALOG, where the caller's buffer also
 * pre-fills the completion edit. OK reads the edit back into that buffer, adds the text to the
 * question's history and closes with IDOK. RunLineInput runs the dialog modally.
 */
#include "dialogs/line_input_dialog.h"

#include <cstring>

#include "settings/history_store.h"
#include "dialogs/centered_dialog.h"
#include "resources/file_dialogs.h"

namespace {

void copyText(char* to, const char* from) {
    // A null caption or prompt becomes empty. strncpy leaves a cut string without a terminator, so
    // the next line always ends the text.
    std::strncpy(to, from ? from : "", TLineInputDialog::TextSize - 1);
    to[TLineInputDialog::TextSize - 1] = '\0';
}

}  // namespace

DEFINE_RESPONSE_TABLE(TLineInputDialog, TDialog)
    EV_MESSAGE(WM_INITDIALOG, WMInitDialog),
END_RESPONSE_TABLE;

TLineInputDialog::TLineInputDialog(TWindowsObject* parent, const char* captionText, const char* promptText,
                                   char* buf, int size, int history)
    : TDialog(parent, TResId(32514)), historyNumber(history), buffer(buf), bufferSize(size) {
    RegisterFileDialogTemplates();
    copyText(caption, captionText);
    copyText(prompt, promptText);
    promptControl = new TStatic(this, ID_PROMPT);
    edit = new TCompletionEdit(this, ID_INPUT, bufferSize, historyNumber);
}

void TLineInputDialog::WMInitDialog(TMessage& msg) {
    TDialog::WMInitDialog(msg);
    CenterOnScreen(this);
    SetCaption(caption);
    promptControl->SetText(prompt);
    edit->Insert(buffer);
    // As the system does for the first input line of a dialog: the
    // pre-filled text is selected, so that typing replaces it.
    edit->SetSelection(0, edit->GetTextLen());
}

void TLineInputDialog::Ok(TMessage& msg) {
    edit->GetText(buffer, bufferSize);
    historyStore().addLine(historyNumber, buffer);
    CloseWindow(IDOK);
}

int RunLineInput(TWindowsObject* parent, const char* caption, const char* prompt, char* buffer, int bufferSize,
                 int historyNumber) {
    return TApplication::Instance()->ExecDialog(
        new TLineInputDialog(parent, caption, prompt, buffer, bufferSize, historyNumber));
}
