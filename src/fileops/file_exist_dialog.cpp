#include "fileops/file_exist_dialog.h"

#include "resources/file_dialogs.h"

namespace {

// The answer buttons hand their letter keys to the dialog; every other key
// works the button as usual.
class TAnswerButton : public TButton {
public:
    TAnswerButton(TWindowsObject* parent, int id) : TButton(parent, id) {}
    DECLARE_RESPONSE_TABLE(TAnswerButton);
    void WMKeyDown(TMessage& msg) {
        switch (msg.WParam) {
        case 'U':
        case 'O':
        case 'C':
        case 'N': Parent->HandleMessage(WM_KEYDOWN, msg.WParam, msg.LParam); return;
        default: DefWndProc(msg);
        }
    }
};

DEFINE_RESPONSE_TABLE(TAnswerButton, TButton)
    EV_MESSAGE(WM_KEYDOWN, WMKeyDown),
END_RESPONSE_TABLE;

}  // namespace

DEFINE_RESPONSE_TABLE(TFileExistDialog, TCenteredDialog)
    EV_MESSAGE(WM_KEYDOWN, WMKeyDown),
    EV_COMMAND(TFileExistDialog::Update, CmUpdate),
    EV_COMMAND(TFileExistDialog::Overwrite, CmOverwrite),
    EV_COMMAND(TFileExistDialog::NewName, CmNewName),
    EV_COMMAND(TFileExistDialog::Skip, CmSkip),
END_RESPONSE_TABLE;

TFileExistDialog::TFileExistDialog(TWindowsObject* parent, TCommandWalker& w, const TResId& resource)
    : TCenteredDialog(parent, resource), walker(w) {
    RegisterFileDialogTemplates();
    for (int id = Update; id <= Skip; ++id) new TAnswerButton(this, id);
}

void TFileExistDialog::WMKeyDown(TMessage& msg) {
    switch (msg.WParam) {
    case 'U': Answer(Update); break;
    case 'O': Answer(Overwrite); break;
    case 'C': Answer(NewName); break;
    case 'N': Answer(Skip); break;
    default: break;
    }
}

void TFileExistDialog::Answer(int id) {
    walker.choice = static_cast<std::uint16_t>(id);
    EndDialog(IDOK);
}
